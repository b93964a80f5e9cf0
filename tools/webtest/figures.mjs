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

// The renderer processes' CPU seconds (the page and its worker) and their
// resident memory, from the browser's own process list and /proc.
async function renderers(browser) {
  const { processInfo } = await browser.send('SystemInfo.getProcessInfo');
  let cpu = 0;
  let rss = 0;
  for (const process of processInfo.filter((p) => p.type === 'renderer')) {
    cpu += process.cpuTime;
    try {
      const status = readFileSync(`/proc/${process.id}/status`, 'utf8');
      rss += Number(/VmRSS:\s+(\d+) kB/.exec(status)?.[1] ?? 0) * 1024;
    } catch {
      // gone meanwhile
    }
  }
  return { cpu, rss };
}

async function idleCpu(browser, seconds) {
  const start = await renderers(browser);
  const began = Date.now();
  await sleep(seconds * 1000);
  const end = await renderers(browser);
  return ((end.cpu - start.cpu) / ((Date.now() - began) / 1000)) * 100;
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
  const paint = await tab.eval(
    `(() => { const p = performance.getEntriesByName('first-contentful-paint')[0]; return p ? p.startTime : null; })()`,
  );
  say(`navigation to the first frame (first contentful paint): ${paint === null ? '?' : `${paint.toFixed(0)} ms`}`);

  await sleep(3000);
  say(`idle CPU on the title: ${(await idleCpu(browser, 20)).toFixed(1)} % of a core (renderer, 20 s)`);
  await game.tap('//newGameBtn');
  await throughOpening(game);
  await closeAlerts(game);
  await sleep(3000);
  say(`idle CPU on the game screen: ${(await idleCpu(browser, 20)).toFixed(1)} % of a core (renderer, 20 s)`);
  const { metrics } = await tab.send('Performance.getMetrics');
  const metric = (name) => metrics.find((m) => m.name === name)?.value ?? 0;
  const heap = await tab.eval(`typeof HEAP8 !== 'undefined' ? HEAP8.length : (Module.HEAP8 ? Module.HEAP8.length : 0)`).catch(() => 0);
  const { rss } = await renderers(browser);
  say(`memory: JS heap ${mb(metric('JSHeapUsedSize'))} used of ${mb(metric('JSHeapTotalSize'))}, wasm memory ${mb(heap)}, renderer resident ${mb(rss)}`);
  await tab.close();
}
