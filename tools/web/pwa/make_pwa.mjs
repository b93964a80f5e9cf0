// Makes the web build installable and playable offline: the last step of
// `make web`, run on the finished build folder.
//
//   node tools/web/pwa/make_pwa.mjs --out build/web --icongen PATH [--icons assets/icon]
//
// It renders the icons, writes the web app manifest and the page's service
// worker registration, links both from index.html, and then writes sw.js with
// the list of every file of the build and its SHA-256. The cache's name is a
// hash of that list, so any changed file makes a new cache, and a rerun on an
// unchanged build writes the same sw.js (the browser then sees no update).

import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join, relative, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));

// The colours of the first frame (the logos on "night" of docs/art.md), so
// the splash, the status bar and the page's own background are one.
const NIGHT = '#0E1621';

// Icons listed by the manifest: [file, svg, size, purpose]. The maskable
// art keeps its picture inside the safe zone a launcher may crop to.
const ICONS = [
  ['icons/icon-192.png', 'castaway.svg', 192, 'any'],
  ['icons/icon-512.png', 'castaway.svg', 512, 'any'],
  ['icons/icon-maskable-192.png', 'castaway-maskable.svg', 192, 'maskable'],
  ['icons/icon-maskable-512.png', 'castaway-maskable.svg', 512, 'maskable'],
];

// What the page's head gets, once, before its own scripts run.
const HEAD_MARK = '<!-- castaway: installable app -->';
function headTags(html) {
  return [
    HEAD_MARK,
    '<link rel="manifest" href="manifest.webmanifest">',
    // The page's own theme colour, when it has one, stays the only one.
    /<meta\s+name="theme-color"/i.test(html) ? null : `<meta name="theme-color" content="${NIGHT}">`,
    '<link rel="icon" type="image/png" sizes="192x192" href="icons/icon-192.png">',
    '<link rel="apple-touch-icon" href="icons/icon-192.png">',
    '<script src="pwa.js" defer></script>',
  ]
    .filter((tag) => tag !== null)
    .join('\n');
}

// Files that are not part of what a player downloads.
const SKIP = new Set(['sw.js']);

function fail(message) {
  process.stderr.write(`make_pwa: ${message}\n`);
  process.exit(1);
}

function parseArgs(argv) {
  const options = { icons: join(here, '..', '..', '..', 'assets', 'icon') };
  for (let i = 0; i < argv.length; i += 2) {
    const key = argv[i];
    const value = argv[i + 1];
    if (!key?.startsWith('--') || value === undefined) fail(`bad arguments: ${argv.join(' ')}`);
    options[key.slice(2)] = value;
  }
  if (!options.out) fail('--out BUILD_DIR is needed');
  if (!options.icongen) fail('--icongen PATH is needed (the castaway-icongen tool)');
  return options;
}

function renderIcons(out, iconsDir, icongen) {
  mkdirSync(join(out, 'icons'), { recursive: true });
  for (const [file, svg, size] of ICONS) {
    const source = join(iconsDir, svg);
    if (!existsSync(source)) fail(`the icon art ${source} is missing`);
    execFileSync(icongen, [source, String(size), join(out, file)], { stdio: 'inherit' });
  }
}

function manifest() {
  return {
    name: 'Castaway',
    short_name: 'Castaway',
    description: 'A survival card game: draw, trade and hold out on the island.',
    start_url: './',
    scope: './',
    id: './',
    display: 'standalone',
    orientation: 'portrait',
    theme_color: NIGHT,
    background_color: NIGHT,
    icons: ICONS.map(([src, , size, purpose]) => ({ src, sizes: `${size}x${size}`, type: 'image/png', purpose })),
  };
}

function linkFromPage(out) {
  const page = join(out, 'index.html');
  if (!existsSync(page)) fail(`${page} is missing: run this after the page is built`);
  const html = readFileSync(page, 'utf8');
  if (html.includes(HEAD_MARK)) return;
  const head = html.search(/<\/head>/i);
  if (head < 0) fail(`${page} has no </head> to put the manifest link in`);
  writeFileSync(page, `${html.slice(0, head)}${headTags(html)}\n${html.slice(head)}`);
}

function listFiles(dir, root = dir) {
  const files = [];
  for (const name of readdirSync(dir).sort()) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) files.push(...listFiles(path, root));
    else files.push(relative(root, path).split(sep).join('/'));
  }
  return files;
}

function sha256(data) {
  return createHash('sha256').update(data).digest('hex');
}

function writeWorker(out) {
  const files = listFiles(out)
    .filter((file) => !SKIP.has(file))
    .map((file) => [file, sha256(readFileSync(join(out, file)))]);
  const version = sha256(files.map(([file, hash]) => `${file} ${hash}\n`).join('')).slice(0, 16);
  const list = files.map((entry) => `    ${JSON.stringify(entry)}`).join(',\n');
  const build = `{\n  version: ${JSON.stringify(version)},\n  files: [\n${list},\n  ],\n}`;
  const body = readFileSync(join(here, 'sw.js'), 'utf8');
  writeFileSync(join(out, 'sw.js'), `// Generated by tools/web/pwa/make_pwa.mjs for this build.\nconst BUILD = ${build};\n\n${body}`);
  return { version, count: files.length };
}

const options = parseArgs(process.argv.slice(2));
if (!existsSync(options.out)) fail(`${options.out} does not exist`);
renderIcons(options.out, options.icons, options.icongen);
writeFileSync(join(options.out, 'manifest.webmanifest'), `${JSON.stringify(manifest(), null, 2)}\n`);
copyFileSync(join(here, 'register.js'), join(options.out, 'pwa.js'));
linkFromPage(options.out);
const { version, count } = writeWorker(options.out);
process.stdout.write(`make_pwa: ${count} files cached as castaway-${version}\n`);
