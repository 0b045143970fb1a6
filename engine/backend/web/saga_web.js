// The page's half of the web backend: the canvas, pointer, key, history and visibility
// events, Web Audio, and the store's copy in local storage. Runs inside the module (before
// its code), so FS, ENV and the heap are in reach once the runtime is up.
(function () {
  'use strict';
  const DESIGN_W = 768, DESIGN_H = 1024;
  const STORE_KEY = 'shaadi-saga/store.txt';
  const query = new URLSearchParams(location.search);

  const saga = Module.saga = {
    firstFrameMs: -1,
    presents: 0,
    storeSaves: 0,
    canvas: null,
    image: null,
    started: false,
  };

  // ---- arguments: what the desktop takes on its command line ----
  const args = [];
  const video = query.get('host-video');
  if (video && /^(complete|close|never)$/.test(video)) args.push('--host-video', video);
  const seed = query.get('seed');
  if (seed && /^[0-9]{1,18}$/.test(seed)) args.push('--seed', seed);
  if (query.has('verbose')) args.push('--verbose');
  Module.arguments = args;

  // ---- the store ----
  saga.store = {
    read() {
      try { return localStorage.getItem(STORE_KEY); } catch (e) { return null; }
    },
    save(text) {
      try {
        localStorage.setItem(STORE_KEY, text);
        saga.storeSaves++;
        return true;
      } catch (e) {
        return false;
      }
    },
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    const clock = query.get('clock');
    if (clock === 'manual' || clock === 'fixed') ENV.SAGA_CLOCK = clock;
    FS.mkdirTree('/save');
    const text = saga.store.read();
    if (text !== null) FS.writeFile('/save/store.txt', text);
  });

  // ---- the picture ----
  // Copies the n rectangles (x, y, width, height at rects) of the frame that changed.
  saga.present = function (ptr, w, h, rects, n) {
    const canvas = saga.canvas;
    let parts = new Int32Array(HEAPU8.buffer, rects, n * 4);
    if (canvas.width !== w || canvas.height !== h || !saga.image) {
      canvas.width = w;
      canvas.height = h;
      saga.image = saga.ctx2d.createImageData(w, h);
      saga.image32 = new Uint32Array(saga.image.data.buffer);
      parts = [0, 0, w, h];
    }
    // Bytes R G B A, alpha premultiplied; the frame is opaque, as the window shows it.
    const src = new Uint32Array(HEAPU8.buffer, ptr, w * h);
    const dst = saga.image32;
    for (let k = 0; k < parts.length; k += 4) {
      const x = parts[k], y = parts[k + 1], pw = parts[k + 2], ph = parts[k + 3];
      for (let row = y; row < y + ph; row++)
        for (let i = row * w + x, end = i + pw; i < end; i++) dst[i] = src[i] | 0xff000000;
      saga.ctx2d.putImageData(saga.image, 0, 0, x, y, pw, ph);
    }
    saga.presents++;
    if (saga.firstFrameMs < 0) {
      saga.firstFrameMs = performance.now();
      if (saga.onFirstFrame) saga.onFirstFrame();
    }
  };

  saga.openUrl = function (url) {
    if (/^https?:\/\//i.test(url)) window.open(url, '_blank', 'noopener');
  };

  saga.ended = function (status) {
    if (saga.onEnded) saga.onEnded(status);
  };

  // ---- sound ----
  const audio = saga.audio = {
    ctx: null,
    buffers: new Map(),
    effects: new Map(),
    music_: null,
    musicToken: 0,
    wanted: null,
    musicVol: 1,
    fxVol: 1,
    effectsStarted: 0,
    musicStarted: 0,
    start() {
      if (this.ctx) {
        if (this.ctx.state === 'suspended' && !document.hidden) this.ctx.resume();
        return;
      }
      const Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return;
      try {
        this.ctx = new Ctx();
      } catch (e) {
        console.warn('no sound: ' + e);
        return;
      }
      this.fxGain = this.ctx.createGain();
      this.fxGain.gain.value = this.fxVol;
      this.fxGain.connect(this.ctx.destination);
      this.musicGain = this.ctx.createGain();
      this.musicGain.gain.value = this.musicVol;
      this.musicGain.connect(this.ctx.destination);
      this.ctx.resume();
      if (this.wanted) this.startMusic();
    },
    buffer(path) {
      let p = this.buffers.get(path);
      if (!p) {
        let bytes;
        try {
          bytes = FS.readFile(path);
        } catch (e) {
          return Promise.reject(new Error('cannot read ' + path));
        }
        const copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
        p = new Promise((resolve, reject) => this.ctx.decodeAudioData(copy, resolve, reject));
        p.catch(() => console.warn('cannot decode the sound ' + path));
        this.buffers.set(path, p);
      }
      return p;
    },
    // Before the first touch no sound can start; effects asked for then are not heard.
    effect(id, path, loop, pitch, pan, gain) {
      if (!this.ctx) return;
      const rec = { src: null, stopped: false };
      this.effects.set(id, rec);
      this.buffer(path).then((buf) => {
        if (rec.stopped) return;
        const s = this.ctx.createBufferSource();
        s.buffer = buf;
        s.loop = loop;
        s.playbackRate.value = pitch > 0 ? pitch : 1;
        const g = this.ctx.createGain();
        g.gain.value = gain;
        s.connect(g);
        let out = g;
        if (pan && this.ctx.createStereoPanner) {
          const p = this.ctx.createStereoPanner();
          p.pan.value = Math.max(-1, Math.min(1, pan));
          g.connect(p);
          out = p;
        }
        out.connect(this.fxGain);
        s.onended = () => { if (this.effects.get(id) === rec) this.effects.delete(id); };
        rec.src = s;
        s.start();
        this.effectsStarted++;
      }, () => { this.effects.delete(id); });
    },
    stop(id) {
      const rec = this.effects.get(id);
      if (!rec) return;
      rec.stopped = true;
      if (rec.src) rec.src.stop();
      this.effects.delete(id);
    },
    stopAll() {
      for (const id of [...this.effects.keys()]) this.stop(id);
    },
    music(path, loop) {
      this.wanted = { path, loop };
      if (this.ctx) this.startMusic();
    },
    startMusic() {
      this.stopNode();
      const token = ++this.musicToken;
      const { path, loop } = this.wanted;
      this.buffer(path).then((buf) => {
        if (token !== this.musicToken) return;
        const s = this.ctx.createBufferSource();
        s.buffer = buf;
        s.loop = loop;
        s.connect(this.musicGain);
        s.start();
        this.music_ = s;
        this.musicStarted++;
      }, () => {});
    },
    stopNode() {
      if (this.music_) this.music_.stop();
      this.music_ = null;
    },
    stopMusic() {
      this.wanted = null;
      this.musicToken++;
      this.stopNode();
    },
    musicVolume(v) {
      this.musicVol = v;
      if (this.musicGain) this.musicGain.gain.value = v;
    },
    effectsVolume(v) {
      this.fxVol = v;
      if (this.fxGain) this.fxGain.gain.value = v;
    },
    suspend(hidden) {
      if (!this.ctx) return;
      if (hidden) this.ctx.suspend();
      else this.ctx.resume();
    },
    state() {
      return {
        context: this.ctx ? this.ctx.state : 'none',
        effectsStarted: this.effectsStarted,
        musicStarted: this.musicStarted,
        musicPlaying: !!this.music_,
      };
    },
  };

  // ---- input ----
  const PHASE = { down: 0, move: 1, up: 2, cancel: 3 };
  function toView(e) {
    const r = saga.canvas.getBoundingClientRect();
    const w = saga.canvas.width || DESIGN_W, h = saga.canvas.height || DESIGN_H;
    return [(e.clientX - r.left) * w / r.width, (e.clientY - r.top) * h / r.height];
  }
  function pointer(phase) {
    return function (e) {
      if (!saga.started) return;
      if (e.pointerType === 'mouse' && e.button !== 0 && phase !== PHASE.move) return;
      e.preventDefault();
      if (phase === PHASE.down) {
        audio.start();
        guardHistory();
        // Moves and the release keep coming to the canvas when the finger leaves it.
        try { saga.canvas.setPointerCapture(e.pointerId); } catch (err) { /* not capturable */ }
      }
      const [x, y] = toView(e);
      saga.lastPointer = [phase, x, y];
      Module._saga_pointer(phase, e.pointerId, x, y);
    };
  }
  // The browser's back leaves the page unless an entry of ours is on top: one is put there
  // with the first touch (a user gesture, so the browser keeps it), and put back after each back.
  function guardHistory() {
    if (!history.state || !history.state.saga) history.pushState({ saga: true }, '');
  }
  function onPopState() {
    if (!saga.started) return;
    Module._saga_back(1);
    Module._saga_back(0);
    history.pushState({ saga: true }, '');
  }

  saga.attach = function (canvas) {
    saga.canvas = canvas;
    saga.ctx2d = canvas.getContext('2d', { alpha: false });
    canvas.addEventListener('pointerdown', pointer(PHASE.down));
    canvas.addEventListener('pointermove', pointer(PHASE.move));
    canvas.addEventListener('pointerup', pointer(PHASE.up));
    canvas.addEventListener('pointercancel', pointer(PHASE.cancel));
    // No scrolling, zooming or long-press menu over the game.
    canvas.addEventListener('touchstart', (e) => e.preventDefault(), { passive: false });
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    window.addEventListener('keydown', (e) => {
      if (e.key !== 'Escape' || !saga.started) return;
      e.preventDefault();
      if (!e.repeat) Module._saga_back(1);
    });
    window.addEventListener('keyup', (e) => {
      if (e.key === 'Escape' && saga.started) Module._saga_back(0);
    });
    window.addEventListener('popstate', onPopState);
    document.addEventListener('visibilitychange', () => {
      if (saga.started) Module._saga_visibility(document.hidden ? 1 : 0);
    });
  };

  const onInit = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    saga.started = true;
    if (document.hidden) Module._saga_visibility(1);
    if (onInit) onInit();
  };

  // ---- what tests and the page may ask ----
  window.saga = {
    step(frames) { Module._saga_step(frames | 0); return this.state(); },
    state() { return JSON.parse(UTF8ToString(Module._saga_state())); },
    storeDump() { return UTF8ToString(Module._saga_store_dump()); },
    pendingInput() { return Module._saga_pending_input(); },
    audio() { return audio.state(); },
    page() {
      return { firstFrameMs: saga.firstFrameMs, presents: saga.presents, storeSaves: saga.storeSaves,
               started: saga.started, lastPointer: saga.lastPointer || null };
    },
  };
})();
