// One browser tab, emulating a phone: its size in CSS pixels, a phone's
// pixel density, touch on. What the page prints to its console is kept, so
// a test can look for the game's log lines.

import { writeFileSync } from 'node:fs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export class Tab {
  static async open(browser, { width = 390, height = 844, scale = 3, touch = true, url = 'about:blank' } = {}) {
    const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
    const tab = new Tab(browser, targetId, sessionId);
    tab.scale = scale;
    await tab.send('Inspector.enable');
    await tab.send('Page.enable');
    await tab.send('Runtime.enable');
    await tab.send('Network.enable');
    await tab.send('Emulation.setDeviceMetricsOverride', {
      width,
      height,
      deviceScaleFactor: scale,
      mobile: true,
      screenOrientation: { type: 'portraitPrimary', angle: 0 },
    });
    if (touch) await tab.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    if (url !== 'about:blank') await tab.goto(url);
    return tab;
  }

  constructor(browser, targetId, sessionId) {
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.console = [];
    this.crashed = false;
    this.stopListening = browser.listen((message) => {
      if (message.sessionId !== sessionId) return;
      if (message.method === 'Runtime.consoleAPICalled') {
        this.console.push(message.params.args.map((arg) => arg.value ?? arg.description ?? '').join(' '));
      } else if (message.method === 'Runtime.exceptionThrown') {
        const details = message.params.exceptionDetails;
        this.console.push(`uncaught: ${details.exception?.description ?? details.text}`);
      } else if (message.method === 'Inspector.targetCrashed') {
        this.crashed = true;
      }
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  waitEvent(method, options = {}) {
    return this.browser.waitEvent(method, { ...options, sessionId: this.sessionId });
  }

  async goto(url) {
    const loaded = this.waitEvent('Page.loadEventFired', { timeout: 60000 });
    const { errorText } = await this.send('Page.navigate', { url });
    if (errorText) throw new Error(`${url}: ${errorText}`);
    await loaded;
  }

  async reload() {
    const loaded = this.waitEvent('Page.loadEventFired', { timeout: 60000 });
    await this.send('Page.reload', { ignoreCache: false });
    await loaded;
  }

  // The value of a JavaScript expression in the page (promises awaited).
  async eval(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', {
      expression,
      awaitPromise: true,
      returnByValue: true,
    });
    if (exceptionDetails) {
      throw new Error(`${expression.slice(0, 80)}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    }
    return result.value;
  }

  // Polls fn until it returns something truthy; fails naming what.
  async until(what, fn, { timeout = 30000, every = 100 } = {}) {
    const end = Date.now() + timeout;
    let last;
    for (;;) {
      try {
        const value = await fn();
        if (value) return value;
      } catch (error) {
        last = error;
      }
      if (Date.now() > end) throw new Error(`${what}: not within ${timeout / 1000} s${last ? ` (${last.message})` : ''}`);
      await sleep(every);
    }
  }

  // A finger's tap at page coordinates (CSS pixels).
  async touch(x, y, { holdMs = 60 } = {}) {
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
    await sleep(holdMs);
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // A finger pressed at one point, moved to another and lifted.
  async drag(x0, y0, x1, y1, { steps = 8, stepMs = 16 } = {}) {
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: x0, y: y0, id: 1 }] });
    for (let i = 1; i <= steps; i++) {
      const x = x0 + ((x1 - x0) * i) / steps;
      const y = y0 + ((y1 - y0) * i) / steps;
      await sleep(stepMs);
      await this.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y, id: 1 }] });
    }
    await sleep(120);
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // A mouse click at page coordinates.
  async click(x, y) {
    const at = { x, y, button: 'left', clickCount: 1 };
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
    await this.send('Input.dispatchMouseEvent', { type: 'mousePressed', ...at });
    await sleep(40);
    await this.send('Input.dispatchMouseEvent', { type: 'mouseReleased', ...at });
  }

  // The page hidden or shown as when the phone shows another app or tab:
  // its visibility as the page reads it, and the event. (A headless tab
  // stays visible on its own.)
  async setHidden(hidden) {
    await this.eval(hidden
      ? `Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
         Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
         document.dispatchEvent(new Event('visibilitychange'))`
      : `delete document.hidden; delete document.visibilityState; document.dispatchEvent(new Event('visibilitychange'))`);
  }

  async offline(on) {
    await this.send('Network.emulateNetworkConditions', {
      offline: on,
      latency: 0,
      downloadThroughput: -1,
      uploadThroughput: -1,
    });
  }

  // The page as the phone shows it, saved at 540 pixels across (the width
  // of the desktop's pictures in docs/screens), not at the phone's density.
  async screenshot(file) {
    const { width, height } = await this.eval('({ width: innerWidth, height: innerHeight })');
    const { data } = await this.send('Page.captureScreenshot', {
      format: 'png',
      clip: { x: 0, y: 0, width, height, scale: 540 / width / this.scale },
    });
    writeFileSync(file, Buffer.from(data, 'base64'));
  }

  // Ends the tab the way a player swiping it away would.
  async close() {
    this.stopListening();
    try {
      await this.browser.send('Target.closeTarget', { targetId: this.targetId });
    } catch {
      // already gone
    }
  }

  // Ends the tab's renderer at once, with no unload handler run: a phone
  // killing the page.
  async crash() {
    this.stopListening();
    const closed = this.browser.waitEvent('Target.targetDestroyed', {
      predicate: (params) => params.targetId === this.targetId,
      timeout: 10000,
    });
    try {
      this.send('Page.crash').catch(() => {});
      await this.browser.waitEvent('Inspector.targetCrashed', { sessionId: this.sessionId, timeout: 5000 }).catch(() => {});
    } finally {
      await this.browser.send('Target.closeTarget', { targetId: this.targetId }).catch(() => {});
      await closed.catch(() => {});
    }
  }
}
