// The web build played in headless Chromium with real touch events, from dist/ as
// ./play.sh --web serves it: level 1 from the title screen to its completion on a phone
// (390 x 844 CSS pixels at devicePixelRatio 3), following scripts/level1.script frame by frame
// on the page's manual clock. The game's frames are compared with the headless build's
// screenshots of the same script (same game time, same pixels), and the phone's screen with the
// same frame stretched to its size. After a reload the page must start from the stored file as
// a second desktop launch does; with the network off it must start again from its offline
// cache and play; a new build replaces that cache. Also: the vector pixel loops in the page's
// WebAssembly give the scalar loops' pixels (the desktop's digest battery, run in node), the
// server gives nothing but dist/'s files, a value local storage refuses costs only that value,
// sound starts on the first touch, a landscape window shows a 3:4 frame where taps land, Escape
// and the browser's back are the back key, a hidden tab pauses, and the figures (load to first
// frame from the network and from the cache, frames a second) are printed.
//
// Further scripts (UNLOCK_SCRIPT: level 3 unlocked by the simulated rewarded video, with a back
// key on the way) are played the same way in a fresh profile, on the scalar module, with the
// page's own pictures compared pixel for pixel.
//
// usage: node level1_in_browser.mjs WEB_BUILD_DIR GAME SCRIPT OUT_DIR NODE_MODULES_DIR NATIVE_DIGEST [MORE_SCRIPT...]
import { execFileSync } from 'child_process';
import fs from 'fs';
import path from 'path';
import { designToView, launchBrowser, newPage as openPage, playScript, rawGet, reload, startServer, viewToPage } from './page_driver.mjs';
import { decodePng } from './png.mjs';

const [webDir, game, scriptFile, outDir, nodeModules, nativeDigest, ...moreScripts] =
  process.argv.slice(2).map((a) => path.resolve(a));
if (!nativeDigest) {
  console.error('usage: node level1_in_browser.mjs WEB_BUILD_DIR GAME SCRIPT OUT_DIR NODE_MODULES_DIR NATIVE_DIGEST [MORE_SCRIPT...]');
  process.exit(2);
}
const pageDir = path.join(webDir, 'dist');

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

// ---- the pixel loops: WebAssembly SIMD against scalar, and both against the desktop ----
function digests(cmd, args) {
  const out = execFileSync(cmd, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'] });
  return [...out.matchAll(/^set (\S+) digest ([0-9a-f]+)$/gm)].map((m) => ({ set: m[1], digest: m[2] }));
}
{
  const wasm = digests(process.execPath, [path.join(webDir, 'raster_digest.js')]);
  const native = digests(nativeDigest, []);
  const all = new Set([...wasm, ...native].map((d) => d.digest));
  check(wasm.length >= 2 && wasm.some((d) => d.set === 'scalar') && native.length >= 1 && all.size === 1,
        `the page's vector loops give the scalar loops' pixels, as the desktop's do (${
          wasm.map((d) => 'wasm ' + d.set + ' ' + d.digest).join(', ')}; ${native.map((d) => d.set + ' ' + d.digest).join(', ')})`);
}

const browser = await launchBrowser(nodeModules);
let server = await startServer(pageDir);
const newPage = (ctx, query) => openPage(ctx, server.url + query);
{
  const distFiles = fs.readdirSync(pageDir);
  let served = 0;
  for (const n of distFiles) if ((await rawGet(server.url, '/' + n)).status === 200) served++;
  check(served === distFiles.length, `every file of dist/ is served (${served} of ${distFiles.length})`);
  const index = fs.readFileSync(path.join(pageDir, 'index.html'), 'utf8');
  const root = await rawGet(server.url, '/');
  check(root.status === 200 && root.body === index, 'the address itself is the page (no listing)');
  const refused = [];
  for (const p of ['/CMakeCache.txt', '/../CMakeCache.txt', '/%2e%2e/CMakeCache.txt', '/..%2fCMakeCache.txt',
                   '/dist/index.html', '/build.ninja', '/raster_digest.js', '/../', '/./index.html/', '//etc/passwd'])
    if ((await rawGet(server.url, p)).status !== 404) refused.push(p);
  check(refused.length === 0 && fs.existsSync(path.join(webDir, 'CMakeCache.txt')),
        `nothing outside dist/ is served (${refused.length ? 'served: ' + refused.join(' ') : 'all refused'})`);
}

function differing(ref, img) {
  let diff = 0, translucent = 0;
  for (let i = 0; i < ref.data.length; i += 4) {
    if (ref.data[i + 3] !== 255) translucent++;
    if (ref.data[i] !== img.data[i] || ref.data[i + 1] !== img.data[i + 1] || ref.data[i + 2] !== img.data[i + 2]) diff++;
  }
  return { diff, translucent };
}
// The game's own frame (the canvas it is presented to, before the page scales it).
async function gameFrame(page) {
  const url = await page.evaluate(() => window.saga.frameImage());
  return decodePng(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
}
// `how`: 'frame' compares the game's frame, 'page' what the page shows at 768 x 1024.
async function compareShot(page, name, results, from, how) {
  const ref = decodePng(fs.readFileSync(path.join(from, name)));
  let img;
  if (how === 'frame') {
    img = await gameFrame(page);
  } else {
    const png = await page.screenshot({ clip: { x: 0, y: 0, width: 768, height: 1024 } });
    fs.writeFileSync(path.join(from, 'web_' + name), png);
    img = decodePng(png);
  }
  const { diff, translucent } = differing(ref, img);
  results.push({ name, diff, translucent });
  check(img.width === ref.width && img.height === ref.height && diff === 0,
        `${name}: the page's ${how === 'frame' ? 'frame' : 'picture'} equals the headless frame (${diff} of ${ref.width * ref.height} pixels differ)`);
}

// The headless frame stretched over w x h pixels as a window of that size shows it (bilinear,
// pixel centres), and how far a picture of that size is from it.
function stretched(ref, w, h) {
  const out = Buffer.alloc(w * h * 4);
  for (let y = 0; y < h; y++) {
    const sy = Math.min(Math.max((y + 0.5) * ref.height / h - 0.5, 0), ref.height - 1);
    const y0 = Math.floor(sy), y1 = Math.min(y0 + 1, ref.height - 1), fy = sy - y0;
    for (let x = 0; x < w; x++) {
      const sx = Math.min(Math.max((x + 0.5) * ref.width / w - 0.5, 0), ref.width - 1);
      const x0 = Math.floor(sx), x1 = Math.min(x0 + 1, ref.width - 1), fx = sx - x0;
      for (let c = 0; c < 3; c++) {
        const at = (xx, yy) => ref.data[(yy * ref.width + xx) * 4 + c];
        const top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx, bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
        out[(y * w + x) * 4 + c] = Math.round(top * (1 - fy) + bottom * fy);
      }
      out[(y * w + x) * 4 + 3] = 255;
    }
  }
  return { width: w, height: h, data: out };
}
function distance(a, b) {
  let sum = 0, far = 0;
  const n = a.width * a.height;
  for (let i = 0; i < n * 4; i += 4) {
    let d = 0;
    for (let c = 0; c < 3; c++) d = Math.max(d, Math.abs(a.data[i + c] - b.data[i + c]));
    sum += d;
    if (d > 48) far++;
  }
  return { mean: sum / n, far: far / n };
}

// The first lines of a script, up to and with its Nth screenshot.
function scriptPrefix(file, shots, out) {
  const lines = fs.readFileSync(file, 'utf8').split('\n');
  let seen = 0, end = lines.length;
  for (let i = 0; i < lines.length; i++)
    if (/^\s*screenshot\s/.test(lines[i]) && ++seen === shots) { end = i + 1; break; }
  fs.writeFileSync(out, lines.slice(0, end).join('\n') + '\n');
  return out;
}

const figures = {};

async function run() {
  // ---- a phone: level 1 by touch, the reload, the offline cache, a new build ----
  const phone = { width: 390, height: 844, scale: 3 };
  const ctx = await browser.newContext({ viewport: { width: phone.width, height: phone.height },
                                         deviceScaleFactor: phone.scale, isMobile: true, hasTouch: true });
  const { page, wallMs: coldMs } = await newPage(ctx, '?clock=manual');
  figures.coldFirstFrame = await page.evaluate(() => window.saga.page().firstFrameMs);
  figures.coldGoto = coldMs;
  const cdp = await ctx.newCDPSession(page);

  let state = await page.evaluate(() => window.saga.state());
  check(state.time === 0 && state.ticked === 0, 'the manual clock holds the game at time 0 until stepped');
  check((await page.evaluate(() => window.saga.audio())).context === 'none', 'no sound before the first touch');
  const info = await page.evaluate(() => window.saga.page());
  check(info.variant === 'simd', `the browser runs WebAssembly SIMD, so the page loads that module (${info.variant})`);
  const c = info.canvas;
  const capW = Math.min(phone.width * phone.scale, 1536), capH = Math.min(phone.height * phone.scale, 2048);
  check(c.width === capW && c.height === capH,
        `the canvas is backed at the device's pixels, capped at twice the design size (${c.width} x ${c.height}, want ${capW} x ${capH})`);
  check(c.left === 0 && c.top === 0 && c.cssWidth === phone.width && c.cssHeight === phone.height,
        `in portrait the game fills the page (${c.cssWidth} x ${c.cssHeight} at ${c.left}, ${c.top})`);

  // Level 1, command by command, with the session's timing rules.
  // One moment also on the phone's screen: the frame stretched to its size.
  const shots = [];
  let sr = null;
  const { sentMismatch } = await playScript(page, cdp, scriptFile, {
    onShot: async (name) => {
      await compareShot(page, name, shots, refDir, 'frame');
      if (name !== 'level1_dots_start.png') return;
      const screen = decodePng(await page.screenshot({ scale: 'device' }));
      const ref = decodePng(fs.readFileSync(path.join(refDir, name)));
      sr = { width: screen.width, height: screen.height, ...distance(stretched(ref, screen.width, screen.height), screen) };
    },
  });
  check(sentMismatch === 0, `every touch reached the game where it was sent (${sentMismatch} did not)`);
  check(shots.length >= 2, `frames compared at ${shots.length} moments`);
  check(sr && sr.width === phone.width * phone.scale && sr.height === phone.height * phone.scale && sr.mean < 2 && sr.far < 0.001,
        `the phone's screen is the frame stretched to its size (${sr ? `${sr.width} x ${sr.height}, mean distance ${
          sr.mean.toFixed(2)}, ${(100 * sr.far).toFixed(3)} % of pixels far off` : 'not taken'})`);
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
  const stored = await page.evaluate(() => window.saga.storedFile());
  check(typeof stored === 'string' && stored.length > 0, 'the store is kept in local storage');
  const secondDir = path.join(outDir, 'second');
  fs.mkdirSync(secondDir, { recursive: true });
  fs.writeFileSync(path.join(secondDir, 'store.txt'), stored || '');
  const secondDump = runGame(secondDir, ['--store', 'store.txt', '--seconds', '1', '--dump-store', '--screenshot', 'second.png']);
  fs.renameSync(path.join(secondDir, 'second.png'), path.join(refDir, 'second_launch.png'));
  // The offline run below replays the start of level 1 from this stored file.
  const offlineDir = path.join(outDir, 'offline');
  fs.mkdirSync(offlineDir, { recursive: true });
  fs.writeFileSync(path.join(offlineDir, 'store.txt'), stored || '');
  const offlineScript = scriptPrefix(scriptFile, 4, path.join(outDir, 'level1_start.script'));
  const offlineDump = runGame(offlineDir, ['--store', 'store.txt', '--script', offlineScript, '--dump-store']);

  await page.evaluate(() => navigator.serviceWorker.ready);
  figures.warmGoto = await reload(page);
  figures.warmFirstFrame = await page.evaluate(() => window.saga.page().firstFrameMs);
  await page.evaluate(() => window.saga.step(60));
  const reloadDump = await page.evaluate(() => window.saga.storeDump());
  check(reloadDump === secondDump, 'after a reload the page\'s store equals a second desktop launch\'s');
  // The launch writes every default again, so the values alone cannot tell a second launch from
  // a first; the file can: each copy counts the one it replaced.
  const reloadFile = await page.evaluate(() => window.saga.storedFile());
  const secondFile = fs.readFileSync(path.join(secondDir, 'store.txt'), 'utf8');
  const freshFile = fs.readFileSync(path.join(outDir, 'fresh', 'store.txt'), 'utf8');
  check(reloadFile === secondFile, 'after a reload the stored file is the one a second desktop launch writes');
  check(reloadFile !== freshFile, 'the reload did not start as a first launch');
  await compareShot(page, 'second_launch.png', shots, refDir, 'frame');

  // ---- a value local storage refuses costs that value only, said once ----
  const refusal = await page.evaluate(() => {
    const errors = [];
    const keep = console.error;
    console.error = (t) => errors.push(String(t));
    const file = window.saga.storedFile();
    const huge = 's Huge_Value=' + 'x'.repeat(6 << 20);
    const withHuge = file.replace('\n', '\n' + huge + '\n');
    const store = Module.saga.store;
    const first = store.save(withHuge), second = store.save(withHuge);
    console.error = keep;
    return { first, second, errors, kept: window.saga.storedFile(), file };
  });
  check(refusal.first === 1 && refusal.second === 1 && refusal.errors.length === 1 && /Huge_Value/.test(refusal.errors[0]),
        `a value too large for local storage is reported once (${refusal.errors.length} reports)`);
  check(refusal.kept === refusal.file, 'every other value is still saved, and the stored file reads as complete');

  // ---- offline: the cached page starts and plays, the store survives ----
  check(await page.evaluate(() => !!navigator.serviceWorker.controller), 'the offline worker controls the page');
  await ctx.setOffline(true);
  const offlineMs = await reload(page);
  check(await page.evaluate(() => window.saga.page().started), `with the network off the page starts from its cache (${offlineMs} ms)`);
  const off = await playScript(page, cdp, offlineScript, { onShot: (n) => compareShot(page, n, shots, offlineDir, 'frame') });
  check(off.shots === 4 && off.sentMismatch === 0, `offline, the title screen and the start of level 1 play (${off.shots} frames compared)`);
  check(await page.evaluate(() => window.saga.storeDump()) === offlineDump, 'offline, the store survived the reload');
  await ctx.setOffline(false);

  // ---- a new build replaces the old cache ----
  const newDist = path.join(outDir, 'next-build');
  fs.cpSync(pageDir, newDist, { recursive: true });
  const build = (await page.evaluate(() => window.saga.page())).build;
  const next = 'next' + build;
  for (const n of ['index.html', 'sw.js']) {
    const file = path.join(newDist, n);
    fs.writeFileSync(file, fs.readFileSync(file, 'utf8').split(build).join(next));
  }
  const port = server.port;
  await server.close();
  server = await startServer(newDist, port);
  await reload(page);
  await page.evaluate(async (want) => {
    // The browser finds the new worker at the load; once it has cached its build it takes over
    // and drops the old cache. The page it serves from then on is the new build's.
    const only = async () => { const k = await caches.keys(); return k.length === 1 && k[0] === 'shaadi-saga-' + want; };
    for (let i = 0; i < 300 && !(await only()); i++) await new Promise((r) => setTimeout(r, 50));
  }, next);
  await reload(page);
  const after = await page.evaluate(async () => ({ build: window.saga.page().build, caches: await caches.keys() }));
  check(after.build === next && after.caches.length === 1 && after.caches[0] === 'shaadi-saga-' + next,
        `a new build replaces the old cache (build ${after.build}, caches ${after.caches.join(' ')})`);
  await server.close();
  server = await startServer(pageDir, port);
  await ctx.close();

  // ---- more scripts, each in a fresh profile, on the scalar module ----
  for (const more of moreScripts) {
    const name = path.basename(more, '.script');
    const dir = path.join(outDir, name);
    const dump = runGame(dir, ['--script', more, '--store', 'store.txt', '--dump-store']);
    const c2 = await browser.newContext({ viewport: { width: 768, height: 1024 }, deviceScaleFactor: 1, hasTouch: true });
    const { page: p } = await newPage(c2, '?clock=manual&simd=0&offline=0');
    check((await p.evaluate(() => window.saga.page())).variant === 'scalar', `${name}: the page loads the scalar module when asked`);
    const played = await playScript(p, await c2.newCDPSession(p), more, { onShot: (n) => compareShot(p, n, shots, dir, 'page') });
    check(played.sentMismatch === 0 && played.shots > 0, `${name}: played with real touches (${played.shots} pictures compared)`);
    check(await p.evaluate(() => window.saga.storeDump()) === dump, `${name}: the page's store holds what the headless run's does`);
    await c2.close();
  }

  // ---- real time in a landscape window: the 3:4 frame, taps, back keys, a hidden tab ----
  const live = await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1, hasTouch: true });
  const { page: p2 } = await newPage(live, '?offline=0');
  const frame = (await p2.evaluate(() => window.saga.page())).canvas;
  check(frame.cssHeight === 720 && frame.cssWidth === 540 && frame.left === 370 && frame.top === 0 &&
        frame.width === 540 && frame.height === 720,
        `a landscape window shows the game in a centred 3:4 frame (${frame.cssWidth} x ${frame.cssHeight} at ${frame.left})`);
  const toPage = await viewToPage(p2);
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
  figures.fps = (s1.ticked - s0.ticked) / seconds;
  figures.msPerFrame = (s1.tickingMs - s0.tickingMs) / Math.max(1, s1.ticked - s0.ticked);
  check(figures.fps > 20, `the page runs in real time (${figures.fps.toFixed(1)} frames a second)`);
  check(Math.abs((s1.time - s0.time) - seconds) < 0.5, 'game time follows the wall clock');

  // A tap on the surround is nobody's; the play button's place in the frame opens the selection.
  await p2.touchscreen.tap(150, 600);
  check((await p2.evaluate(() => window.saga.page())).lastPointer === null, 'a tap on the surround beside the frame reaches nothing');
  await p2.touchscreen.tap(...toPage(designToView(384, 150)));
  await waitScene('Level_Screen', 'a real tap on play, in the landscape frame, opens the level selection');
  const lp = (await p2.evaluate(() => window.saga.page())).lastPointer;
  const want = designToView(384, 150);
  check(lp && Math.abs(lp[1] - want[0]) < 1.5 && Math.abs(lp[2] - want[1]) < 1.5,
        `the tap landed where it was aimed (${lp ? lp.slice(1).map((v) => v.toFixed(1)).join(', ') : 'none'})`);
  await wait(1500);
  await p2.keyboard.press('Escape');
  await waitScene('MainScreen', 'Escape is the back key');
  await wait(2500);
  await p2.touchscreen.tap(...toPage(designToView(384, 150)));
  await waitScene('Level_Screen', 'play again');
  await wait(1500);
  await p2.goBack();
  await waitScene('MainScreen', 'the browser\'s back is the back key and stays on the page');
  check(p2.url().startsWith(server.url), 'the page was not left by the back');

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
  const packBytes = fs.statSync(path.join(pageDir, 'pack.data')).size;
  // About three seconds for the pack.
  await net.send('Network.emulateNetworkConditions',
                 { offline: false, latency: 20, downloadThroughput: packBytes / 3, uploadThroughput: -1 });
  await p3.goto(server.url + '?offline=0', { waitUntil: 'commit' });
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
  const first = ['index.html', 'pack.js', 'pack.data', 'shaadi-saga-simd.js', 'shaadi-saga-simd.wasm'].reduce((a, n) => a + size(n), 0);
  console.log(`figures: first frame ${figures.coldFirstFrame.toFixed(0)} ms from the network (goto to first frame ${figures.coldGoto} ms), ` +
              `${figures.warmFirstFrame.toFixed(0)} ms from the offline cache (${figures.warmGoto} ms); ` +
              `${figures.fps.toFixed(1)} frames a second in headless Chromium, ${figures.msPerFrame.toFixed(2)} ms of work a frame; ` +
              `first download ${first} bytes (wasm ${size('shaadi-saga-simd.wasm')}, scalar wasm ${size('shaadi-saga-scalar.wasm')}, ` +
              `pack ${size('pack.data')})`);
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
    await server.close();
  }
  if (failures.length) {
    console.log(`\n${failures.length} check(s) failed`);
    return 1;
  }
  return 0;
})();
process.exit(exitCode);
