// The third-party notices as a player gets them: served beside the page as
// text, kept by the offline copy, and holding the copyright file of every
// package whose code or data the page carries.

import { readFileSync } from 'node:fs';
import { join } from 'node:path';

const FILE = 'THIRD-PARTY-NOTICES.txt';

// The packages the web build compiles or copies in, as their parts name them.
const PACKAGES = [
  'libsdl2', 'libsdl2-image', 'libsdl2-ttf', 'freetype', 'libsodium', 'libogg', 'libvorbis',
  'emscripten', 'nlohmann-json3-dev', 'fonts-wqy-microhei',
];

export async function run(context) {
  const server = await context.serve();
  const response = await fetch(new URL(FILE, server.url));
  if (response.status !== 200) throw new Error(`${FILE} is answered with ${response.status}`);
  const type = response.headers.get('content-type') ?? '';
  if (!type.startsWith('text/plain')) throw new Error(`${FILE} is served as "${type}"`);
  const text = await response.text();
  // Each part opens with a rule, then "package version".
  const parts = new Set([...text.matchAll(/^={20,}\n(\S+) \S+\n/gm)].map((m) => m[1]));
  const missing = PACKAGES.filter((p) => !parts.has(p));
  if (missing.length) throw new Error(`${FILE} has no part for ${missing.join(', ')}`);
  // The licence texts themselves, not only the packages' names.
  for (const words of ['FreeType Project', 'Xiph.org Foundation', 'Frank Denis', 'Niels Lohmann']) {
    if (!text.includes(words)) throw new Error(`${FILE} does not name "${words}"`);
  }
  const worker = readFileSync(join(context.build, 'sw.js'), 'utf8');
  if (!worker.includes(`"${FILE}"`)) throw new Error(`the offline copy does not keep ${FILE}`);
  context.log(`${parts.size} packages, ${text.length} characters`);
}
