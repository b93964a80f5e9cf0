// A second tab opened while the first plays: it shows the refusal and
// writes nothing (every write call it makes to IndexedDB is counted, and
// the stored files are compared before and after); the first plays on, and
// once it is closed a new tab starts the game.

import { newGame, title } from './play.mjs';
import { storedFiles } from './storage.mjs';
import { Tab } from './tab.mjs';

// Counts the page's own write calls to IndexedDB, from before its scripts run.
const COUNT_WRITES = `(() => {
  window.__idbWrites = 0;
  const count = (proto, names) => {
    for (const name of names) {
      const real = proto[name];
      proto[name] = function (...args) { window.__idbWrites++; return real.apply(this, args); };
    }
  };
  count(IDBObjectStore.prototype, ['put', 'add', 'delete', 'clear']);
  count(IDBFactory.prototype, ['deleteDatabase']);
})();`;

export async function run(context) {
  const server = await context.serve();
  const browser = await context.browser();
  const { tab: first, game } = await newGame(browser, server.url);

  const second = await Tab.open(browser);
  await second.send('Page.addScriptToEvaluateOnNewDocument', { source: COUNT_WRITES });
  await second.goto(server.url);
  const refusal = await second.until('the refusal', async () => {
    const text = await second.eval('document.body.innerText');
    return text.trim().length > 0 ? text.trim() : null;
  });
  // The first tab, now behind, saves its run as a game sent to the
  // background does; after that nothing is written while the refusal shows.
  await new Promise((resolve) => setTimeout(resolve, 2000));
  await game.durable();
  const before = await storedFiles(first);
  await new Promise((resolve) => setTimeout(resolve, 3000)); // long enough for a game to start
  await second.screenshot(context.screen('second-tab'));
  context.log(`the second tab says: ${refusal.replace(/\s+/g, ' ')}`);
  const writes = await second.eval('window.__idbWrites');
  if (writes !== 0) throw new Error(`the refused tab made ${writes} writes to IndexedDB`);
  const running = await second.eval(`typeof Module === 'object' && !!Module.calledRun`);
  if (running) throw new Error('the refused tab runs the game');
  const after = await storedFiles(first);
  const changed = Object.keys({ ...before, ...after }).filter((key) => before[key] !== after[key]);
  if (changed.length) throw new Error(`stored files changed while the second tab was open: ${changed.join(', ')}`);
  await second.close();

  // The first still plays.
  const money = (await game.waitFor('//gamePanel/moneyTxt')).text;
  await game.tap('//actDraw');
  await first.until('the first tab still draws', async () => (await game.waitFor('//gamePanel/moneyTxt')).text !== money);
  await game.durable();
  await first.close();

  // With the first closed, a new tab gets the game.
  const third = await Tab.open(browser, { url: server.url });
  const next = await title(third);
  await next.waitFor('//continueBtnObj');
  await third.close();
}
