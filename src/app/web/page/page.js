// The page around the game's module (castaway.js, castaway.wasm, castaway.data):
// it makes sure only one tab plays, brings the saves in from the browser's
// persistent storage before the game starts and copies them back after each
// save, runs the game's loop only while something needs it, lets the
// sound play after the first touch, and maps the phone's back gesture and
// the page's visibility onto the game.
//
// URL parameters, for tests: script=NAME plays tests/scripts/NAME.txt on
// virtual time (a build with the scripts packed, make web-scripts) and
// reports to the console and window.castawayScript; args=... adds launch
// flags (space-separated, as on the command line).
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const scriptName = params.get('script');
  const extraArgs = (params.get('args') || '').split(' ').filter((a) => a.length > 0);
  const canvas = document.getElementById('canvas');
  const notice = document.getElementById('notice');
  const dataDir = '/data';
  const times = { navigationStart: 0 };
  window.castawayTimes = times;

  // Texts of the page itself, in the game's four languages.
  const texts = {
    en: {
      busy: 'Castaway is already open in another tab or window. Play on there, or close it and reload this page.',
      failed: 'Castaway could not start in this browser.',
      noScripts: 'This build has no test scripts (make web-scripts builds one).',
      noStorage: 'This browser will not keep your progress: its storage cannot be opened.',
    },
    zh: {
      busy: 'Castaway 已在另一个标签页或窗口中打开。请在那里继续，或关闭它后重新加载本页。',
      failed: 'Castaway 无法在此浏览器中启动。',
      noScripts: '此版本不含测试脚本。',
      noStorage: '此浏览器无法保存你的进度：无法打开其存储。',
    },
    'zh-Hant': {
      busy: 'Castaway 已在另一個分頁或視窗中開啟。請在那裡繼續，或關閉它後重新載入本頁。',
      failed: 'Castaway 無法在此瀏覽器中啟動。',
      noScripts: '此版本不含測試腳本。',
      noStorage: '此瀏覽器無法保存你的進度：無法開啟其儲存空間。',
    },
    ja: {
      busy: 'Castaway はすでに別のタブかウィンドウで開いています。そちらで続けるか、閉じてからこのページを再読み込みしてください。',
      failed: 'Castaway はこのブラウザでは起動できませんでした。',
      noScripts: 'このビルドにはテストスクリプトがありません。',
      noStorage: 'このブラウザでは進み具合を保存できません：ストレージを開けません。',
    },
  };
  function pageLanguage() {
    const lang = (navigator.language || 'en').toLowerCase();
    if (lang.startsWith('zh')) {
      return /hant|-tw|-hk|-mo/.test(lang) ? 'zh-Hant' : 'zh';
    }
    return lang.startsWith('ja') ? 'ja' : 'en';
  }
  const text = texts[pageLanguage()];

  function showNotice(message) {
    notice.textContent = message;
    notice.hidden = false;
  }

  // --- Sound: browsers hold a page's audio until the player touches it. ---
  // Every audio context the module makes is remembered, and resumed on the
  // first input that counts as a gesture (a touch's end, a click, a key).
  // One the browser lets sound at once (it allows this site to play) has
  // missed nothing, and the game is told nothing; one that comes on later,
  // by whatever resumes it, tells the game its sound started.
  const audioContexts = [];
  const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    const Remembered = function (options) {
      const context = new NativeAudioContext(options);
      audioContexts.push(context);
      if (context.state === 'running') audioStarted = true;
      context.addEventListener('statechange', () => {
        if (context.state === 'running') audioReady();
      });
      return context;
    };
    Remembered.prototype = NativeAudioContext.prototype;
    window.AudioContext = Remembered;
    if (window.webkitAudioContext) window.webkitAudioContext = Remembered;
  }
  // The first time, the game hears that its sound is about to start (the
  // music waiting for its fade-in keeps silent until the sound is heard),
  // then that it started. A hidden page's audio is suspended, so an open
  // tab in the background neither sounds nor mixes anything.
  let audioStarted = false;
  function resumeAudio() {
    if (document.hidden) return;
    const waiting = audioContexts.filter((c) => c.state === 'suspended');
    if (waiting.length === 0) {
      if (!audioStarted && audioContexts.length > 0) audioReady();
      return;
    }
    if (!audioStarted && Module._castaway_web_audio_starting) Module._castaway_web_audio_starting();
    Promise.all(waiting.map((c) => c.resume())).then(audioReady, (e) => console.warn('audio:', e));
  }
  function suspendAudio() {
    for (const context of audioContexts) {
      if (context.state === 'running') context.suspend().catch((e) => console.warn('audio:', e));
    }
  }
  function audioReady() {
    if (audioStarted || !audioContexts.some((c) => c.state === 'running')) return;
    audioStarted = true;
    if (Module._castaway_web_audio_started) Module._castaway_web_audio_started();
    if (document.hidden) suspendAudio(); // hidden while it was coming on
    loop.wake();
  }
  for (const type of ['pointerup', 'touchend', 'click', 'keydown', 'mousedown']) {
    window.addEventListener(type, resumeAudio, { capture: true, passive: true });
  }

  // --- Storage: the data directory is IndexedDB, through IDBFS. ---
  // A save is durable once the copy it asks for has completed. Copies run
  // one at a time: one asked for while another runs waits for it, and any
  // number asked for meanwhile are one copy.
  const storage = {
    running: false,
    wanted: false,
    mounted: false,
    completed: 0,
    started: 0, // copies started, counted
    journalAfter: -1, // a journal of this page is cleared by a copy started after it
    pending() {
      return (this.running ? 1 : 0) + (this.wanted ? 1 : 0);
    },
    request() {
      if (!this.mounted || this.wanted) return;
      this.wanted = true;
      // After the game's current call has returned: its files are whole.
      queueMicrotask(() => this.next());
    },
    next() {
      if (this.running || !this.wanted) return;
      this.wanted = false;
      this.running = true;
      const number = ++this.started;
      Module.FS.syncfs(false, (error) => {
        this.running = false;
        if (error) {
          console.error('storage: saving to the browser failed:', error);
        } else {
          this.completed++;
          if (this.journalAfter >= 0 && number > this.journalAfter) {
            localStorage.removeItem(journalKey);
            this.journalAfter = -1;
          }
        }
        this.next();
      });
    },
  };

  // A page that goes away (closed, reloaded, navigated) while a copy is
  // asked for or running would lose it: IndexedDB finishes nothing for a
  // page that is gone. So the page also writes the whole data directory
  // (a few kilobytes) into localStorage at once, in one item, which is
  // synchronous; the next start lays it over what IndexedDB gave and
  // copies it there. Every file in it is whole: it is taken between two
  // calls into the game.
  const journalKey = 'castaway-journal';
  function dataFiles(dir, out) {
    const FS = Module.FS;
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      const mode = FS.stat(path).mode;
      if (FS.isDir(mode)) {
        dataFiles(path, out);
      } else if (FS.isFile(mode)) {
        let binary = '';
        for (const byte of FS.readFile(path)) binary += String.fromCharCode(byte);
        out[path] = btoa(binary);
      }
    }
    return out;
  }
  function writeJournal() {
    if (!storage.mounted || storage.pending() === 0) return;
    try {
      localStorage.setItem(journalKey, JSON.stringify({ files: dataFiles(dataDir, {}) }));
      storage.journalAfter = storage.started;
    } catch (error) {
      console.warn('storage: no journal of the last saves:', error);
    }
  }
  function applyJournal() {
    let journal = null;
    try {
      journal = JSON.parse(localStorage.getItem(journalKey) || 'null');
    } catch (error) {
      console.warn('storage: the journal of the last saves is unreadable; ignored', error);
    }
    if (!journal || typeof journal.files !== 'object' || journal.files === null) return false;
    const FS = Module.FS;
    const keep = new Set(Object.keys(journal.files).filter((path) => path.startsWith(dataDir + '/')));
    for (const path of Object.keys(dataFiles(dataDir, {}))) {
      if (!keep.has(path)) FS.unlink(path);
    }
    for (const path of keep) {
      const parts = path.split('/');
      for (let i = 2; i < parts.length; i++) {
        const folder = parts.slice(0, i).join('/');
        if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
      }
      const binary = atob(journal.files[path]);
      const bytes = new Uint8Array(binary.length);
      for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
      FS.writeFile(path, bytes);
    }
    console.log('storage: the last saves before the page went away are back (' + keep.size + ' files)');
    return true;
  }

  function mountStorage() {
    const FS = Module.FS;
    FS.mkdir(dataDir);
    if (scriptName) return; // a script plays on a fresh data directory, in memory only
    try {
      FS.mount(Module.IDBFS, {}, dataDir);
    } catch (error) {
      console.error('storage: cannot mount', error);
      showNotice(text.noStorage);
      return;
    }
    Module.addRunDependency('castaway-storage');
    FS.syncfs(true, (error) => {
      if (error) {
        console.error('storage: cannot read the saves:', error);
        showNotice(text.noStorage);
      } else {
        storage.mounted = true;
        try {
          if (applyJournal()) {
            storage.journalAfter = 0; // the copy below, once complete, clears it
            storage.request();
          }
        } catch (journalError) {
          console.error('storage: the journal of the last saves cannot be laid back:', journalError);
        }
      }
      Module.removeRunDependency('castaway-storage');
    });
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(
        (granted) => console.log('storage: persistent', granted),
        (error) => console.warn('storage: persist refused', error),
      );
    }
  }

  // --- The loop: frames only while the game needs them. ---
  // castaway_web_frame runs one pass and says how long it may wait: 0 for
  // the next animation frame, a time for a timer, Infinity until input. A
  // timer's pass runs in the timer itself: most of them only refill the
  // music's stream, and an animation frame would wake the browser's whole
  // frame pipeline for nothing; one that starts something moving asks for
  // the next frame.
  const loop = {
    running: false,
    frameAsked: false,
    timer: 0,
    frames: 0,
    start() {
      this.running = true;
      this.wake();
    },
    wake() {
      if (!this.running || this.frameAsked) return;
      if (this.timer) {
        clearTimeout(this.timer);
        this.timer = 0;
      }
      this.frameAsked = true;
      requestAnimationFrame(() => this.tick());
    },
    tick() {
      this.frameAsked = false;
      const wait = Module._castaway_web_frame();
      this.frames++;
      if (this.frames === 1) times.firstFrame = performance.now();
      if (wait < 0) {
        this.running = false;
      } else if (wait === 0) {
        this.wake();
      } else if (Number.isFinite(wait)) {
        const ms = Math.min(Math.max(wait * 1000, 1), 2147483647);
        this.timer = setTimeout(() => {
          this.timer = 0;
          if (this.running && !this.frameAsked) this.tick();
        }, ms);
      }
    },
  };
  const wakers = ['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'touchstart',
    'touchmove', 'touchend', 'touchcancel', 'mousedown', 'mousemove', 'mouseup', 'wheel',
    'keydown', 'keyup', 'resize', 'orientationchange', 'focus', 'blur'];
  for (const type of wakers) {
    window.addEventListener(type, () => loop.wake(), { capture: true, passive: true });
  }

  // --- The screen: the safe area of a notch, and the page's visibility. ---
  function passSafeArea() {
    if (!Module._castaway_web_set_safe_area) return;
    const style = getComputedStyle(document.body);
    const inset = (name) => parseFloat(style.getPropertyValue(name)) || 0;
    Module._castaway_web_set_safe_area(inset('--safe-top'), inset('--safe-right'),
      inset('--safe-bottom'), inset('--safe-left'));
    loop.wake();
  }
  window.addEventListener('resize', passSafeArea);
  window.addEventListener('orientationchange', passSafeArea);

  function visibility(hidden) {
    if (!loop.running) return;
    Module._castaway_web_page_hidden(hidden ? 1 : 0);
    if (hidden) {
      suspendAudio();
    } else {
      if (audioStarted) resumeAudio();
      loop.wake();
    }
  }
  document.addEventListener('visibilitychange', () => visibility(document.hidden));
  window.addEventListener('pagehide', () => {
    visibility(true);
    writeJournal();
  });
  // Back from the browser's page cache: the page lives on, and its own
  // copies keep IndexedDB up to date (the journal goes once one completes).

  // The phone's back gesture: a history entry of our own is taken back and
  // laid again, and the game hears its back key.
  function trapBack() {
    history.pushState({ castaway: true }, '');
    window.addEventListener('popstate', () => {
      history.pushState({ castaway: true }, '');
      if (loop.running) {
        Module._castaway_web_back();
        loop.wake();
      }
    });
  }

  // --- Scripts (tests only). ---
  const script = { name: scriptName, done: false, passed: false, code: null, errors: [] };
  if (scriptName) window.castawayScript = script;

  // --- The module. ---
  const args = ['--data-dir', dataDir];
  if (scriptName) args.push('--script', '/tests/scripts/' + scriptName + '.txt');
  args.push(...extraArgs);

  window.Module = {
    canvas,
    arguments: args,
    preRun: [mountStorage],
    print: (line) => console.log(line),
    printErr: (line) => {
      console.warn(line);
      if (scriptName) script.errors.push(line);
    },
    castawayStorage: storage,
    castawayStorageChanged: () => storage.request(),
    castawayStarted: () => {
      if (!scriptName) trapBack();
      passSafeArea();
      loop.start();
    },
    castawayFailed: () => showNotice(text.failed),
    castawayScriptDone: (code) => {
      script.done = true;
      script.code = code;
      script.passed = code === 0;
      console.log('castaway script ' + scriptName + ': ' + (script.passed ? 'passed' : 'failed'));
    },
    onAbort: (what) => {
      console.error('castaway: aborted:', what);
      showNotice(text.failed);
      if (scriptName) {
        script.done = true;
        script.code = -1;
      }
    },
  };

  function load(src) {
    return new Promise((resolve, reject) => {
      const element = document.createElement('script');
      element.src = src;
      element.onload = resolve;
      element.onerror = () => reject(new Error('cannot load ' + src));
      document.body.appendChild(element);
    });
  }

  function startGame() {
    const first = scriptName ? load('scripts.js') : Promise.resolve();
    first.then(() => load('castaway.js'), (error) => {
      console.error(error.message);
      showNotice(text.noScripts);
      script.done = true;
      script.code = -1;
      throw error;
    }).catch((error) => console.error(error.message));
  }

  // Two tabs would each keep their own copy of the saves and overwrite the
  // other's: the second one is refused before it starts, and writes nothing.
  // A script page plays in memory only and needs no lock.
  if (scriptName || !(navigator.locks && navigator.locks.request)) {
    if (!scriptName) console.warn('storage: no Web Locks here; a second tab cannot be refused');
    startGame();
  } else {
    // A tab that was just closed or reloaded may hold the lock a moment
    // longer: a few quick tries before the refusal.
    const tryLock = (triesLeft) => {
      navigator.locks.request('castaway-game', { ifAvailable: true }, (lock) => {
        if (lock === null) {
          if (triesLeft > 0) {
            setTimeout(() => tryLock(triesLeft - 1), 250);
            return undefined;
          }
          console.warn('castaway: another tab holds the game; this one does not start');
          window.castawayRefused = true;
          showNotice(text.busy);
          return undefined;
        }
        startGame();
        return new Promise(() => {}); // held for the life of the page
      });
    };
    tryLock(8);
  }
})();
