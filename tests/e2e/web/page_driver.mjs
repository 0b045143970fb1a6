// Driving the web build from node: its server, Chromium through playwright-core, and the
// game's scripts played on the page with real touches. Shared by the browser test and the
// page benchmark.
import { spawn } from 'child_process';
import fs from 'fs';
import http from 'http';
import { createRequire } from 'module';
import path from 'path';
import { fileURLToPath } from 'url';

export const SKIP = 77;
const serveScript = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', '..', 'web', 'serve.py');

// Chromium from playwright-core in `nodeModules` and Debian's browser; exits with SKIP when
// either is missing.
export async function launchBrowser(nodeModules) {
  let chromium;
  try {
    ({ chromium } = createRequire(path.join(nodeModules, 'x.js'))('playwright-core'));
  } catch (e) {
    console.log(`SKIPPED: playwright-core is not installed in ${nodeModules} (./test.sh installs it with npm)`);
    process.exit(SKIP);
  }
  function findOnPath(names) {
    for (const dir of (process.env.PATH || '').split(':'))
      for (const n of names) {
        const p = path.join(dir, n);
        try {
          fs.accessSync(p, fs.constants.X_OK);
          return p;
        } catch (e) { /* next */ }
      }
    return null;
  }
  const browserPath = process.env.SAGA_CHROMIUM || findOnPath(['chromium', 'chromium-browser']);
  if (!browserPath) {
    console.log('SKIPPED: no chromium on PATH (./test.sh installs Debian\'s chromium; SAGA_CHROMIUM names another)');
    process.exit(SKIP);
  }
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: browserPath, headless: true, args });
}

// The server of ./play.sh --web on `dir` (port 0: a free one).
export async function startServer(dir, port = 0) {
  const child = spawn('python3', [serveScript, dir, String(port)], { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (b) => {
      text += b;
      const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(text);
      if (m) resolve(m[1]);
    });
    child.on('exit', (code) => reject(new Error(`serve.py exited (${code})`)));
  });
  return { url, port: +new URL(url).port, close: () => new Promise((r) => { child.once('exit', r); child.kill(); }) };
}

// A raw request: the path goes out as written, dots and all.
export function rawGet(url, rawPath) {
  const u = new URL(url);
  return new Promise((resolve) => {
    const req = http.request({ host: u.hostname, port: u.port, path: rawPath, method: 'GET' }, (res) => {
      let body = '';
      res.on('data', (b) => { body += b; });
      res.on('end', () => resolve({ status: res.statusCode, body }));
    });
    req.on('error', (e) => resolve({ status: -1, body: String(e) }));
    req.end();
  });
}

// A page of the game at `url`, once its first frame is up.
export async function newPage(ctx, url) {
  const page = await ctx.newPage();
  page.on('pageerror', (e) => console.log('page error: ' + e));
  page.on('console', (m) => {
    if (m.type() === 'error' && !/favicon|404/.test(m.text())) console.log('page: ' + m.text());
  });
  const t0 = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.saga && window.saga.page().firstFrameMs >= 0, null, { timeout: 60000 });
  return { page, wallMs: Date.now() - t0 };
}
export async function reload(page) {
  const t0 = Date.now();
  await page.reload();
  await page.waitForFunction(() => window.saga && window.saga.page().firstFrameMs >= 0, null, { timeout: 60000 });
  return Date.now() - t0;
}

// Touch points as the headless session computes them, in single precision: design units to
// the view's (y down), then to the page's pixels over the canvas.
const f = Math.fround;
export function designToView(x, y) {
  const cy = 512;
  const sy = f(cy + f(f(0.8) * f(f(y) - cy)));
  return [f(x), f(1024 - sy)];
}
export function lerp(a, b, t) { return [f(a[0] + f(f(b[0] - a[0]) * t)), f(a[1] + f(f(b[1] - a[1]) * t))]; }
export async function viewToPage(page) {
  const c = (await page.evaluate(() => window.saga.page())).canvas;
  return (p) => [c.left + p[0] * c.cssWidth / 768, c.top + p[1] * c.cssHeight / 1024];
}

export function parseScript(text) {
  const out = [];
  for (const raw of text.split('\n')) {
    const line = raw.replace(/#.*/, '').trim();
    if (!line) continue;
    const [word, ...rest] = line.split(/\s+/);
    out.push({ word, args: rest });
  }
  return out;
}

// Plays a script on the page with real touches, one frame of the manual clock at a time, as
// the headless session plays it: `onShot(name)` at each screenshot, `onFrame(state)` after each
// frame (without it a wait's frames are stepped in one call, the same frames sooner);
// `frameLimit` stops it after that many frames, `maxSeconds` of game time fail it. Returns the
// screenshots taken and the touches that did not arrive where they were sent.
export async function playScript(page, cdp, scriptPath,
                                 { onShot = async () => {}, onFrame = null, frameLimit = Infinity, maxSeconds = 120 } = {}) {
  const toPage = await viewToPage(page);
  const touch = async (type, p) => {
    const q = toPage(p);
    await cdp.send('Input.dispatchTouchEvent',
                   { type, touchPoints: type === 'touchEnd' ? [] : [{ x: q[0], y: q[1], id: 1 }] });
  };
  const script = parseScript(fs.readFileSync(scriptPath, 'utf8'));
  let pc = 0, waitUntil = -1, dragFrame = -1, dragFrames = 0, tapUp = null, drag = null;
  let shots = 0, time = 0, sentMismatch = 0, frames = 0;
  const step = async () => {
    const st = await page.evaluate(() => window.saga.step(1));
    time = st.time;
    frames++;
    if (onFrame) onFrame(st);
  };
  let last = [NaN, NaN];
  const sent = async (type, p) => {
    last = p;
    await touch(type, p);
    if (type === 'touchEnd') return;
    const got = (await page.evaluate(() => window.saga.page())).lastPointer;
    // Through the page's pixels and back: within a thousandth of a design unit.
    if (!got || Math.abs(got[1] - p[0]) > 2e-3 || Math.abs(got[2] - p[1]) > 2e-3) sentMismatch++;
  };
  while (true) {
    if (tapUp) {
      await sent('touchEnd', tapUp);
      tapUp = null;
    } else if (dragFrame >= 0) {
      ++dragFrame;
      if (dragFrame <= dragFrames) await sent('touchMove', lerp(drag.from, drag.to, f(f(dragFrame) / f(dragFrames))));
      else {
        await sent('touchEnd', drag.to);
        dragFrame = -1;
      }
    } else {
      if (waitUntil >= 0 && time + 1e-6 >= waitUntil) waitUntil = -1;
      if (waitUntil >= 0 && !onFrame) {
        const st = await page.evaluate((t) => window.saga.stepUntil(t), waitUntil);
        time = st.time;
        frames += st.frames;
        if (st.frames === 0) throw new Error(`the game stopped at ${time} s, during a wait`);
        continue;
      }
      if (waitUntil < 0) {
        if (pc >= script.length) break;
        while (pc < script.length) {
          const { word, args: a } = script[pc++];
          const n = a.map(Number);
          if (word === 'wait') { waitUntil = time + n[0]; break; }
          if (word === 'screenshot') {
            await onShot(a[0]);
            shots++;
            continue;
          }
          if (word === 'back') { await page.keyboard.press('Escape'); break; }
          const p = designToView(n[0], n[1]);
          if (word === 'tap') { await sent('touchStart', p); tapUp = p; break; }
          if (word === 'down') { await sent('touchStart', p); break; }
          if (word === 'move') {
            // A screen reports no motion that does not move (nor does the page, nor the desktop
            // window), while a script may send one: it goes a 64th of a point aside.
            await sent('touchMove', p[0] === last[0] && p[1] === last[1] ? [p[0] + 1 / 64, p[1]] : p);
            break;
          }
          if (word === 'up') { await sent('touchEnd', p); break; }
          if (word === 'drag') {
            drag = { from: p, to: designToView(n[2], n[3]) };
            await sent('touchStart', p);
            dragFrame = 0;
            dragFrames = Math.max(1, Math.round(n[4] * 60));
            break;
          }
          throw new Error(`the browser test cannot play the script command '${word}'`);
        }
      }
    }
    await step();
    if (frames >= frameLimit) break;
    if (frames > 60 * maxSeconds) throw new Error(`the script did not end within ${maxSeconds} s of game time`);
  }
  return { shots, sentMismatch };
}

