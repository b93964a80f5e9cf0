// Sound in the page: silent until the player's first touch, then the title
// music is heard, coming in with its fade-in from silence, and a button's
// effect plays a clip of its own that is not silence; a hidden page is
// silent. Where the browser lets the page sound at once, the fade-in is
// heard as it plays and the first touch does not play it again.
//
// The page's Web Audio is watched from before its scripts run: what reaches
// each audio context's output goes through an analyser, every clip started
// is noted (its voice, whether it holds any sound), and every change of a
// voice's volume is noted with the time.

import { title } from './play.mjs';
import { Tab } from './tab.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Runs in the page before anything else.
const WATCH = `(() => {
  const seen = { contexts: [], analysers: [], voices: [], starts: [], volumes: [], levels: [] };
  window.castawaySound = seen;
  const voiceOf = (node) => {
    let i = seen.voices.indexOf(node);
    if (i < 0) { seen.voices.push(node); i = seen.voices.length - 1; }
    return i;
  };
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      const context = target.context;
      let analyser = seen.analysers.find((a) => a.context === context);
      if (!analyser) {
        seen.contexts.push(context);
        analyser = context.createAnalyser();
        analyser.fftSize = 2048;
        connect.call(analyser, target);
        seen.analysers.push(analyser);
      }
      return connect.call(this, analyser, ...rest);
    }
    if (this instanceof AudioBufferSourceNode) this.castawayVoice = voiceOf(target);
    return connect.call(this, target, ...rest);
  };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    const buffer = this.buffer;
    let peak = 0;
    if (buffer) {
      for (let c = 0; c < buffer.numberOfChannels; c++) {
        const data = buffer.getChannelData(c);
        for (let i = 0; i < data.length; i += 3) peak = Math.max(peak, Math.abs(data[i]));
      }
    }
    seen.starts.push({ at: performance.now(), state: this.context.state, voice: this.castawayVoice ?? -1,
      seconds: buffer ? buffer.duration : 0, peak });
    return start.apply(this, args);
  };
  const createGain = BaseAudioContext.prototype.createGain;
  BaseAudioContext.prototype.createGain = function (...args) {
    const node = createGain.apply(this, args);
    node.gain.castawayNode = node;
    return node;
  };
  const value = Object.getOwnPropertyDescriptor(AudioParam.prototype, 'value');
  Object.defineProperty(AudioParam.prototype, 'value', {
    configurable: true,
    get: value.get,
    set(v) {
      if (this.castawayNode) {
        seen.volumes.push({ at: performance.now(), voice: voiceOf(this.castawayNode), value: v,
          state: this.castawayNode.context.state });
      }
      value.set.call(this, v);
    },
  });
  const samples = new Float32Array(2048);
  setInterval(() => {
    let rms = 0;
    let state = 'none';
    for (const analyser of seen.analysers) {
      analyser.getFloatTimeDomainData(samples);
      let sum = 0;
      for (const s of samples) sum += s * s;
      rms = Math.max(rms, Math.sqrt(sum / samples.length));
      state = analyser.context.state;
    }
    seen.levels.push({ at: performance.now(), rms, state });
  }, 50);
})();`;

const report = `(() => {
  const s = window.castawaySound;
  return { starts: s.starts, volumes: s.volumes, levels: s.levels, states: s.contexts.map((c) => c.state) };
})()`;

const loudest = (levels) => Math.max(0, ...levels.map((l) => l.rms));

export async function run(context) {
  const server = await context.serve();
  const browser = await context.browser();
  const tab = await Tab.open(browser, { width: 390, height: 844 });
  await tab.send('Page.addScriptToEvaluateOnNewDocument', { source: WATCH });
  await tab.goto(server.url);
  const game = await title(tab);
  await sleep(1000);

  // Before any gesture: the title music has begun, unheard.
  const before = await tab.eval(report);
  if (!before.states.length) throw new Error('the page made no audio context');
  if (before.states.some((state) => state !== 'suspended')) throw new Error(`before a touch the audio is ${before.states}`);
  if (!before.starts.length) throw new Error('the title started no music');
  if (loudest(before.levels) > 0) throw new Error('the page sounded before the first touch');
  const music = before.starts[0].voice;

  // A touch on the title's empty sea (a gesture, no button): the music is
  // heard, coming in from silence with its fade-in.
  const rect = await game.canvasRect();
  await tab.touch(rect.x + rect.w * 0.5, rect.y + rect.h * 0.12);
  await tab.until('the sound starts', async () => (await tab.eval(report)).states.every((state) => state === 'running'), { timeout: 10000 });
  await sleep(2000);
  const after = await tab.eval(report);
  const volumes = after.volumes.filter((v) => v.voice === music);
  const unheard = volumes.filter((v) => v.state !== 'running');
  const heard = volumes.filter((v) => v.state === 'running');
  const level = volumes[volumes.length - 1]?.value ?? 0;
  const atStart = unheard[unheard.length - 1]?.value ?? level;
  context.log(`the music's volume ${atStart.toFixed(2)} when the sound came on, then ${heard.length} steps up to ${level.toFixed(2)}`);
  if (!(level > 0.1)) throw new Error(`the music's volume is ${level} after the fade`);
  if (atStart > level * 0.05) {
    throw new Error(`the music was at ${atStart.toFixed(2)} of ${level.toFixed(2)} when the sound came on: its fade-in was not heard`);
  }
  const full = heard.find((v) => v.value >= level * 0.95);
  const rising = heard.filter((v) => v.value > level * 0.05 && v.value < level * 0.95);
  if (!full || rising.length < 3 || full.at - rising[0].at < 250) {
    throw new Error(`the music did not fade in after the sound came on: ${heard.map((v) => v.value.toFixed(2)).join(' ')}`);
  }
  const sounding = after.levels.filter((l) => l.state === 'running');
  if (!(loudest(sounding) > 0.005)) throw new Error(`nothing is heard after the touch (loudest ${loudest(sounding)})`);
  if (!after.starts.some((s) => s.voice === music && s.peak > 0.01)) throw new Error('the music plays only silence');

  // A button: its click is a clip of its own, on another voice, and sound.
  const clips = after.starts.length;
  await game.tap('//newGameBtn');
  await tab.until('the button clicks', async () => (await tab.eval(report)).starts.slice(clips).some((s) => s.voice !== music), { timeout: 10000 });
  const clicked = (await tab.eval(report)).starts.slice(clips).filter((s) => s.voice !== music);
  if (!clicked.some((s) => s.peak > 0.01)) throw new Error(`the button's click plays only silence (peaks ${clicked.map((s) => s.peak)})`);
  context.log(`loudest output ${loudest(sounding).toFixed(3)}; the click's clip ${clicked[0].seconds.toFixed(2)} s, peak ${clicked[0].peak.toFixed(2)}`);

  const silent = tab.console.filter((line) => /plays as silence|audio:.*(cannot|refused|failed)/i.test(line));
  if (silent.length) throw new Error(`the console says:\n${silent.join('\n')}`);

  // Hidden, the page's audio is suspended; shown again, it sounds again.
  await tab.setHidden(true);
  await tab.until('the hidden page is silent', async () => (await tab.eval(report)).states.every((state) => state === 'suspended'), { timeout: 5000 });
  await tab.setHidden(false);
  await tab.until('the shown page sounds again', async () => (await tab.eval(report)).states.every((state) => state === 'running'), { timeout: 5000 });
  await tab.close();

  // A browser that lets this site sound at once: the fade-in was heard as
  // it played, and the first touch must not play it again.
  const allowing = await context.browser({ extraArgs: ['--autoplay-policy=no-user-gesture-required'] });
  const open = await Tab.open(allowing, { width: 390, height: 844 });
  await open.send('Page.addScriptToEvaluateOnNewDocument', { source: WATCH });
  await open.goto(server.url);
  const played = await title(open);
  await sleep(1000);
  const atOnce = await open.eval(report);
  if (atOnce.states.some((state) => state !== 'running')) throw new Error(`with sound allowed the audio is ${atOnce.states}`);
  const tune = atOnce.starts[0]?.voice;
  const touchedAt = await open.eval('performance.now()');
  const area = await played.canvasRect();
  await open.touch(area.x + area.w * 0.5, area.y + area.h * 0.12);
  await sleep(1500);
  const later = (await open.eval(report)).volumes.filter((v) => v.voice === tune && v.at > touchedAt);
  const tuneLevel = atOnce.volumes.filter((v) => v.voice === tune).at(-1)?.value ?? 0;
  if (later.some((v) => v.value < tuneLevel * 0.5)) {
    throw new Error(`with sound allowed the first touch played the fade-in again: ${later.map((v) => v.value.toFixed(2)).join(' ')}`);
  }
  await open.close();
}
