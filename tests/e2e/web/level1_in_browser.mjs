// The web build played in headless Chromium with real touch events: level 1 from the title
// screen to its completion, following scripts/level1.script frame by frame on the page's
// manual clock. Its pictures are compared with the headless build's screenshots of the same
// script (same game time, same pixels), and after a reload the page must start from the stored
// file as a second desktop launch does. Also: sound starts on the first touch, Escape and the
// browser's back are the back key, a hidden tab pauses, and the figures (load to first frame,
// frames a second) are printed.
//
// Further scripts (UNLOCK_SCRIPT: level 3 unlocked by the simulated rewarded video, with a back
// key on the way) are played the same way in a fresh browser profile.
//
// usage: node level1_in_browser.mjs PAGE_DIR GAME SCRIPT OUT_DIR NODE_MODULES_DIR [MORE_SCRIPT...]
import { execFileSync } from 'child_process';
import fs from 'fs';
import { createRequire } from 'module';
import path from 'path';
import { decodePng } from './png.mjs';
import { serve } from './server.mjs';

const SKIP = 77;
const [pageDir, game, scriptFile, outDir, nodeModules, ...moreScripts] = process.argv.slice(2).map((a) => path.resolve(a));
if (!nodeModules) {
  console.error('usage: node level1_in_browser.mjs PAGE_DIR GAME SCRIPT OUT_DIR NODE_MODULES_DIR');
  process.exit(2);
}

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

const failures = [];
function check(ok, what) {
  if (!ok) failures.push(what);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
}

fs.rmSync(outDir, { recursive: true, force: true });
fs.mkdirSync(outDir, { recursive: true });

// ---- the headless build: reference screenshots, store dumps of first and second launches ----
function runGame(dir, args) {
  fs.mkdirSync(dir, { recursive: true });
  return execFileSync(game, ['--headless', ...args], { cwd: dir, encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'] });
}
const refDir = path.join(outDir, 'headless');
const refDump = runGame(refDir, ['--script', path.resolve(scriptFile), '--store', 'store.txt', '--dump-store']);
const freshDump = runGame(path.join(outDir, 'fresh'), ['--store', 'store.txt', '--seconds', '1', '--dump-store']);

// ---- the page ----
const server = await serve(pageDir);
const page_url = server.url + 'shaadi-saga.html';
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: browserPath, headless: true, args });

async function newPage(ctx, query) {
  const page = await ctx.newPage();
  page.on('pageerror', (e) => console.log('page error: ' + e));
  page.on('console', (m) => { if (m.type() === 'error' && !/favicon|404/.test(m.text())) console.log('page: ' + m.text()); });
  const t0 = Date.now();
  await page.goto(page_url + query);
  await page.waitForFunction(() => window.saga && window.saga.page().firstFrameMs >= 0, null, { timeout: 60000 });
  return { page, wallMs: Date.now() - t0 };
}

// Touch points as the headless session computes them, in single precision.
const f = Math.fround;
function designToView(x, y) {
  const cy = 512;
  const sy = f(cy + f(f(0.8) * f(f(y) - cy)));
  return [f(x), f(1024 - sy)];
}
function lerp(a, b, t) { return [f(a[0] + f(f(b[0] - a[0]) * t)), f(a[1] + f(f(b[1] - a[1]) * t))]; }

function parseScript(text) {
  const out = [];
  for (const raw of text.split('\n')) {
    const line = raw.replace(/#.*/, '').trim();
    if (!line) continue;
    const [word, ...rest] = line.split(/\s+/);
    out.push({ word, args: rest });
  }
  return out;
}

async function compareShot(page, name, results, from = refDir) {
  const ref = decodePng(fs.readFileSync(path.join(from, name)));
  const png = await page.screenshot({ clip: { x: 0, y: 0, width: 768, height: 1024 } });
  fs.writeFileSync(path.join(from, 'web_' + name), png);
  const web = decodePng(png);
  let diff = 0, translucent = 0;
  for (let i = 0; i < ref.data.length; i += 4) {
    if (ref.data[i + 3] !== 255) translucent++;
    if (ref.data[i] !== web.data[i] || ref.data[i + 1] !== web.data[i + 1] || ref.data[i + 2] !== web.data[i + 2]) diff++;
  }
  results.push({ name, diff, translucent });
  check(web.width === ref.width && web.height === ref.height && diff === 0,
        `${name}: the page's picture equals the headless frame (${diff} of ${ref.width * ref.height} pixels differ)`);
}

// Plays a script on the page with real touches, one frame of the manual clock at a time, as
// the headless session plays it; each screenshot is compared with the headless one in `from`.
async function playScript(page, cdp, scriptPath, from) {
  const touch = async (type, p) => {
    await cdp.send('Input.dispatchTouchEvent',
                   { type, touchPoints: type === 'touchEnd' ? [] : [{ x: p[0], y: p[1], id: 1 }] });
  };
  const script = parseScript(fs.readFileSync(scriptPath, 'utf8'));
  let pc = 0, waitUntil = -1, dragFrame = -1, dragFrames = 0, tapUp = null, drag = null;
  const shots = [];
  let time = 0, sentMismatch = 0, frames = 0;
  const step = async () => {
    time = (await page.evaluate(() => window.saga.step(1))).time;
    frames++;
  };
  let last = [NaN, NaN];
  const sent = async (type, p) => {
    last = p;
    await touch(type, p);
    if (type === 'touchEnd') return;
    const got = (await page.evaluate(() => window.saga.page())).lastPointer;
    if (!got || Math.abs(got[1] - p[0]) > 1e-3 || Math.abs(got[2] - p[1]) > 1e-3) sentMismatch++;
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
      if (waitUntil < 0) {
        if (pc >= script.length) break;
        while (pc < script.length) {
          const { word, args: a } = script[pc++];
          const n = a.map(Number);
          if (word === 'wait') { waitUntil = time + n[0]; break; }
          if (word === 'screenshot') { await compareShot(page, a[0], shots, from); continue; }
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
    if (frames > 60 * 120) throw new Error('the script did not end within 120 s of game time');
  }
  return { shots, sentMismatch };
}

async function run() {
  const ctx = await browser.newContext({ viewport: { width: 768, height: 1024 }, deviceScaleFactor: 1, hasTouch: true });
  const { page } = await newPage(ctx, '?clock=manual');
  const cdp = await ctx.newCDPSession(page);

  let state = await page.evaluate(() => window.saga.state());
  check(state.time === 0 && state.ticked === 0, 'the manual clock holds the game at time 0 until stepped');
  check((await page.evaluate(() => window.saga.audio())).context === 'none', 'no sound before the first touch');

  // Level 1, command by command, with the session's timing rules.
  const { shots, sentMismatch } = await playScript(page, cdp, scriptFile, refDir);
  check(sentMismatch === 0, `every touch reached the game where it was sent (${sentMismatch} did not)`);
  check(shots.length >= 2, `pictures compared at ${shots.length} moments`);
  const webDump = await page.evaluate(() => window.saga.storeDump());
  check(webDump === refDump, 'after level 1 the page\'s store holds what the headless run\'s does');
  check(webDump !== freshDump, 'playing level 1 changed the store');
  const sound = await page.evaluate(() => window.saga.audio());
  check(sound.context === 'running' && sound.effectsStarted > 0 && sound.musicStarted > 0,
        `sound started with the first touch (${JSON.stringify(sound)})`);
  state = await page.evaluate(() => window.saga.state());
  check(state.storeCopies === state.storeWrites && state.storeCopies > 0,
        `each store write was copied to local storage once (${state.storeWrites} writes, ${state.storeCopies} copies)`);
  const idle = await page.evaluate(() => { const a = window.saga.page().storeSaves; window.saga.step(120); return [a, window.saga.page().storeSaves]; });
  check(idle[0] === idle[1], 'frames that change nothing write nothing to local storage');

  // ---- a reload reads the stored file back, as a second desktop launch does ----
  const stored = await page.evaluate(() => localStorage.getItem('shaadi-saga/store.txt'));
  check(typeof stored === 'string' && stored.length > 0, 'the store is kept in local storage');
  const secondDir = path.join(outDir, 'second');
  fs.mkdirSync(secondDir, { recursive: true });
  fs.writeFileSync(path.join(secondDir, 'store.txt'), stored || '');
  const secondDump = runGame(secondDir, ['--store', 'store.txt', '--seconds', '1', '--dump-store', '--screenshot', 'second.png']);
  fs.renameSync(path.join(secondDir, 'second.png'), path.join(refDir, 'second_launch.png'));
  await page.reload();
  await page.waitForFunction(() => window.saga && window.saga.page().firstFrameMs >= 0, null, { timeout: 60000 });
  await page.evaluate(() => window.saga.step(60));
  const reloadDump = await page.evaluate(() => window.saga.storeDump());
  check(reloadDump === secondDump, 'after a reload the page\'s store equals a second desktop launch\'s');
  // The launch writes every default again, so the values alone cannot tell a second launch from
  // a first; the file can: each copy counts the one it replaced.
  const reloadFile = await page.evaluate(() => localStorage.getItem('shaadi-saga/store.txt'));
  const secondFile = fs.readFileSync(path.join(secondDir, 'store.txt'), 'utf8');
  const freshFile = fs.readFileSync(path.join(outDir, 'fresh', 'store.txt'), 'utf8');
  check(reloadFile === secondFile, 'after a reload the stored file is the one a second desktop launch writes');
  check(reloadFile !== freshFile, 'the reload did not start as a first launch');
  await compareShot(page, 'second_launch.png', shots);
  await ctx.close();

  // ---- more scripts, each in a fresh profile ----
  for (const more of moreScripts) {
    const name = path.basename(more, '.script');
    const dir = path.join(outDir, name);
    const dump = runGame(dir, ['--script', more, '--store', 'store.txt', '--dump-store']);
    const c = await browser.newContext({ viewport: { width: 768, height: 1024 }, deviceScaleFactor: 1, hasTouch: true });
    const { page: p } = await newPage(c, '?clock=manual');
    const played = await playScript(p, await c.newCDPSession(p), more, dir);
    check(played.sentMismatch === 0 && played.shots.length > 0,
          `${name}: played with real touches (${played.shots.length} pictures compared)`);
    check(await p.evaluate(() => window.saga.storeDump()) === dump, `${name}: the page's store holds what the headless run's does`);
    shots.push(...played.shots);
    await c.close();
  }

  // ---- real time: figures, back keys, a hidden tab ----
  const live = await browser.newContext({ viewport: { width: 768, height: 1024 }, deviceScaleFactor: 1, hasTouch: true });
  const { page: p2, wallMs } = await newPage(live, '');
  const firstFrame = await p2.evaluate(() => window.saga.page().firstFrameMs);
  const wait = (ms) => new Promise((r) => setTimeout(r, ms));
  const waitScene = async (name, what) => {
    try {
      await p2.waitForFunction((n) => window.saga.state().scene === n, name, { timeout: 15000 });
      check(true, what);
    } catch (e) {
      check(false, `${what} (the scene is ${(await p2.evaluate(() => window.saga.state())).scene})`);
    }
  };
  await waitScene('MainScreen', 'the title screen follows the loading screen in real time');
  await wait(2500);  // past the title's entrance
  const s0 = await p2.evaluate(() => window.saga.state());
  const w0 = Date.now();
  await wait(3000);
  const s1 = await p2.evaluate(() => window.saga.state());
  const seconds = (Date.now() - w0) / 1000;
  const fps = (s1.ticked - s0.ticked) / seconds;
  const msPerFrame = (s1.tickingMs - s0.tickingMs) / Math.max(1, s1.ticked - s0.ticked);
  check(fps > 20, `the page runs in real time (${fps.toFixed(1)} frames a second)`);
  check(Math.abs((s1.time - s0.time) - seconds) < 0.5, 'game time follows the wall clock');

  await p2.touchscreen.tap(...designToView(384, 150));
  await waitScene('Level_Screen', 'a real tap on play opens the level selection');
  await wait(1500);
  await p2.keyboard.press('Escape');
  await waitScene('MainScreen', 'Escape is the back key');
  await wait(2500);
  await p2.touchscreen.tap(...designToView(384, 150));
  await waitScene('Level_Screen', 'play again');
  await wait(1500);
  await p2.goBack();
  await waitScene('MainScreen', 'the browser\'s back is the back key and stays on the page');
  check(p2.url().startsWith(page_url), 'the page was not left by the back');

  await p2.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const h0 = await p2.evaluate(() => window.saga.state());
  await wait(700);
  const h1 = await p2.evaluate(() => window.saga.state());
  check(h1.hidden && !h1.animating && h1.time === h0.time, 'a hidden tab pauses the game');
  check((await p2.evaluate(() => window.saga.audio())).context === 'suspended', 'a hidden tab suspends the sound');
  await p2.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'visible' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await wait(700);
  const h2 = await p2.evaluate(() => window.saga.state());
  check(!h2.hidden && h2.animating && h2.time > h1.time && h2.time - h1.time < 1.5, 'shown again, it goes on where it stopped');
  await live.close();

  // ---- a slow line: the progress bar shows while the pack arrives, and goes with the first frame ----
  const slow = await browser.newContext({ viewport: { width: 768, height: 1024 }, deviceScaleFactor: 1 });
  const p3 = await slow.newPage();
  const net = await slow.newCDPSession(p3);
  await net.send('Network.enable');
  const packBytes = fs.statSync(path.join(pageDir, 'shaadi-saga.data')).size;
  // About three seconds for the pack.
  await net.send('Network.emulateNetworkConditions',
                 { offline: false, latency: 20, downloadThroughput: packBytes / 3, uploadThroughput: -1 });
  await p3.goto(page_url, { waitUntil: 'commit' });
  let seen = null;
  try {
    seen = await p3.waitForFunction(() => {
      const l = document.getElementById('loader'), bar = document.getElementById('progress');
      return l && getComputedStyle(l).visibility === 'visible' && bar.value > 0 && bar.value < 1 ? bar.value : null;
    }, null, { timeout: 20000, polling: 50 });
  } catch (e) { /* reported below */ }
  check(seen !== null, 'on a slow line a progress bar shows the pack arriving');
  await p3.waitForFunction(() => window.saga && window.saga.page().firstFrameMs >= 0, null, { timeout: 60000 });
  check(await p3.evaluate(() => getComputedStyle(document.getElementById('loader')).display === 'none'),
        'the progress bar goes with the first frame');
  await slow.close();

  const size = (n) => fs.statSync(path.join(pageDir, n)).size;
  console.log(`figures: page load to first frame ${firstFrame.toFixed(0)} ms (goto to first frame ${wallMs} ms); ` +
              `${fps.toFixed(1)} frames a second in headless Chromium, ${msPerFrame.toFixed(2)} ms of work a frame; ` +
              `wasm ${size('shaadi-saga.wasm')} bytes, js ${size('shaadi-saga.js')} bytes, ` +
              `asset pack ${size('shaadi-saga.data')} bytes`);
  console.log('pictures: ' + shots.map((s) => `${s.name} ${s.diff} differ${s.translucent ? `, ${s.translucent} translucent` : ''}`).join('; '));
}

const exitCode = await (async () => {
  try {
    await run();
  } catch (e) {
    failures.push(String(e && e.stack || e));
    console.log('FAIL ' + (e && e.stack || e));
  } finally {
    await browser.close();
    server.close();
  }
  if (failures.length) {
    console.log(`\n${failures.length} check(s) failed`);
    return 1;
  }
  return 0;
})();
process.exit(exitCode);
