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

  // Command-line options the page accepts from its address: ?lang=en&platform=phone&seed=5&autoplay=good&dev
  var args = ['--assets', '/assets', '--data-dir', DATA_DIR];
  ['lang', 'platform', 'seed', 'autoplay', 'ads'].forEach(function (name) {
    var v = query.get(name);
    if (v !== null && /^[a-z0-9-]{1,16}$/.test(v)) args.push('--' + name, v);
  });
  if (query.has('dev')) args.push('--dev');
  Module.arguments = args;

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
  Module.hoistPersist = function () {
    var s = hoist.saves;
    if (!s.loaded) return;  // never push before the saved files came back: that would overwrite them
    if (s.inFlight) { s.pending = true; return; }
    s.inFlight = true;
    FS.syncfs(false, function (err) {
      s.inFlight = false;
      if (err) {
        s.lastError = String(err && err.message || err);
        console.warn('hoist: saving to the browser storage failed: ' + s.lastError);
      } else {
        s.pushes++;
      }
      if (s.pending) { s.pending = false; Module.hoistPersist(); }
    });
  };

  Module.preRun = Module.preRun || [];
  if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun.push(function () {
    FS.mkdir(DATA_DIR);
    var s = hoist.saves;
    if (typeof indexedDB === 'undefined' || !indexedDB) {
      s.loaded = true;
      s.storage = 'memory';
      keepLine('hoist: this browser has no IndexedDB: progress is kept only until the page closes');
      return;
    }
    FS.mount(IDBFS, {}, DATA_DIR);
    addRunDependency('hoist-saves');
    var done = false;
    var finish = function (err) {
      if (done) return;
      done = true;
      if (err) {
        s.lastError = String(err && err.message || err);
        keepLine('hoist: the saved game could not be read from the browser storage (' + s.lastError + ')');
      }
      s.loaded = !err;
      s.storage = err ? 'memory' : 'indexeddb';
      removeRunDependency('hoist-saves');
    };
    // A storage that never answers (some private modes) must not keep the game from starting.
    var timer = setTimeout(function () { finish(new Error('no answer in 10 s')); }, 10000);
    FS.syncfs(true, function (err) { clearTimeout(timer); finish(err); });
  });

  Module.postRun = Module.postRun || [];
  if (typeof Module.postRun === 'function') Module.postRun = [Module.postRun];
  Module.postRun.push(function () { hoist.ready = true; });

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
