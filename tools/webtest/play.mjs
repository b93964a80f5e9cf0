// A new player on a phone: the logos, the title, a new game through the
// opening, a card drawn and the market opened and closed with a finger; the
// page reloaded finds the run and the fatesand balance as they were; then,
// offline, the page starts again from its offline copy.

import { Game, findNodes } from './game.mjs';
import { controlled } from './offline_copy.mjs';
import { Tab } from './tab.mjs';

// Taps through the opening to the game screen as a player in a hurry:
// taps on the story until the skip button shows, then the skip button.
export async function throughOpening(game, { mouse = false } = {}) {
  await game.waitPanel('openningPanel');
  for (let i = 0; i < 40; i++) {
    const { dump, node } = await game.find('//openningPanel/skipAllObj');
    if (dump.panel === 'gamePanel') return;
    if (node) await game.tap('//openningPanel/skipAllObj', { mouse }).catch(() => {});
    else if (findNodes(dump, '//openningPanel/tapToSkip').length) await game.tap('//openningPanel/tapToSkip', { mouse }).catch(() => {});
    await new Promise((resolve) => setTimeout(resolve, 450));
  }
  await game.waitPanel('gamePanel');
}

// Closes the alerts a new run may open (talents, a mode's rules), and ends
// a new profile's coach marks with their Skip (they lie under the alerts).
export async function closeAlerts(game) {
  for (let i = 0; i < 6; i++) {
    await new Promise((resolve) => setTimeout(resolve, 700));
    const { node } = await game.find('//content/ok');
    if (node) {
      await game.tap('//content/ok');
      continue;
    }
    const { node: skip } = await game.find('//coachMarks/card/skip');
    if (!skip) return;
    await game.tap('//coachMarks/card/skip');
  }
}

export async function title(tab) {
  const game = new Game(tab);
  await tab.until('the game module runs', () => game.hooksReady(), { timeout: 60000 });
  await game.waitPanel('titlePanel', { timeout: 60000 });
  await game.waitFor('//newGameBtn');
  await new Promise((resolve) => setTimeout(resolve, 1500)); // the title's own entrance
  await closeAlerts(game); // the day's gift of a returning player
  return game;
}

// A new player's new game in a new tab, on the game screen.
export async function newGame(browser, url) {
  const tab = await Tab.open(browser, { url });
  const game = await title(tab);
  await game.tap('//newGameBtn');
  await throughOpening(game);
  await closeAlerts(game);
  return { tab, game };
}

// Sleep: the night plays, the morning's alerts are closed, the next day
// shows (the morning saved the run).
export async function night(game, { mouse = false, shot = null } = {}) {
  const day = (await runState(game)).day;
  await game.tap('//actNextDay', { mouse });
  await game.waitFor('//nightInfo');
  await game.tab.until('the morning', async () => !(await game.find('//nightInfo')).node, { timeout: 60000 });
  if (shot) await game.tab.screenshot(shot);
  await game.tab.until('the next day', async () => {
    await closeAlerts(game);
    return (await runState(game)).day !== day;
  }, { timeout: 60000 });
}

const money = async (game) => (await game.waitFor('//gamePanel/moneyTxt')).text;

export function playCase({ width, height, mouse, prefix, shots }) {
  return async (context) => {
    const server = await context.serve();
    const browser = await context.browser();
    const tab = await Tab.open(browser, { width, height });
    const loaded = tab.goto(server.url);
    const game = new Game(tab);
    await loaded;
    if (shots.includes('logos')) {
      await tab.until('the logos', async () => (await game.hooksReady()) && (await game.dump()).text.includes('studioLogo'), {
        timeout: 60000,
      });
      await new Promise((resolve) => setTimeout(resolve, 1200));
      await tab.screenshot(context.screen(`${prefix}logos`));
    }
    await title(tab);
    await tab.screenshot(context.screen(`${prefix}title`));

    await game.tap('//newGameBtn', { mouse });
    await throughOpening(game, { mouse });
    await closeAlerts(game);
    if (shots.includes('game')) await tab.screenshot(context.screen(`${prefix}game`));
    const before = await money(game);
    await game.tap('//actDraw', { mouse });
    // What came shows: the tip, or the SSR's own notice.
    await tab.until('the draw shows', async () => {
      const dump = await game.dump();
      return findNodes(dump, '//tipsObj').length || findNodes(dump, '//tipsSSRObj').length;
    });
    await tab.until('the draw is paid', async () => (await money(game)) !== before);
    const afterDraw = await money(game);
    context.log(`money ${before} -> ${afterDraw} after a draw`);
    if (shots.includes('draw')) await tab.screenshot(context.screen(`${prefix}draw`));
    await game.tap('//actTrade', { mouse });
    await game.waitFor('//storeObj');
    await new Promise((resolve) => setTimeout(resolve, 800));
    if (shots.includes('market')) await tab.screenshot(context.screen(`${prefix}market`));
    await game.tap('//storeObj/frame/closeBtn', { mouse });
    await tab.until('the market closes', async () => !(await game.find('//storeObj')).node);
    // The night: the day ends, the morning saves the run (and the day's
    // fatesand makes the next start a returning player's).
    await night(game, { mouse, shot: shots.includes('morning') ? context.screen(`${prefix}morning`) : null });
    const run = await runState(game);

    // Reload: the same run, the same balance.
    await game.durable();
    await tab.reload();
    await title(tab);
    const fatesand = await balance(game, shots.includes('fate-gear') ? context.screen(`${prefix}fate-gear`) : null);
    if (fatesand === null) throw new Error('after a night the title offers no fate gear (no balance was kept)');
    await game.tap('//continueBtnObj', { mouse });
    await game.waitPanel('gamePanel');
    await closeAlerts(game);
    const reloaded = await runState(game);
    if (JSON.stringify(reloaded) !== JSON.stringify(run)) {
      throw new Error(`after a reload the run is ${JSON.stringify(reloaded)}, not ${JSON.stringify(run)}`);
    }
    context.log(`run after the reload: ${JSON.stringify(reloaded)}, fatesand ${fatesand}`);

    // Offline: the page starts from its offline copy, asking the server
    // nothing, and the balance is still there. The server stops too, as
    // the browser's own check for a new worker is not the page's traffic.
    await controlled(tab);
    await tab.offline(true);
    const asked = server.requests.length;
    await server.stop();
    await tab.reload();
    await title(tab);
    if (shots.includes('offline')) await tab.screenshot(context.screen(`${prefix}offline`));
    if (server.requests.length !== asked) {
      throw new Error(`offline, the page asked the server for ${server.requests.slice(asked).join(', ')}`);
    }
    const offlineBalance = await balance(game);
    if (offlineBalance !== fatesand) throw new Error(`offline the balance is ${offlineBalance}, not ${fatesand}`);
    await game.tap('//continueBtnObj', { mouse });
    await game.waitPanel('gamePanel');
    await closeAlerts(game);
    const offlineRun = await runState(game);
    if (JSON.stringify(offlineRun) !== JSON.stringify(run)) {
      throw new Error(`offline the run is ${JSON.stringify(offlineRun)}, not ${JSON.stringify(run)}`);
    }
    const errors = tab.console.filter((line) => /uncaught|moved aside|damaged/i.test(line));
    if (errors.length) throw new Error(`the console says:\n${errors.join('\n')}`);
  };
}

// What a player sees of the run on the game screen.
async function runState(game) {
  const dump = await game.dump();
  const text = (name) => dump.nodes.find((n) => n.path.includes('/gamePanel/') && n.path.endsWith(`/${name}`))?.text ?? null;
  return { money: text('moneyTxt'), day: text('daysTxt'), ssr: text('ssrCountTxt') };
}

// The fatesand balance as the fate gear screen shows it (null while the
// title offers no fate gear, as for a new player).
async function balance(game, shot = null) {
  const { node } = await game.find('//fateGearBtn');
  if (!node) return null;
  await game.tap('//fateGearBtn');
  const shown = await game.waitFor('//fateGear/balance/moneyTxt');
  if (shot) {
    await new Promise((resolve) => setTimeout(resolve, 800));
    await game.tab.screenshot(shot);
  }
  await game.tap('//fateGear/closeBtn').catch(() => {});
  return shown.text;
}
