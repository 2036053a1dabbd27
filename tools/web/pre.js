// Runs inside the game's generated loader before the game starts (linked with --pre-js).
// - Saves: the data folder /hoist-data is kept in the browser's IndexedDB. Its files are loaded before the
//   game's main() runs; after each completed save the game calls Module.hoistPersist(), which pushes the
//   folder to IndexedDB in one transaction (a tab closed halfway leaves the previous save there).
// - Sound: browsers start audio only after a gesture; the first tap, click or key resumes it.
// - The page and its tests read the game through window.hoist (state, element positions, frames).
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  var DATA_DIR = '/hoist-data';
  var query = new URLSearchParams(typeof location !== 'undefined' ? location.search : '');

  // Command-line options the page accepts from its address: ?lang=en&platform=phone&seed=5&autoplay=good&mode=Arrow&dev
  var args = ['--assets', '/assets', '--data-dir', DATA_DIR];
  ['lang', 'platform', 'seed', 'autoplay', 'ads'].forEach(function (name) {
    var v = query.get(name);
    if (v !== null && /^[a-z0-9-]{1,16}$/.test(v)) args.push('--' + name, v);
  });
  if (query.has('dev')) args.push('--dev');
  // ?mode=Arrow: the host's --mode, the mode started at the first menu as its mode row would (the names
  // the row has; anything else is left out, and said so).
  var MODES = ['AutoArrow', 'Arrow', 'Rhythm_0', 'WheelSurf'];
  var mode = query.get('mode');
  var refusedMode = null;
  if (mode !== null) {
    if (MODES.indexOf(mode) >= 0) args.push('--mode', mode);
    else refusedMode = mode;
  }
  // The page's own choices (the screen shape it laid the stage out for).
  var extra = Module.hoistExtraArgs || [];
  for (var i = 0; i + 1 < extra.length; i += 2) {
    if (/^--[a-z-]{1,20}$/.test(extra[i]) && /^[a-z0-9.,x-]{1,40}$/.test(String(extra[i + 1]))) args.push(extra[i], String(extra[i + 1]));
  }
  Module.arguments = args;

  // ---- the canvas's pixels: the window's pixel ratio, at most 2 ----
  // SDL sizes the drawing buffer as the canvas's CSS size times devicePixelRatio; a phone at 3 would fill
  // 2.25 times the pixels of 2 for a picture the eye cannot tell apart. A browser that cannot keep up
  // draws with fewer (below); ?ratio=N fixes the cap (0.5 to 3) and keeps it.
  var MAX_PIXEL_RATIO = 2;
  var ratioCap = MAX_PIXEL_RATIO, ratioFixed = false;
  var askedRatio = Number(query.get('ratio'));
  if (query.get('ratio') !== null && /^[0-9.]{1,4}$/.test(query.get('ratio')) && askedRatio >= 0.5 && askedRatio <= 3) {
    ratioCap = askedRatio;
    ratioFixed = true;
  }
  if (typeof window !== 'undefined') {
    var ratioOf = (function () {
      var d = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio') ||
              (typeof Window !== 'undefined' && Object.getOwnPropertyDescriptor(Window.prototype, 'devicePixelRatio'));
      if (d && d.get) return d.get.bind(window);
      var fixed = window.devicePixelRatio || 1;
      return function () { return fixed; };
    })();
    try {
      Object.defineProperty(window, 'devicePixelRatio', { configurable: true,
        get: function () { return Math.min(ratioCap, ratioOf() || 1); } });
    } catch (e) { /* a browser that will not have it: the full ratio */ }
  }

  var hoist = (typeof window !== 'undefined' ? (window.hoist = window.hoist || {}) : {});
  hoist.log = [];
  hoist.ready = false;      // main() ran and handed its frames to the browser
  hoist.error = null;       // the first fatal error, as text
  hoist.saves = { loaded: false, pushes: 0, inFlight: false, pending: false, lastError: null, storage: 'none' };
  hoist.audio = [];         // the sound contexts the game made (WebAudio, under OpenAL)

  function keepLine(text) {
    hoist.log.push(String(text));
    if (hoist.log.length > 400) hoist.log.splice(0, hoist.log.length - 400);
  }
  hoist.arguments = args.slice();  // the command line the game was given
  if (refusedMode !== null) {
    var refusal = 'hoist: the address\'s mode "' + refusedMode.slice(0, 40) + '" is not one of ' + MODES.join(', ') + ': left out';
    keepLine(refusal);
    if (typeof console !== 'undefined') console.warn(refusal);
  }
  var userPrint = Module.print, userPrintErr = Module.printErr;
  Module.print = function (text) { keepLine(text); if (userPrint) userPrint(text); else console.log(text); };
  Module.printErr = function (text) { keepLine(text); if (userPrintErr) userPrintErr(text); else console.warn(text); };

  function fail(what) {
    if (!hoist.error) hoist.error = String(what);
    if (Module.hoistShowError) Module.hoistShowError(hoist.error);
  }
  var userAbort = Module.onAbort;
  Module.onAbort = function (what) { fail('the game stopped: ' + what); if (userAbort) userAbort(what); };
  if (typeof window !== 'undefined') {
    window.addEventListener('error', function (e) { fail(e.message || e); });
    window.addEventListener('unhandledrejection', function (e) { fail(e.reason || e); });
  }

  // ---- sound: started on the first gesture ----
  if (typeof window !== 'undefined') {
    var Real = window.AudioContext || window.webkitAudioContext;
    if (Real) {
      var Tracked = function (options) {
        var ctx = new Real(options);
        hoist.audio.push(ctx);
        return ctx;
      };
      Tracked.prototype = Real.prototype;
      window.AudioContext = Tracked;
      if (window.webkitAudioContext) window.webkitAudioContext = Tracked;
    }
    var resume = function () {
      hoist.audio.forEach(function (ctx) { if (ctx.state === 'suspended') ctx.resume(); });
    };
    // Chromium grants audio on pointerup / touchend / keydown / click (not touchstart).
    ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'keydown', 'click'].forEach(function (type) {
      window.addEventListener(type, resume, { capture: true, passive: true });
    });
  }
  hoist.audioStates = function () { return hoist.audio.map(function (c) { return c.state; }); };

  // ---- saves in IndexedDB ----
  // The folder's files are kept in the database IDBFS uses for it (same name, version, store and record
  // shape: { timestamp, mode, contents }), read and written here with every error, abort and closed
  // connection handled: a push is one readwrite transaction holding the whole folder.
  var DB_NAME = DATA_DIR, DB_VERSION = 21, DB_STORE = 'FILE_DATA';
  var PUSH_TIMEOUT_MS = 8000;                        // a push that never finishes (a storage refusing quota)
  var RETRY_FIRST_MS = 5000, RETRY_MAX_MS = 60000;   // back-off between failed pushes, doubling
  var s = hoist.saves;
  s.owner = false;       // this tab holds the saves (the others play without saving)
  s.failing = false;     // the last push failed: the game shows its save notice
  s.failures = 0;        // failed pushes so far
  s.reopens = 0;         // pushes tried again on a new connection after the first try failed
  s.connectionsLost = 0; // connections the browser closed under the game (its storage cleared)
  s.timeouts = 0;        // pushes given up after PUSH_TIMEOUT_MS
  s.retryInMs = 0;       // the back-off now waited for (0: none)
  s.hiddenSaves = 0;     // saves made because the page was hidden or left
  var db = null, currentTx = null, retryTimer = 0, retryDelay = 0, pushSerial = 0;

  function message(e) { return String((e && (e.message || e.name)) || e || 'unknown error'); }
  function once(fn) { var called = false; return function () { if (!called) { called = true; fn.apply(null, arguments); } }; }
  function dropConnection() {
    if (db) { try { db.close(); } catch (e) { /* already closed */ } }
    db = null;
  }

  function openDb(cb) {
    cb = once(cb);
    if (db) return cb(null, db);
    var req;
    try { req = indexedDB.open(DB_NAME, DB_VERSION); } catch (e) { return cb(e); }
    if (!req) return cb(new Error('the browser storage cannot be opened'));
    req.onupgradeneeded = function () {
      var d = req.result;
      var store = d.objectStoreNames.contains(DB_STORE) ? req.transaction.objectStore(DB_STORE) : d.createObjectStore(DB_STORE);
      if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    req.onsuccess = function () {
      var d = req.result;
      // The browser closes the connection when the site's storage is cleared; the next push opens a new one.
      d.onclose = function () { s.connectionsLost++; if (db === d) db = null; };
      d.onversionchange = function () { d.close(); if (db === d) db = null; };
      db = d;
      cb(null, d);
    };
    req.onerror = function (e) { if (e && e.preventDefault) e.preventDefault(); cb(req.error || new Error('the browser storage cannot be opened')); };
  }

  // Reads the stored files into the folder (before the game starts).
  function readFolder(cb) {
    cb = once(cb);
    openDb(function (err, d) {
      if (err) return cb(err);
      var found = [];
      try {
        var tx = d.transaction([DB_STORE], 'readonly');
        var cursorReq = tx.objectStore(DB_STORE).openCursor();
        cursorReq.onsuccess = function () {
          var c = cursorReq.result;
          if (!c) return;
          if (typeof c.key === 'string' && c.key.indexOf(DATA_DIR + '/') === 0) found.push({ path: c.key, entry: c.value });
          c.continue();
        };
        tx.oncomplete = function () {
          try {
            found.sort(function (a, b) { return a.path < b.path ? -1 : 1; });  // folders before their files
            found.forEach(function (f) {
              var e = f.entry || {};
              if (e.mode !== undefined && FS.isDir(e.mode)) {
                try { FS.mkdir(f.path, e.mode); } catch (x) { /* there already */ }
              } else if (e.contents) {
                FS.writeFile(f.path, e.contents, { canOwn: true });
                if (e.mode !== undefined) FS.chmod(f.path, e.mode);
              }
              if (e.timestamp) FS.utime(f.path, +e.timestamp, +e.timestamp);
            });
            cb(null, found.length);
          } catch (x) { cb(x); }
        };
        tx.onerror = function (e) { if (e && e.preventDefault) e.preventDefault(); };
        tx.onabort = function () { cb(tx.error || new Error('reading the saves was aborted')); };
      } catch (x) { dropConnection(); cb(x); }
    });
  }

  // The folder's entries as IDBFS stores them.
  function folderEntries() {
    var out = {}, check = [DATA_DIR];
    while (check.length) {
      var dir = check.pop();
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var p = dir + '/' + name, st = FS.stat(p);
        if (FS.isDir(st.mode)) { check.push(p); out[p] = { timestamp: st.mtime, mode: st.mode }; }
        else if (FS.isFile(st.mode)) out[p] = { timestamp: st.mtime, mode: st.mode, contents: FS.readFile(p) };
      });
    }
    return out;
  }

  // Writes the whole folder in one transaction (removing stored files it no longer has).
  function writeFolder(cb) {
    openDb(function (err, d) {
      if (err) return cb(err);
      var tx;
      try {
        var entries = folderEntries();
        tx = currentTx = d.transaction([DB_STORE], 'readwrite');
        var store = tx.objectStore(DB_STORE);
        var keysReq = store.getAllKeys();
        var thrown = null;
        keysReq.onsuccess = function () {
          try {
            keysReq.result.forEach(function (k) {
              if (typeof k === 'string' && k.indexOf(DATA_DIR + '/') === 0 && !entries[k]) store.delete(k);
            });
            Object.keys(entries).forEach(function (k) { store.put(entries[k], k); });
          } catch (x) {
            thrown = x;  // a browser may refuse the write at once (QuotaExceededError): nothing of it is kept
            try { tx.abort(); } catch (y) { /* over already */ }
          }
        };
        tx.oncomplete = function () { cb(null); };
        tx.onerror = function (e) { if (e && e.preventDefault) e.preventDefault(); };
        tx.onabort = function () { cb(thrown || tx.error || new Error('the save was aborted')); };
      } catch (x) {
        dropConnection();  // "The database connection is closing": the next try opens a new one
        cb(x);
      }
    });
  }

  function scheduleRetry() {
    if (retryTimer) return;
    retryDelay = retryDelay ? Math.min(RETRY_MAX_MS, retryDelay * 2) : RETRY_FIRST_MS;
    s.retryInMs = retryDelay;
    retryTimer = setTimeout(function () { retryTimer = 0; s.retryInMs = 0; push(true); }, retryDelay);
  }

  // One push at a time; requests during a push are folded into one more push after it. While pushes fail,
  // requests wait for the back-off (each push writes the whole folder, so the retry takes them along), unless
  // `now` (a retry, or the page going away).
  function push(now) {
    if (!s.loaded || !s.owner) return;
    if (s.inFlight) { s.pending = true; return; }
    if (s.failing && retryTimer && !now) { s.pending = true; return; }
    if (retryTimer) { clearTimeout(retryTimer); retryTimer = 0; s.retryInMs = 0; }
    s.inFlight = true;
    s.pending = false;
    var serial = ++pushSerial, reopened = false;
    var timer = 0;
    var finish = function (err) {
      if (serial !== pushSerial || !s.inFlight) return;  // a late answer of a push already given up
      clearTimeout(timer);
      if (err && !reopened && !s.failing) {
        // A connection closed under the game (the site's storage was cleared): open a new one and write
        // the whole folder again.
        reopened = true;
        s.reopens++;
        dropConnection();
        timer = setTimeout(onTimeout, PUSH_TIMEOUT_MS);
        writeFolder(finish);
        return;
      }
      s.inFlight = false;
      if (err) {
        dropConnection();  // the retry starts on a new connection
        s.failures++;
        var text = message(err);
        if (!s.failing || s.lastError !== text) console.warn('hoist: saving to the browser storage failed: ' + text);
        s.lastError = text;
        s.failing = true;
        scheduleRetry();
      } else {
        if (s.failing) keepLine('hoist: saving to the browser storage works again');
        s.pushes++;
        s.failing = false;
        s.lastError = null;
        retryDelay = 0;
      }
      if (s.pending) push(false);
    };
    var onTimeout = function () {
      s.timeouts++;
      reopened = true;  // a storage that does not answer is not a closed connection: no second try now
      if (currentTx) { try { currentTx.abort(); } catch (e) { /* already over */ } }
      dropConnection();
      finish(new Error('the browser storage did not finish a save in ' + PUSH_TIMEOUT_MS / 1000 + ' s (is it full?)'));
    };
    timer = setTimeout(onTimeout, PUSH_TIMEOUT_MS);
    writeFolder(finish);
  }
  Module.hoistPersist = function (now) { push(!!now); };

  // The game asks these each frame: who owns the saves, and whether they reach the storage.
  Module.hoistOwnsSaves = function () { return s.owner; };
  Module.hoistSavesBlocked = function () { return !s.owner || s.storage !== 'indexeddb' || s.failing; };

  // ---- one tab owns the saves ----
  // Two tabs would each push their own copy over the other's. The first tab takes a lock (the Web Locks
  // API; where a browser lacks it, a lease in localStorage renewed every 2 s) and keeps it while it lives; a
  // later tab plays without saving and says so, as a second copy of the desktop game does.
  var LEASE_KEY = 'hoist-saves-lease', LEASE_MS = 6000;
  function takeSaveLock(cb) {
    cb = once(cb);
    setTimeout(function () { cb(true, 'no answer from the lock in 3 s'); }, 3000);
    if (typeof navigator !== 'undefined' && navigator.locks && navigator.locks.request) {
      try {
        navigator.locks.request('hoist-saves', { ifAvailable: true }, function (lock) {
          if (!lock) { cb(false); return null; }
          cb(true);
          return new Promise(function () {});  // held until the page goes
        }).catch(function (e) { leaseLock(cb); });
        return;
      } catch (e) { /* fall through to the lease */ }
    }
    leaseLock(cb);
  }
  function leaseLock(cb) {
    var me = Math.random().toString(36).slice(2) + Date.now().toString(36);
    var read = function () { try { return JSON.parse(localStorage.getItem(LEASE_KEY) || 'null'); } catch (e) { return null; } };
    var write = function () { localStorage.setItem(LEASE_KEY, JSON.stringify({ id: me, until: Date.now() + LEASE_MS })); };
    try {
      var held = read();
      if (held && held.id !== me && held.until > Date.now()) return cb(false);
      write();
      // Two tabs may write at the same moment: the one whose id stays there holds it.
      setTimeout(function () {
        var now = read();
        if (!now || now.id !== me) return cb(false);
        setInterval(write, 2000);
        window.addEventListener('pagehide', function () { var h = read(); if (h && h.id === me) localStorage.removeItem(LEASE_KEY); });
        cb(true);
      }, 50);
    } catch (e) {
      cb(true, 'no localStorage to share the saves with other tabs');  // nothing to coordinate with
    }
  }

  Module.preRun = Module.preRun || [];
  if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun.push(function () {
    FS.mkdir(DATA_DIR);
    var noDb = false;
    try { noDb = typeof indexedDB === 'undefined' || !indexedDB; } catch (e) { noDb = true; }
    if (noDb) {
      s.storage = 'memory';
      s.owner = true;
      keepLine('hoist: this browser has no IndexedDB: progress cannot be saved, it is kept only until the page closes');
      return;
    }
    addRunDependency('hoist-saves');
    var finish = once(function (err) {
      if (err) {
        s.lastError = message(err);
        keepLine('hoist: the saved game could not be read from the browser storage (' + s.lastError +
                 '): progress cannot be saved in this page');
      }
      // A storage that cannot be read is never written: what it holds may be the player's progress.
      s.loaded = !err;
      s.storage = err ? 'memory' : 'indexeddb';
      removeRunDependency('hoist-saves');
    });
    // A storage that never answers (some private modes) must not keep the game from starting.
    setTimeout(function () { finish(new Error('no answer in 10 s')); }, 10000);
    takeSaveLock(function (owner, note) {
      s.owner = owner;
      if (note) keepLine('hoist: ' + note);
      if (!owner) keepLine('hoist: the game is open in another tab, which keeps the saves: this tab plays without saving');
      readFolder(function (err) { finish(err); });
    });
  });

  // ---- the fonts of Chinese and Thai, fetched only for the language the game shows ----
  // The game picks its language once at start: the address's ?lang=, else the browser's first language.
  var LAZY_FONTS = {
    zh: [['fonts/wqy-microhei.ttc', '/usr/share/fonts/truetype/wqy/wqy-microhei.ttc']],
    th: [['fonts/Loma.ttf', '/usr/share/fonts/truetype/tlwg/Loma.ttf'],
         ['fonts/Loma-Bold.ttf', '/usr/share/fonts/truetype/tlwg/Loma-Bold.ttf']],
  };
  function shownLanguage() {
    var lang = query.get('lang');
    if (!lang && typeof navigator !== 'undefined')
      lang = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    return String(lang || '').toLowerCase().slice(0, 2);
  }
  hoist.fonts = { language: shownLanguage(), fetched: [], failed: [] };
  Module.preRun.push(function () {
    (LAZY_FONTS[hoist.fonts.language] || []).forEach(function (f) {
      var dep = 'hoist-font ' + f[0];
      addRunDependency(dep);
      var done = once(function (err, bytes) {
        if (err) {
          hoist.fonts.failed.push(f[0]);
          keepLine('hoist: the font ' + f[0] + ' could not be fetched (' + message(err) + '): its letters show as boxes');
        } else {
          FS.mkdirTree(f[1].slice(0, f[1].lastIndexOf('/')));
          FS.writeFile(f[1], bytes, { canOwn: true });
          hoist.fonts.fetched.push(f[0]);
        }
        removeRunDependency(dep);
      });
      setTimeout(function () { done(new Error('no answer in 30 s')); }, 30000);
      fetch(f[0]).then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.arrayBuffer();
      }).then(function (buf) { done(null, new Uint8Array(buf)); }, function (e) { done(e); });
    });
  });

  // ---- haptics: the game's light, medium and heavy impacts as vibrations ----
  // The game calls this only while its vibration option is on. Browsers without the Vibration API
  // (most desktops, iPhones) do nothing.
  hoist.vibrations = [];
  Module.hoistVibrate = function (ms) {
    hoist.vibrations.push(ms);
    if (hoist.vibrations.length > 50) hoist.vibrations.shift();
    try { if (typeof navigator !== 'undefined' && navigator.vibrate) navigator.vibrate(ms); } catch (e) { /* not allowed yet */ }
  };

  // ---- the system's back gesture or key: the game's back key (Escape on a desktop) ----
  // A history entry of our own catches the back; the game closes a popup, or on the menu asks, and quits on
  // a second press; then the page goes back for real.
  hoist.backs = 0;
  hoist.quit = false;
  function armBack() { try { history.pushState({ hoistBack: true }, ''); } catch (e) { /* no history here */ } }
  if (typeof window !== 'undefined') {
    window.addEventListener('popstate', function () {
      if (!hoist.ready || hoist.quit) return;
      hoist.backs++;
      Module.ccall('hoist_back_key', null, [], []);
      // The game reads the key in its next frame.
      setTimeout(function () { if (hoist.quit) history.back(); else armBack(); }, 200);
    });
  }
  Module.hoistQuit = function () {
    hoist.quit = true;
    if (Module.hoistShowError) Module.hoistShowError('The game is closed. Reload the page to play again.');
  };

  // ---- the page hidden or left ----
  // Phones kill pages in the background: save when the page is hidden or left, and pause the game and its
  // sound until it shows again.
  var hidden = false, suspendedByHiding = [];
  function pageHidden() {
    if (hidden) return;
    hidden = true;
    s.hiddenSaves++;
    if (hoist.ready) Module.ccall('hoist_page_visibility', null, ['number'], [1]);
    push(true);
    suspendedByHiding = hoist.audio.filter(function (ctx) { return ctx.state === 'running'; });
    suspendedByHiding.forEach(function (ctx) { ctx.suspend(); });
  }
  function pageShown() {
    if (!hidden) return;
    hidden = false;
    if (hoist.ready) Module.ccall('hoist_page_visibility', null, ['number'], [0]);
    suspendedByHiding.forEach(function (ctx) { if (ctx.state === 'suspended') ctx.resume(); });
    suspendedByHiding = [];
  }
  hoist.hidden = function () { return hidden; };
  if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', function () { if (document.visibilityState === 'hidden') pageHidden(); else pageShown(); });
    window.addEventListener('pagehide', pageHidden);
    window.addEventListener('pageshow', function () { if (document.visibilityState !== 'hidden') pageShown(); });
  }

  Module.postRun = Module.postRun || [];
  if (typeof Module.postRun === 'function') Module.postRun = [Module.postRun];
  Module.postRun.push(function () { hoist.ready = true; armBack(); watchFrames(); });

  // ---- fewer pixels when the browser cannot keep up ----
  // Where the browser draws in software or on a weak GPU, filling the canvas is what holds the frames back.
  // When the page runs below 50 frames a second through two 3-second windows in a row, the cap steps down
  // once, from 2 to 1.5 (0.56 times the pixels; below that the game's text would blur). If that does not
  // bring 15 % more frames it was not the cure (a display running at 30, a machine short of CPU): it is
  // undone. Either way the watch then ends: the cap never moves again while the page lives. The first 3 s
  // (the pictures being made) and hidden times are not watched.
  var LOW_RATIO = 1.5, SLOW_FPS = 50, WINDOW_MS = 3000, SETTLE_MS = 3000, GAIN = 1.15;
  hoist.pixelRatio = { cap: ratioCap, fixed: ratioFixed, watching: false, fps: 0, steps: [] };
  function setRatioCap(cap, why) {
    ratioCap = cap;
    hoist.pixelRatio.cap = cap;
    hoist.pixelRatio.steps.push({ cap: cap, why: why, frame: hoist.frames(), at: Math.round(performance.now()) });
    keepLine('hoist: drawing at pixel ratio ' + Math.min(cap, ratioOf() || 1) + ' (' + why + ')');
    // SDL reads the ratio again on a resize of the window, sizes the canvas and tells the game.
    window.dispatchEvent(new Event('resize'));
  }
  hoist.pixelRatio.set = function (cap) { hoist.pixelRatio.watching = false; setRatioCap(cap, 'asked by the page'); };  // tests
  function watchFrames() {
    if (typeof window === 'undefined' || !window.requestAnimationFrame || ratioFixed) return;
    if (Math.min(ratioCap, ratioOf() || 1) <= LOW_RATIO) return;  // few pixels already
    var frames = 0, windowStart = 0, resumeAt = performance.now() + SETTLE_MS, slowWindows = 0;
    var before = 0;  // the frames a second before the step, once stepped
    hoist.pixelRatio.watching = true;
    var tick = function (now) {
      if (!hoist.pixelRatio.watching) return;
      requestAnimationFrame(tick);
      if (hidden || hoist.quit || now < resumeAt) { windowStart = 0; return; }
      if (!windowStart) { windowStart = now; frames = 0; return; }
      frames++;
      if (now - windowStart < WINDOW_MS) return;
      var fps = frames * 1000 / (now - windowStart);
      hoist.pixelRatio.fps = Math.round(fps * 10) / 10;
      windowStart = 0;
      if (before) {
        if (fps < before * GAIN && fps < SLOW_FPS)
          setRatioCap(MAX_PIXEL_RATIO, 'fewer pixels brought no more frames (' + fps.toFixed(0) + ' a second)');
        hoist.pixelRatio.watching = false;
        return;
      }
      slowWindows = fps < SLOW_FPS ? slowWindows + 1 : 0;
      if (slowWindows < 2) return;
      before = fps;
      setRatioCap(LOW_RATIO, fps.toFixed(0) + ' frames a second at ' + Math.min(ratioCap, ratioOf() || 1));
      resumeAt = now + SETTLE_MS;  // the pictures are made again at the new size
    };
    requestAnimationFrame(tick);
  }

  // ---- the page's view of the game ----
  function call(name, types, values) {
    if (!hoist.ready) return null;
    var text = Module.ccall(name, 'string', types || [], values || []);
    return text ? JSON.parse(text) : null;
  }
  hoist.state = function () { return call('hoist_state_json'); };
  hoist.element = function (path, componentType) {
    return call('hoist_element', ['string', 'string'], [path, componentType || '']);
  };
  hoist.frames = function () { return hoist.ready ? Module.ccall('hoist_frames', 'number', [], []) : 0; };
})();
