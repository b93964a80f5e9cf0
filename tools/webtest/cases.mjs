// The cases of make web-test, in the order they run. CASTAWAY_LONG_TESTS=1
// kills the page many more times.

import { killCase } from './kill.mjs';
import * as figures from './figures.mjs';
import * as notices from './notices.mjs';
import * as offlineCopy from './offline_copy.mjs';
import { playCase } from './play.mjs';
import * as secondTab from './second_tab.mjs';
import * as sound from './sound.mjs';
import * as wholeGame from './whole_game.mjs';

const long = process.env.CASTAWAY_LONG_TESTS === '1';

export const CASES = [
  { name: 'offline-copy', needsBuild: false, run: offlineCopy.run },
  { name: 'notices', run: notices.run },
  {
    name: 'play-390x844',
    run: playCase({ width: 390, height: 844, mouse: false, prefix: '', shots: ['logos', 'game', 'draw', 'market', 'morning', 'fate-gear', 'offline'] }),
  },
  // The small phone, pressed with a mouse as a desktop browser would.
  { name: 'play-360x640', run: playCase({ width: 360, height: 640, mouse: true, prefix: '360-', shots: ['game'] }) },
  { name: 'sound', run: sound.run },
  { name: 'kill', run: killCase({ rounds: long ? 100 : 10 }) },
  { name: 'second-tab', run: secondTab.run },
  { name: 'whole-game', run: wholeGame.run },
  // Measures, checks nothing: make web-figures.
  { name: 'figures', onlyByName: true, run: figures.run },
];
