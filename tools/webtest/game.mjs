// The game inside a tab, seen through the page's test hooks: the scene's
// dump (names, texts, bounds in canvas units) and the canvas's place on the
// page. A test presses nodes by name where a finger would: the centre of
// the node's bounds, mapped to page pixels.

const hook = (name) => `Module.ccall(${JSON.stringify(name)}, ${name === 'castaway_web_saves_pending' ? "'number'" : "'string'"}, [], [])`;

// One dump line: indent, name (which may hold spaces), the widgets in
// brackets, the text in quotes, then " @x,y,w,h".
const BOUNDS = / @(-?[\d.]+),(-?[\d.]+),(-?[\d.]+),(-?[\d.]+)$/;

function parseLine(line) {
  const bounds = BOUNDS.exec(line);
  if (!bounds) return null;
  const body = line.slice(0, bounds.index);
  const depth = body.length - body.trimStart().length;
  let head = body.trimStart();
  let text = '';
  const quote = head.indexOf(' "');
  if (quote >= 0 && head.endsWith('"')) {
    text = head.slice(quote + 2, -1);
    head = head.slice(0, quote);
  }
  const bracket = head.indexOf(' [');
  const name = bracket >= 0 ? head.slice(0, bracket) : head;
  const widgets = bracket >= 0 ? head.slice(bracket + 1) : '';
  const [x, y, w, h] = bounds.slice(1).map(Number);
  return { depth: depth / 2, name, widgets, text, x, y, w, h, line };
}

export function parseDump(text) {
  const lines = text.split('\n');
  const panel = (lines[0] ?? '').replace(/^panel /, '').trim();
  const nodes = [];
  const stack = [];
  for (const line of lines.slice(1)) {
    const node = parseLine(line);
    if (!node) continue;
    stack.length = node.depth;
    stack.push(node.name);
    node.path = stack.join('/');
    nodes.push(node);
  }
  return { panel, nodes, text };
}

// PATH as the scripts write it: "a/b" from the root, "//a/b" anywhere.
export function findNodes(dump, path) {
  const anywhere = path.startsWith('//');
  const want = path.replace(/^\/+/, '');
  return dump.nodes.filter((node) =>
    anywhere ? node.path === want || node.path.endsWith(`/${want}`) : node.path === want || node.path === `canvas/${want}`,
  );
}

export class Game {
  constructor(tab) {
    this.tab = tab;
  }

  async hooksReady() {
    return this.tab.eval(`typeof Module === 'object' && typeof Module.ccall === 'function' && !!Module.calledRun`);
  }

  async dump() {
    return parseDump(await this.tab.eval(hook('castaway_web_dump')));
  }

  async savesPending() {
    return this.tab.eval(hook('castaway_web_saves_pending'));
  }

  async canvasRect() {
    const [x, y, w, h] = (await this.tab.eval(hook('castaway_web_canvas_rect'))).split(',').map(Number);
    return { x, y, w, h };
  }

  // The page point of a node's centre: the canvas (450 × 800 units, or the
  // size its dump line says, origin at the centre, y up) fitted into the
  // canvas element as the engine fits it.
  async pagePoint(node, dump) {
    const rect = await this.canvasRect();
    const canvas = dump.nodes.find((n) => n.path === 'canvas') ?? { w: 450, h: 800 };
    const scale = Math.min(rect.w / canvas.w, rect.h / canvas.h);
    return { x: rect.x + rect.w / 2 + node.x * scale, y: rect.y + rect.h / 2 - node.y * scale };
  }

  async find(path) {
    const dump = await this.dump();
    const found = findNodes(dump, path);
    return { dump, node: found[0] ?? null, count: found.length };
  }

  // Waits until the node is shown (and its text holds `text`, if given).
  async waitFor(path, { text, timeout = 30000 } = {}) {
    return this.tab.until(`${path}${text ? ` "${text}"` : ''}`, async () => {
      const { node } = await this.find(path);
      return node && (!text || node.text.includes(text)) ? node : null;
    }, { timeout });
  }

  async waitPanel(name, { timeout = 30000 } = {}) {
    return this.tab.until(`panel ${name}`, async () => (await this.dump()).panel === name, { timeout });
  }

  // A finger taps the node's centre (a mouse click with { mouse: true }).
  async tap(path, { mouse = false, timeout = 30000 } = {}) {
    const node = await this.waitFor(path, { timeout });
    const dump = await this.dump();
    const point = await this.pagePoint(node, dump);
    if (mouse) await this.tab.click(point.x, point.y);
    else await this.tab.touch(point.x, point.y);
    return node;
  }

  // Waits until every storage sync the game started has completed.
  async durable({ timeout = 30000 } = {}) {
    await this.tab.until('saves durable', async () => (await this.savesPending()) === 0, { timeout, every: 20 });
  }
}
