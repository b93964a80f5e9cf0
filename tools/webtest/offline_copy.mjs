// The offline copy on its own, on a stand-in build (fixture/) whose three
// files name their build: the first visit keeps it, a new build replaces it
// whole and only on the next start, and a half-deployed server never gets
// into the cache.

import { execFileSync } from 'node:child_process';
import { cpSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { Tab } from './tab.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');

// Writes a build named `id` into dir and makes it installable.
export function fixtureBuild(dir, id, icongen, icons) {
  cpSync(join(here, 'fixture'), dir, { recursive: true });
  for (const file of readdirSync(dir)) {
    const path = join(dir, file);
    writeFileSync(path, readFileSync(path, 'utf8').replaceAll('BUILD_ID', id));
  }
  execFileSync(process.execPath, [join(root, 'tools', 'web', 'pwa', 'make_pwa.mjs'), '--out', dir, '--icongen', icongen, ...(icons ? ['--icons', icons] : [])], {
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  return /^ {2}version: "([0-9a-f]+)",$/m.exec(readFileSync(join(dir, 'sw.js'), 'utf8'))[1];
}

// What the page shows: which build its page, script and data came from.
export async function shown(tab) {
  return tab.eval('window.fixture');
}

export async function cacheNames(tab) {
  return tab.eval(`caches.keys().then((names) => names.filter((n) => n.startsWith('castaway-')).sort())`);
}

// Waits until the page is served by an active worker.
export async function controlled(tab) {
  await tab.until('the service worker controls the page', () =>
    tab.eval(`navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)`),
  );
}

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

function expectShown(actual, id, when) {
  const want = { page: id, script: id, data: id };
  if (!same(actual, want)) throw new Error(`${when}: the page shows ${JSON.stringify(actual)}, not all of build ${id}`);
}

function expectCaches(actual, versions, when) {
  const want = versions.map((v) => `castaway-${v}`).sort();
  if (!same(actual, want)) throw new Error(`${when}: caches ${JSON.stringify(actual)}, expected ${JSON.stringify(want)}`);
}

export async function run(context) {
  if (!context.icongen) throw new Error('--icongen PATH is needed to make a build installable');
  const one = join(context.work, 'one');
  const two = join(context.work, 'two');
  const half = join(context.work, 'half');
  const v1 = fixtureBuild(one, 'one', context.icongen, context.icons);
  const v2 = fixtureBuild(two, 'two', context.icongen, context.icons);
  // A deploy caught halfway: build two's worker and page, build one's data.
  fixtureBuild(half, 'two', context.icongen, context.icons);
  cpSync(join(one, 'data.txt'), join(half, 'data.txt'));

  const server = await context.serve(one);
  const browser = await context.browser();
  const url = `${server.url}index.html`;

  // First visit: the worker keeps build one; offline, it comes back whole.
  let tab = await Tab.open(browser, { url });
  await controlled(tab);
  expectShown(await shown(tab), 'one', 'first visit');
  expectCaches(await cacheNames(tab), [v1], 'after the first visit');
  const manifest = await tab.eval(`fetch('manifest.webmanifest').then((r) => r.json())`);
  if (manifest.display !== 'standalone' || manifest.orientation !== 'portrait' || manifest.icons.length < 3) {
    throw new Error(`the manifest is not an installable portrait app: ${JSON.stringify(manifest)}`);
  }
  await tab.offline(true);
  const before = server.requests.length;
  await tab.reload();
  expectShown(await shown(tab), 'one', 'offline reload');
  await tab.goto(server.url); // the folder itself is its index.html
  expectShown(await shown(tab), 'one', 'offline start at the folder');
  // The browser's own check for a new worker script may still reach the
  // server (the page's emulated network does not cover it); the page and
  // everything it loads must not.
  const asked = server.requests.slice(before).filter((path) => path !== '/sw.js');
  if (asked.length) throw new Error(`offline, the server was asked for ${asked}`);
  await tab.offline(false);

  // A half-deployed server: the new worker's install fails, nothing of it
  // is kept, the page stays on build one.
  server.root = half;
  await tab.eval(`navigator.serviceWorker.getRegistration().then((r) => r.update()).catch(() => {})`);
  await tab.until('the half deploy is refused', async () =>
    tab.eval(`navigator.serviceWorker.getRegistration().then((r) => !r.installing && !r.waiting)`),
  );
  await tab.reload();
  expectShown(await shown(tab), 'one', 'reload beside a half deploy');
  expectCaches(await cacheNames(tab), [v1], 'after the half deploy');

  // Build two deployed: a reload keeps the running build one (the new
  // worker waits, its cache complete); the next start is all of build two,
  // and build one's cache is gone.
  server.root = two;
  await tab.reload();
  await tab.until('build two waits', () =>
    tab.eval(`navigator.serviceWorker.getRegistration().then((r) => r.update().then(() => r)).then((r) => !!r.waiting)`),
  );
  expectShown(await shown(tab), 'one', 'reload while build two installs');
  expectCaches(await cacheNames(tab), [v1, v2], 'while build two waits');
  await tab.close();
  // The waiting worker takes over once no page of build one is open. A tab
  // just closed may linger a moment on a busy machine, and a start in that
  // moment is still build one's, whole: that page is closed again and the
  // start tried once more, a few times at most.
  for (let attempt = 1; ; attempt++) {
    tab = await Tab.open(browser, { url });
    await controlled(tab);
    const page = await shown(tab);
    if (attempt === 8 || same(page, { page: 'two', script: 'two', data: 'two' })) {
      expectShown(page, 'two', `next start (try ${attempt})`);
      if (attempt > 1) context.log(`the next start was build two's at try ${attempt}`);
      break;
    }
    expectShown(page, 'one', `a start while build one's last page was closing (try ${attempt})`);
    await tab.close();
    await sleep(500);
  }
  await tab.until('build one\'s cache is deleted', async () => same(await cacheNames(tab), [`castaway-${v2}`]));
  await tab.offline(true);
  await tab.reload();
  expectShown(await shown(tab), 'two', 'offline after the update');
  await tab.close();
}
