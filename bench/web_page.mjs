// The web build's frame cost in headless Chromium, level by level, beside the desktop's in the
// same run. For each level its played script goes through the page on the manual clock with
// real touches, and the page's work per frame (ticks, drawing, handing the picture to the
// canvas) is recorded: its mean over the script and the busiest moment, the half second with the
// most work, beside the desktop's whole frame of that level (scenes_bench: a tick and the full
// frame drawn, the screen settled). The script is then played again up to that moment and the
// page runs on its own at the browser's frame rate for ten seconds: the frames it shows a second.
// Also the page's load to first frame, from the network (a fresh profile) and from its cache.
//
// usage (one core: taskset -c N ...):
//   node bench/web_page.mjs WEB_BUILD_DIR NODE_MODULES_DIR SCRIPTS_DIR [SCENES_BENCH [SCALE]]
// SCENES_BENCH is the bench preset's bench/scenes_bench; SCALE 2 plays on a 390 x 844 phone at
// devicePixelRatio 3 (the canvas backed at 1170 x 2048). SAGA_BENCH_LEVELS=1,7 measures only those.
import { spawnSync } from 'child_process';
import path from 'path';
import { launchBrowser, newPage, playScript, reload, startServer } from '../tests/e2e/web/page_driver.mjs';

const [webDir, nodeModules, scriptsDir, scenesBench, scaleArg] = process.argv.slice(2);
if (!scriptsDir) {
  console.error('usage: node bench/web_page.mjs WEB_BUILD_DIR NODE_MODULES_DIR SCRIPTS_DIR [SCENES_BENCH [SCALE]]');
  process.exit(2);
}
const phone = scaleArg === '2';
const levels = [[1, 'level1'], [2, 'level2'], [3, 'level3'], [4, 'spa_bride'], [5, 'spa_groom'], [6, 'level6'],
                [7, 'level7'], [8, 'level8'], [9, 'level9'], [10, 'level10'], [11, 'level11'], [12, 'level12'],
                [13, 'level13'], [14, 'level14'], [15, 'level15']];
// SAGA_BENCH_LEVELS=1,7 measures only those.
const only = (process.env.SAGA_BENCH_LEVELS || '').split(',').filter(Boolean).map(Number);
const WINDOW = 30;  // frames: half a second

// The desktop's whole frame of every level, settled, in ms.
const desktop = new Map();
if (scenesBench) {
  const run = spawnSync(scenesBench, ['--benchmark_filter=BM_SceneFrame/', '--benchmark_format=json'],
                        { encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'], maxBuffer: 1 << 24 });
  for (const b of JSON.parse(run.stdout).benchmarks) {
    const m = /BM_SceneFrame\/(-?\d+)/.exec(b.name);
    if (m) desktop.set(+m[1], b.cpu_time);
  }
}

const browser = await launchBrowser(path.resolve(nodeModules));
const server = await startServer(path.join(path.resolve(webDir), 'dist'));
const contextOptions = phone
  ? { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true }
  : { viewport: { width: 768, height: 1024 }, deviceScaleFactor: 1, hasTouch: true };

// Load to first frame, cold and from the cache.
{
  const ctx = await browser.newContext(contextOptions);
  const { page } = await newPage(ctx, server.url + '?clock=manual');
  const cold = await page.evaluate(() => window.saga.page().firstFrameMs);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const warm = [];
  for (let i = 0; i < 5; i++) {
    await reload(page);
    warm.push(await page.evaluate(() => window.saga.page().firstFrameMs));
  }
  warm.sort((a, b) => a - b);
  console.log(`load to first frame: ${cold.toFixed(0)} ms from the network, ${warm[2].toFixed(0)} ms from the cache ` +
              `(median of 5, ${warm.map((v) => v.toFixed(0)).join(' ')})`);
  await ctx.close();
}

console.log(`level  page ms/frame  busiest half second ms/frame (worst frame)  a present  fps over 10 s  desktop frame, settled${
  phone ? '   [phone, canvas 1170 x 2048]' : ''}`);
for (const [level, name] of levels) {
  if (only.length && !only.includes(level)) continue;
  const script = path.join(path.resolve(scriptsDir), name + '.script');
  const play = async (frameLimit) => {
    const ctx = await browser.newContext(contextOptions);
    const { page } = await newPage(ctx, server.url + '?clock=manual&offline=0&seed=3');
    const work = [];
    let before = 0;
    try {
      await playScript(page, await ctx.newCDPSession(page), script, {
        frameLimit,
        maxSeconds: 600,
        onFrame: (st) => { work.push(st.tickingMs - before); before = st.tickingMs; },
      });
    } catch (e) {
      console.log(`  ${name}: ${e.message}`);
    }
    const shown = await page.evaluate(() => window.saga.page());
    return { ctx, page, work, presentMs: shown.presentMs / Math.max(1, shown.presents) };
  };
  const first = await play(Infinity);
  await first.ctx.close();
  let best = 0, at = 0, sum = 0;
  for (let i = 0; i < first.work.length; i++) {
    sum += first.work[i];
    if (i >= WINDOW) sum -= first.work[i - WINDOW];
    if (i >= WINDOW - 1 && sum > best) { best = sum; at = i - WINDOW + 1; }
  }
  const worst = Math.max(...first.work);
  const second = await play(at + 1);
  const s0 = await second.page.evaluate(() => { window.saga.setClock('fixed'); return window.saga.state(); });
  const t0 = Date.now();
  await new Promise((r) => setTimeout(r, 10000));
  const s1 = await second.page.evaluate(() => window.saga.state());
  const fps = (s1.ticked - s0.ticked) / ((Date.now() - t0) / 1000);
  await second.ctx.close();
  const pageMean = first.work.reduce((a, b) => a + b, 0) / Math.max(1, first.work.length);
  const d = desktop.get(level);
  console.log(`${String(level).padStart(5)}  ${pageMean.toFixed(2).padStart(15)}  ${(best / WINDOW).toFixed(2).padStart(25)}` +
              ` (${worst.toFixed(2).padStart(6)})  ${first.presentMs.toFixed(2).padStart(9)}  ${fps.toFixed(1).padStart(12)}` +
              `  ${d === undefined ? '-' : d.toFixed(2).padStart(20)}`);
}
await browser.close();
await server.close();
