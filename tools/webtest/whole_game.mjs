// The whole game in the page: the desktop's end-to-end scripts
// (tests/scripts, with the flags tests/CMakeLists.txt gives each) played
// inside a phone-sized tab of the scripts build (make web-scripts,
// ?script=NAME), on virtual time, each on a fresh data directory: the
// title, every mode, the market, the nights, the game over, the ending,
// the records, the settings and the achievements. The game's random source
// is seeded by the run's seed. The fate gear screen is the play case's.

import { existsSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { Tab } from './tab.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

// The scripts of the desktop's suite, by file: the flags of each.
export function desktopScripts(cmakeText) {
  const scripts = new Map();
  for (const m of cmakeText.matchAll(/^castaway_script_test\(\S+ (\S+)\.txt(?: ARGS ([^)]*))?\)/gm)) {
    scripts.set(m[1], (m[2] ?? '').trim());
  }
  return scripts;
}

// What runs in the page: a script and, for the modes no script of its own
// starts, the new-run script under that mode. `shot` names a screenshot
// of where the script ends.
const CHOSEN = [
  { script: 'panels' },
  { script: 'opening_taps', shot: 'opening' },
  { script: 'new_run' },
  { script: 'new_run', args: '--new-run survive', shot: 'survive' },
  { script: 'new_run', args: '--new-run combo100', shot: 'combo100' },
  { script: 'game_draw' },
  { script: 'game_eat_drink' },
  { script: 'game_market', shot: 'market-trade' },
  { script: 'game_over', shot: 'title-after-game-over' },
  { script: 'achievements' },
  { script: 'records', shot: 'records' },
  { script: 'night_hard_deadline', shot: 'hard-deadline' },
  // Twenty nights: the long run only (CASTAWAY_LONG_TESTS=1).
  { script: 'night_trade_result', shot: 'trade-result', long: true },
  { script: 'night_victory', shot: 'ending' },
  { script: 'slide_away_taps' },
  { script: 'title/settings_japanese', args: '', shot: 'settings-ja' },
];

async function play(context, browser, server, flags, { script, args, shot }) {
  const given = args ?? flags.get(script);
  if (given === undefined) return `tests/CMakeLists.txt plays no ${script}.txt`;
  // Seeded, so a run in the page replays (WEB_SEED picks another).
  const query = new URLSearchParams({ script, args: `${given} --seed ${context.seed}`.trim() });
  const started = Date.now();
  const tab = await Tab.open(browser, { width: 390, height: 844 });
  await tab.goto(`${server.url}index.html?${query}`);
  let result;
  try {
    result = await tab.until(`script ${script}`, () => tab.eval('window.castawayScript && window.castawayScript.done ? window.castawayScript : null'), {
      timeout: 180000,
      every: 200,
    });
  } catch (error) {
    result = { passed: false, errors: [error.message] };
  }
  const seconds = ((Date.now() - started) / 1000).toFixed(1);
  let failure = null;
  if (result.passed) {
    context.log(`${script} ${given} passed (${seconds} s)`);
    if (shot) await tab.screenshot(context.screen(shot));
  } else {
    failure = `${script} ${given}:\n    ${[...result.errors, ...tab.console.slice(-5)].join('\n    ')}`;
  }
  await tab.close();
  return failure;
}

export async function run(context) {
  const build = context.scriptsBuild;
  if (!existsSync(join(build, 'index.html'))) throw new Error(`${build}/index.html is missing: make web-scripts first`);
  const flags = desktopScripts(readFileSync(join(root, 'tests', 'CMakeLists.txt'), 'utf8'));
  const server = await context.serve(build);
  const browser = await context.browser();
  const failures = [];
  const long = process.env.CASTAWAY_LONG_TESTS === '1';
  const queue = CHOSEN.filter((entry) => long || !entry.long);
  // Two tabs at a time: a script is bound by the page's own CPU.
  const worker = async () => {
    for (let entry = queue.shift(); entry; entry = queue.shift()) {
      const failure = await play(context, browser, server, flags, entry);
      if (failure) failures.push(failure);
    }
  };
  await Promise.all([worker(), worker()]);
  if (failures.length) throw new Error(`${failures.length} scripts failed in the page:\n${failures.join('\n')}`);
}
