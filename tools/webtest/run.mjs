// make web-test: plays the web build in the system Chromium, headless, at
// phone sizes, and checks what a player would see and keep.
//
//   node --experimental-websocket tools/webtest/run.mjs [--build build/web]
//        [--scripts-build build/web-scripts] [--screens docs/screens]
//        [--icongen PATH] [--seed N] [CASE...]
//
// Every case gets a fresh browser profile and its own server. With CASE
// names only those run. The last line counts what passed and failed.

import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import { Browser, findChromium } from './browser.mjs';
import { CASES } from './cases.mjs';
import { StaticServer } from './server.mjs';

function parseArgs(argv) {
  const options = { build: 'build/web', 'scripts-build': 'build/web-scripts', screens: 'docs/screens', seed: '1', names: [] };
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    if (arg.startsWith('--')) {
      if (argv[i + 1] === undefined) throw new Error(`${arg} needs a value`);
      options[arg.slice(2)] = argv[++i];
    } else {
      options.names.push(arg);
    }
  }
  return options;
}

async function main() {
  const options = parseArgs(process.argv.slice(2));
  const chromium = findChromium();
  if (!chromium) throw new Error('no Chromium found: install it (apt-get install chromium) or set CHROMIUM=PATH');
  if (typeof WebSocket === 'undefined') throw new Error('run with node --experimental-websocket (Node 20) or Node 22+');
  const unknown = options.names.filter((name) => !CASES.some((c) => c.name === name));
  if (unknown.length) throw new Error(`no such case: ${unknown.join(', ')} (cases: ${CASES.map((c) => c.name).join(', ')})`);
  const chosen = options.names.length
    ? CASES.filter((c) => options.names.includes(c.name))
    : CASES.filter((c) => !c.onlyByName);
  const build = resolve(options.build);
  if (chosen.some((c) => c.needsBuild !== false) && !existsSync(join(build, 'index.html'))) {
    throw new Error(`${build}/index.html is missing: make web first`);
  }
  mkdirSync(options.screens, { recursive: true });

  let passed = 0;
  let failed = 0;
  for (const testCase of chosen) {
    const started = Date.now();
    const work = mkdtempSync(join(tmpdir(), `castaway-webtest-${testCase.name}-`));
    const servers = [];
    const browsers = [];
    const context = {
      build,
      scriptsBuild: resolve(options['scripts-build']),
      work,
      seed: Number(options.seed),
      icongen: options.icongen,
      icons: options.icons,
      screen: (name) => join(options.screens, `web-${name}.png`),
      log: (line) => process.stdout.write(`  ${testCase.name}: ${line}\n`),
      async serve(root = build) {
        const server = await new StaticServer(root).start();
        servers.push(server);
        return server;
      },
      async browser({ extraArgs = [] } = {}) {
        const browser = await Browser.launch({ chromium, extraArgs });
        browsers.push(browser);
        return browser;
      },
    };
    try {
      await testCase.run(context);
      passed++;
      process.stdout.write(`ok ${testCase.name} (${((Date.now() - started) / 1000).toFixed(1)} s)\n`);
    } catch (error) {
      failed++;
      process.stdout.write(`FAILED ${testCase.name}: ${error.stack ?? error}\n`);
    } finally {
      for (const browser of browsers) await browser.close();
      for (const server of servers) await server.stop();
      rmSync(work, { recursive: true, force: true });
    }
  }
  process.stdout.write(`web-test: ${passed} passed, ${failed} failed\n`);
  process.exitCode = failed ? 1 : 0;
}

main().catch((error) => {
  process.stderr.write(`web-test: ${error.message}\n`);
  process.exitCode = 2;
});
