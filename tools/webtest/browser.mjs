// The system Chromium, headless, driven through its DevTools protocol over
// one WebSocket (Node's own client: node --experimental-websocket). Each
// page is a target attached in flat mode, so one socket carries them all.

import { spawn } from 'node:child_process';
import { accessSync, constants, existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';

// CHROMIUM=PATH, or the first of the usual names on PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const path = join(dir, name);
      try {
        accessSync(path, constants.X_OK);
        return path;
      } catch {
        // not here
      }
    }
  }
  return null;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export class Browser {
  static async launch({ chromium = findChromium(), log = () => {}, extraArgs = [] } = {}) {
    if (!chromium) throw new Error('no Chromium found: install it (apt-get install chromium) or set CHROMIUM=PATH');
    const profile = mkdtempSync(join(tmpdir(), 'castaway-webtest-'));
    const args = [
      '--headless',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--no-default-browser-check',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--disable-features=Translate,MediaRouter',
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--mute-audio',
      `--user-data-dir=${profile}`,
      '--remote-debugging-port=0',
    ];
    args.push(...extraArgs);
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    args.push('about:blank');
    const child = spawn(chromium, args, { stdio: ['ignore', 'ignore', 'pipe'] });
    let stderr = '';
    child.stderr.on('data', (chunk) => {
      stderr = (stderr + chunk).slice(-4000);
    });
    const portFile = join(profile, 'DevToolsActivePort');
    for (let i = 0; !existsSync(portFile) || readFileSync(portFile, 'utf8').split('\n').length < 2; i++) {
      if (child.exitCode !== null || i > 300) {
        child.kill('SIGKILL');
        rmSync(profile, { recursive: true, force: true });
        throw new Error(`Chromium did not start (${chromium}):\n${stderr}`);
      }
      await sleep(50);
    }
    const [port, path] = readFileSync(portFile, 'utf8').trim().split('\n');
    const browser = new Browser(child, profile, log);
    await browser.connect(`ws://127.0.0.1:${port}${path}`);
    await browser.send('Target.setDiscoverTargets', { discover: true }); // targetDestroyed events
    return browser;
  }

  constructor(child, profile, log) {
    this.child = child;
    this.profile = profile;
    this.log = log;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = new Set();
  }

  connect(url) {
    return new Promise((resolve, reject) => {
      this.socket = new WebSocket(url);
      this.socket.onopen = () => resolve();
      this.socket.onerror = (event) => reject(new Error(`DevTools socket: ${event.message ?? 'error'}`));
      this.socket.onclose = () => {
        for (const { reject: fail, method } of this.pending.values()) fail(new Error(`${method}: browser closed`));
        this.pending.clear();
      };
      this.socket.onmessage = (event) => this.receive(JSON.parse(event.data));
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const call = this.pending.get(message.id);
      if (!call) return;
      this.pending.delete(message.id);
      if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
      else call.resolve(message.result);
      return;
    }
    for (const listener of [...this.listeners]) listener(message);
  }

  // One protocol call, on the browser or (with sessionId) on one page.
  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.socket.send(JSON.stringify(message));
    });
  }

  // Calls listener(message) for every event; returns the way to stop.
  listen(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  // The next event of that method (and session) that predicate accepts.
  waitEvent(method, { sessionId, predicate = () => true, timeout = 30000 } = {}) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        stop();
        reject(new Error(`no ${method} within ${timeout / 1000} s`));
      }, timeout);
      const stop = this.listen((message) => {
        if (message.method !== method) return;
        if (sessionId && message.sessionId !== sessionId) return;
        if (!predicate(message.params)) return;
        clearTimeout(timer);
        stop();
        resolve(message.params);
      });
    });
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), sleep(3000)]);
    } catch {
      // already gone
    }
    for (let i = 0; i < 60 && this.child.exitCode === null; i++) await sleep(50);
    if (this.child.exitCode === null) this.child.kill('SIGKILL');
    this.socket?.close();
    rmSync(this.profile, { recursive: true, force: true });
  }
}
