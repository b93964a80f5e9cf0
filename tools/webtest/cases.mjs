// The cases of make web-test, in the order they run.

import * as offlineCopy from './offline_copy.mjs';

export const CASES = [
  { name: 'offline-copy', needsBuild: false, run: offlineCopy.run },
];
