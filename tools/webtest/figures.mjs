// The web build's figures, measured in the headless Chromium (make
// web-figures; not a test, nothing here can fail but the page itself):
// the wasm's size, the whole download compressed, the time from the
// navigation to the first frame, the idle CPU of an open tab on the title
// and on the game screen, and the tab's memory.

import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

import { closeAlerts, throughOpening, title } from './play.mjs';
import { Tab } from './tab.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const mb = (bytes) => `${(bytes / 1048576).toFixed(2)} MB`;

function files(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? files(path) : [path];
  });
}

// The CPU seconds and resident memory of the browser's processes by type
// (the page's renderer; the GPU process, which draws the page's WebGL in
// software here), from the browser's own process list and /proc.
async function processes(browser) {
  const { processInfo } = await browser.send('SystemInfo.getProcessInfo');
  const byType = {};
  for (const process of processInfo) {
    const entry = (byType[process.type] ??= { cpu: 0, rss: [] });
    entry.cpu += process.cpuTime;
    try {
      const status = readFileSync(`/proc/${process.id}/status`, 'utf8');
      entry.rss.push(Number(/VmRSS:\s+(\d+) kB/.exec(status)?.[1] ?? 0) * 1024);
    } catch {
      // gone meanwhile
    }
  }
  return byType;
}

// Percent of one core over `seconds` for the renderer and the GPU process.
async function idleCpu(browser, seconds) {
  const start = await processes(browser);
  const began = Date.now();
  await sleep(seconds * 1000);
  const end = await processes(browser);
  const elapsed = (Date.now() - began) / 1000;
  const share = (type) => (((end[type]?.cpu ?? 0) - (start[type]?.cpu ?? 0)) / elapsed) * 100;
  return `renderer ${share('renderer').toFixed(1)} %, GPU process ${share('gpu').toFixed(1)} % of a core over ${seconds} s`;
}

export async function run(context) {
  const say = context.log;
  const all = files(context.build);
  let raw = 0;
  let gzip = 0;
  let brotli = 0;
  for (const file of all) {
    const data = readFileSync(file);
    raw += data.length;
    gzip += gzipSync(data, { level: 9 }).length;
    brotli += brotliCompressSync(data, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  }
  const wasm = all.filter((f) => f.endsWith('.wasm'));
  for (const file of wasm) {
    const data = readFileSync(file);
    say(`${relative(context.build, file)}: ${mb(data.length)} (${mb(gzipSync(data, { level: 9 }).length)} gzip)`);
  }
  say(`download: ${all.length} files, ${mb(raw)}, ${mb(gzip)} gzip -9, ${mb(brotli)} brotli 11`);

  const server = await context.serve();
  const browser = await context.browser();
  const tab = await Tab.open(browser, { width: 390, height: 844 });
  await tab.send('Performance.enable', { timeDomain: 'timeTicks' });
  await tab.goto(server.url);
  const game = await title(tab);
  // From the navigation's start: the first paint of the page, and the
  // game's first frame as the page counts it (when it does).
  const times = await tab.eval(`({
    paint: performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? null,
    frame: window.castawayTimes?.firstFrame ?? null,
  })`);
  const ms = (value) => (value === null ? '?' : `${value.toFixed(0)} ms`);
  say(`navigation to the game's first frame: ${ms(times.frame)} (first contentful paint ${ms(times.paint)})`);

  await sleep(3000);
  say(`idle CPU on the title: ${await idleCpu(browser, 20)}`);
  await game.tap('//newGameBtn');
  await throughOpening(game);
  await closeAlerts(game);
  await sleep(3000);
  say(`idle CPU on the game screen: ${await idleCpu(browser, 20)}`);
  const { metrics } = await tab.send('Performance.getMetrics');
  const metric = (name) => metrics.find((m) => m.name === name)?.value ?? 0;
  const heap = await tab.eval(`typeof HEAP8 !== 'undefined' ? HEAP8.length : (Module.HEAP8 ? Module.HEAP8.length : 0)`).catch(() => 0);
  const byType = await processes(browser);
  // The game's tab is the largest renderer; the others are the browser's
  // blank first tab and its spare process.
  const renderers = (byType.renderer?.rss ?? []).sort((a, b) => b - a);
  say(`memory: JS heap ${mb(metric('JSHeapUsedSize'))} used of ${mb(metric('JSHeapTotalSize'))}, wasm memory ${mb(heap)}`);
  say(`resident: the game's renderer ${mb(renderers[0] ?? 0)} (other renderers ${renderers.slice(1).map(mb).join(', ') || 'none'})`);
  await tab.close();
}
