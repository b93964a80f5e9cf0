// A page killed in the middle of a stream of saves (one entry at a time, and
// about ten at once as the page goes to the background), many times, at
// moments drawn from a seeded generator: after each kill the stored files are read
// straight from IndexedDB (before any game code runs again), and every save
// file is the one stored before the stream or a whole document of the save
// format; none is lost, nothing is kept aside, and the next start loads it
// all (the title and the run come back, the console reports nothing
// damaged).

import { findNodes } from './game.mjs';
import { newGame, night, title } from './play.mjs';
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

// The stream: the settings panel's switches pressed one after another as
// fast as a finger can, each press a save of one entry of the player's
// settings, and between them the page hidden and shown again, as a player
// glancing at another app does: each time the game saves its profile as it
// goes to the background, about ten entries in one copy to IndexedDB.
const STEPS = ['//reduceMotion', 'away', '//langJapanese', 'away', '//reduceMotion', 'away', '//langEnglish', 'away'];

// Runs in the page before its scripts: every IndexedDB write transaction
// noted with how many records it puts or deletes and whether it completed,
// so a kill knows whether it cut a copy of several entries at once.
const WATCH_WRITES = `(() => {
  const writes = [];
  window.castawayWrites = writes;
  const note = (store) => {
    const tx = store.transaction;
    if (!tx.castawayWrite) {
      tx.castawayWrite = { records: 0, done: false };
      writes.push(tx.castawayWrite);
      const done = () => { tx.castawayWrite.done = true; };
      tx.addEventListener('complete', done);
      tx.addEventListener('abort', done);
      tx.addEventListener('error', done);
    }
    tx.castawayWrite.records++;
  };
  for (const name of ['put', 'add', 'delete']) {
    const call = IDBObjectStore.prototype[name];
    IDBObjectStore.prototype[name] = function (...args) {
      note(this);
      return call.apply(this, args);
    };
  }
})();`;

// A tab of the game whose IndexedDB writes are watched.
async function openWatched(browser, url) {
  const tab = await Tab.open(browser);
  await tab.send('Page.addScriptToEvaluateOnNewDocument', { source: WATCH_WRITES });
  await tab.goto(url);
  return tab;
}

// Saves asked for or running, and the most records of a write to
// IndexedDB begun and not completed.
const IN_FLIGHT = `({
  pending: Module.ccall('castaway_web_saves_pending', 'number', [], []),
  records: window.castawayWrites.filter((w) => !w.done).reduce((most, w) => Math.max(most, w.records), 0),
})`;

async function openSettings(game) {
  await game.tap('//openSettings');
  await game.waitFor('//settingsPanel/body/closeBtn');
  await sleep(600); // the panel's entrance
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
    // A run to come back to, then the title's settings for the stream.
    let { tab, game } = await newGame(browser, server.url);
    await night(game);
    await game.durable();
    await tab.close();
    tab = await openWatched(browser, server.url);
    game = await title(tab);
    let inFlight = 0;
    let severalCut = 0;
    for (let round = 1; round <= rounds; round++) {
      await openSettings(game);
      await game.durable();
      const before = await storedFiles(tab);
      if (!saveFiles(before).length) throw new Error('nothing is stored before the stream');
      // Three rounds in four end the page the moment a sync is seen in
      // flight after the drawn moment (half of them waiting for a write of
      // several entries), the rest at the drawn moment itself.
      const killAt = Date.now() + 100 + random() * 1500;
      const eager = random() < 0.75;
      const several = eager && random() < 0.5;
      const crash = random() < 0.5;
      const dump = await game.dump();
      const points = {};
      for (const path of STEPS.filter((step) => step !== 'away')) points[path] = await game.pagePoint(findNodes(dump, path)[0], dump);
      let cut = { pending: 0, records: 0 };
      for (let i = 0; ; i++) {
        const step = STEPS[i % STEPS.length];
        if (step === 'away') {
          await tab.setHidden(true);
          await tab.setHidden(false);
        } else {
          await tab.touch(points[step].x, points[step].y, { holdMs: 5 });
        }
        const seen = await tab.eval(IN_FLIGHT);
        const now = Date.now();
        const wanted = several ? seen.records > 1 : seen.pending > 0;
        if (now >= killAt && (wanted || !eager || now > killAt + 3000)) {
          cut = seen;
          break;
        }
      }
      if (crash) await tab.crash();
      else await tab.close();
      if (cut.pending > 0) inFlight++;
      if (cut.records > 1) severalCut++;
      await checkStored(browser, server.url, before, round);

      // The next start loads everything, keeps nothing aside, and the run
      // is still there.
      tab = await openWatched(browser, server.url);
      game = await title(tab);
      await game.waitFor('//continueBtnObj');
      const damaged = tab.console.filter((line) => /moved aside|damaged|kept aside|uncaught/i.test(line));
      if (damaged.length) throw new Error(`round ${round}: the next start says:\n${damaged.join('\n')}`);
      const aside = keptAside(await storedFiles(tab));
      if (aside.length) throw new Error(`round ${round}: the next start kept aside ${aside.join(', ')}`);
    }
    // Enough of the kills must have cut a sync in flight, or the case
    // proves nothing.
    if (inFlight < Math.ceil(rounds / 4)) throw new Error(`only ${inFlight} of ${rounds} kills cut a sync in flight`);
    if (severalCut < Math.ceil(rounds / 10)) throw new Error(`only ${severalCut} of ${rounds} kills cut a write of several entries`);
    context.log(`${rounds} kills, ${inFlight} of them with a sync in flight, ${severalCut} in a write of several entries`);
    await tab.close();
  };
}
