// The page's half of the web backend: the canvas, pointer, key, history and visibility
// events, Web Audio, and the store's copy in local storage. Runs inside the module (before
// its code), so FS, ENV and the heap are in reach once the runtime is up.
(function () {
  'use strict';
  const DESIGN_W = 768, DESIGN_H = 1024;
  const STORE_FILE_KEY = 'shaadi-saga/store.txt';
  const query = new URLSearchParams(location.search);

  const saga = Module.saga = {
    presentMs: 0,  // time spent handing frames to the canvas
    firstFrameMs: -1,
    runtimeMs: -1,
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
  // Each line of the store file is kept as its own item, so a value the browser refuses (over
  // its quota) costs that value only: it is reported once and the rest keeps saving. An index
  // item keeps the lines' order and the file's end line; reading puts the file back together,
  // with its end line counted again over the lines that were kept.
  const STORE_INDEX = 'shaadi-saga/store/index';
  const STORE_LINE = 'shaadi-saga/store/line/';
  const STORE_HEADER = '# shaadi-saga store 1';
  function fnv1a(text) {
    let h = 0x811c9dc5;
    for (const b of new TextEncoder().encode(text)) {
      h ^= b;
      h = Math.imul(h, 0x01000193) >>> 0;
    }
    return h >>> 0;
  }
  function lineKey(line) { return line.slice(2, line.indexOf('=', 2)); }
  const refused = new Set();
  saga.store = {
    refusedLines: 0,
    // The file as it was saved, or null when nothing was.
    read() {
      let index;
      try {
        index = JSON.parse(localStorage.getItem(STORE_INDEX) || 'null');
      } catch (e) {
        index = null;
      }
      if (!index || !Array.isArray(index.keys)) {
        // Saved whole by an earlier build.
        try { return localStorage.getItem(STORE_FILE_KEY); } catch (e) { return null; }
      }
      let body = '', count = 0;
      for (const k of index.keys) {
        let line = null;
        try { line = localStorage.getItem(STORE_LINE + k); } catch (e) { /* lost */ }
        if (line === null) continue;
        body += line + '\n';
        count++;
      }
      const hash = fnv1a(body).toString(16).padStart(8, '0');
      return STORE_HEADER + '\n' + body + '# end ' + count + ' ' + hash + ' ' + index.sequence + '\n';
    },
    // 0 when every line was kept, 1 when the browser refused some value (said here, once a
    // value), 2 when nothing could be kept (storage switched off or full to the brim).
    save(text) {
      const lines = text.split('\n');
      if (lines[0] !== STORE_HEADER) return 2;
      const end = lines.find((l) => l.startsWith('# end ')) || '';
      const sequence = (end.split(' ')[4] || '0').trim();
      const keys = [];
      let all = true;
      let before;
      try {
        before = JSON.parse(localStorage.getItem(STORE_INDEX) || 'null');
      } catch (e) {
        before = null;
      }
      for (const line of lines.slice(1)) {
        if (!line || line.startsWith('#')) continue;
        const k = lineKey(line);
        keys.push(k);
        try {
          if (localStorage.getItem(STORE_LINE + k) !== line) localStorage.setItem(STORE_LINE + k, line);
          refused.delete(k);
        } catch (e) {
          all = false;
          this.refusedLines++;
          // Once a value: the browser keeps the value it last took, the others go on saving.
          if (!refused.has(k)) {
            refused.add(k);
            console.error('shaadi-saga: the browser refused to keep the value of ' + k.slice(0, 80) +
                          ' (' + line.length + ' characters; local storage full); the rest is saved');
          }
        }
      }
      try {
        localStorage.setItem(STORE_INDEX, JSON.stringify({ keys, sequence }));
        if (before && Array.isArray(before.keys))
          for (const k of before.keys) if (!keys.includes(k)) localStorage.removeItem(STORE_LINE + k);
        localStorage.removeItem(STORE_FILE_KEY);
      } catch (e) {
        return 2;
      }
      saga.storeSaves++;
      return all ? 0 : 1;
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
  // The game's frame goes to a canvas of its own size; the page's canvas is backed at the
  // device's pixels, and the frame is drawn over it at that size (the same canvas when the
  // sizes agree).
  function frameCanvas(w, h) {
    const shown = saga.canvas;
    if (shown.width === w && shown.height === h) return shown;
    if (!saga.frame || saga.frame.width !== w || saga.frame.height !== h) {
      saga.frame = document.createElement('canvas');
      saga.frame.width = w;
      saga.frame.height = h;
    }
    return saga.frame;
  }
  saga.present = function (ptr, w, h) {
    const tp = performance.now();
    const target = frameCanvas(w, h);
    if (!saga.image || saga.image.width !== w || saga.image.height !== h || saga.target !== target) {
      saga.target = target;
      saga.targetCtx = target === saga.canvas ? saga.ctx2d : target.getContext('2d', { alpha: false });
      saga.image = saga.targetCtx.createImageData(w, h);
      saga.image32 = new Uint32Array(saga.image.data.buffer);
    }
    // Bytes R G B A, alpha premultiplied; the frame is opaque, as the window shows it.
    const src = new Uint32Array(HEAPU8.buffer, ptr, w * h);
    const dst = saga.image32;
    for (let i = 0; i < dst.length; i++) dst[i] = src[i] | 0xff000000;
    saga.targetCtx.putImageData(saga.image, 0, 0);
    saga.redraw();
    saga.presentMs += performance.now() - tp;
    saga.presents++;
    if (saga.firstFrameMs < 0) {
      saga.firstFrameMs = performance.now();
      if (saga.onFirstFrame) saga.onFirstFrame();
    }
  };
  // The last frame again over the page's canvas (after a present, or when the page resized it).
  saga.redraw = function () {
    const canvas = saga.canvas, from = saga.target;
    if (!from || from === canvas) return;
    const ctx = saga.ctx2d;
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'high';
    ctx.drawImage(from, 0, 0, canvas.width, canvas.height);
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
  // Page pixels to the view's (design units, y down): the canvas covers the whole view,
  // whatever its backing size.
  function toView(e) {
    const r = saga.canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * DESIGN_W / r.width, (e.clientY - r.top) * DESIGN_H / r.height];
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
    saga.runtimeMs = performance.now();
    saga.started = true;
    if (document.hidden) Module._saga_visibility(1);
    if (onInit) onInit();
  };

  // ---- what tests and the page may ask ----
  window.saga = {
    step(frames) { Module._saga_step(frames | 0); return this.state(); },
    // Frame by frame until game time reaches t (a script's wait); `frames` says how many.
    stepUntil(t) {
      let s = this.state(), frames = 0;
      while (!(s.time + 1e-6 >= t) && !s.ended && frames < 60 * 600) {
        Module._saga_step(1);
        frames++;
        s = this.state();
      }
      s.frames = frames;
      return s;
    },
    setClock(name) { Module._saga_set_clock({ real: 0, fixed: 1, manual: 2 }[name] ?? -1); },
    state() { return JSON.parse(UTF8ToString(Module._saga_state())); },
    storeDump() { return UTF8ToString(Module._saga_store_dump()); },
    pendingInput() { return Module._saga_pending_input(); },
    audio() { return audio.state(); },
    page() {
      const c = saga.canvas, r = c ? c.getBoundingClientRect() : null;
      const info = Module.sagaPage || {};
      return { presentMs: saga.presentMs, firstFrameMs: saga.firstFrameMs, runtimeMs: saga.runtimeMs, presents: saga.presents, storeSaves: saga.storeSaves,
               started: saga.started, lastPointer: saga.lastPointer || null, variant: info.variant || null,
               build: info.build || null, refusedLines: saga.store.refusedLines,
               canvas: c ? { width: c.width, height: c.height, left: r.left, top: r.top, cssWidth: r.width,
                             cssHeight: r.height } : null };
    },
    // The store file as the page would hand it to the game at the next load.
    storedFile() { return saga.store.read(); },
    // The game's last frame at its own size, before the page scales it (a PNG data URL).
    frameImage() { return (saga.target || saga.canvas).toDataURL('image/png'); },
  };
})();
