// A page killed in the middle of a stream of saves, many times, at moments
// drawn from a seeded generator: after each kill the stored files are read
// straight from IndexedDB (before any game code runs again), and every save
// file is the one stored before the stream or a whole document of the save
// format; none is lost, nothing is kept aside, and the next start loads it
// all (the title and the run come back, the console reports nothing
// damaged).

import { closeAlerts, newGame, throughOpening, title } from './play.mjs';
import { keptAside, saveFiles, storedFiles, wholeDocument } from './storage.mjs';
import { Tab } from './tab.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// mulberry32: small, seeded, the same moments for the same seed.
export function generator(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// The stream: draws and nights on the game screen by its keys, each of
// which saves something (the draw's statistics and achievements, the
// morning's run), with no pause for the storage to catch up.
const KEYS = [
  { key: 'd', code: 'KeyD', keyCode: 68 },
  { key: 'n', code: 'KeyN', keyCode: 78 },
];

async function press(tab, { key, code, keyCode }) {
  const base = { key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode };
  await tab.send('Input.dispatchKeyEvent', { type: 'keyDown', text: key, ...base });
  await tab.send('Input.dispatchKeyEvent', { type: 'keyUp', ...base });
}

async function checkStored(browser, url, before, round) {
  // An empty page of the same origin reads the storage; the game does not
  // start there.
  const probe = await Tab.open(browser, { url: `${url}manifest.webmanifest` });
  const after = await storedFiles(probe);
  await probe.close();
  const aside = keptAside(after);
  if (aside.length) throw new Error(`round ${round}: kept aside after the kill: ${aside.join(', ')}`);
  for (const file of saveFiles(before)) {
    if (!(file in after)) throw new Error(`round ${round}: ${file} is gone after the kill`);
    if (after[file] !== before[file] && !wholeDocument(after[file])) {
      throw new Error(`round ${round}: ${file} is neither its old value nor a whole document:\n${after[file].slice(0, 400)}`);
    }
  }
  for (const file of saveFiles(after)) {
    if (!wholeDocument(after[file])) throw new Error(`round ${round}: ${file} is not a whole document`);
  }
  return after;
}

export function killCase({ rounds }) {
  return async (context) => {
    const random = generator(context.seed);
    const server = await context.serve();
    const browser = await context.browser();
    let { tab, game } = await newGame(browser, server.url);
    let pendingSeen = 0;
    for (let round = 1; round <= rounds; round++) {
      await game.durable();
      const before = await storedFiles(tab);
      if (!saveFiles(before).length) throw new Error('nothing is stored before the stream');
      // A stream of actions, and the kill at a moment drawn for this round.
      const killAt = Date.now() + 50 + random() * 1500;
      const crash = random() < 0.5;
      while (Date.now() < killAt) {
        await press(tab, KEYS[random() < 0.7 ? 0 : 1]);
        if ((await game.savesPending()) > 0) pendingSeen++;
        await sleep(random() * 60);
      }
      if (crash) await tab.crash();
      else await tab.close();
      await checkStored(browser, server.url, before, round);

      tab = await Tab.open(browser, { url: server.url });
      game = await title(tab);
      const { node } = await game.find('//continueBtnObj');
      await game.tap(node ? '//continueBtnObj' : '//newGameBtn');
      if (!node) await throughOpening(game);
      await game.waitPanel('gamePanel');
      await closeAlerts(game);
      const damaged = tab.console.filter((line) => /moved aside|damaged|kept aside|uncaught/i.test(line));
      if (damaged.length) throw new Error(`round ${round}: the next start says:\n${damaged.join('\n')}`);
      const aside = keptAside(await storedFiles(tab));
      if (aside.length) throw new Error(`round ${round}: the next start kept aside ${aside.join(', ')}`);
    }
    // The stream must really have had syncs in flight, or no kill cut one.
    if (pendingSeen < rounds) throw new Error(`only ${pendingSeen} looks saw a sync in flight in ${rounds} rounds`);
    context.log(`${rounds} kills, a sync seen in flight ${pendingSeen} times`);
    await tab.close();
  };
}
