// The browser build in headless Chromium, driven like a player through the DevTools protocol:
//   node tools/web/test.js BUILD_DIR [--shots DIR] [--keep-profile]
// 1. A fresh browser profile: the game loads, the tutorial's gauge runs (screenshot), the bot
//    (?autoplay=good) wins it and the game returns to the menu; the save reaches IndexedDB.
//    The first load's bytes on the wire, by file, from the network log (at most 3.5 MB for English).
// 2. Reload without the bot: the save is still there and the menu is up (screenshot); a mouse click on Start
//    starts a game; a touch on the stage stops the gauge, and sound is running after those gestures;
//    ?mode=Arrow starts that mode, a value that is not a mode is left out.
// 3. The saves' faults: a second tab, the site's storage cleared, a storage refusing quota, the page
//    hidden, a browser without IndexedDB.
// 4. A phone (390 x 844 at pixel ratio 3, touch): the tutorial stopped by touch, a TossUp toss by touch,
//    the menu, the back gesture, the vibration option (screenshots phone-*.png).
// 5. Installed and offline: the manifest and its icons, the service worker, a start with no network.
// Every wait is bounded; the first failure ends the run with its reason and exit code 1.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve } = require('./serve.js');
const { sleep, Cdp, httpJson, launchBrowser, stopBrowser, evaluate, waitFor, emulatePhone, screenshot: screenshotOf } = require('./chromium.js');

const argv = process.argv.slice(2);
const buildDir = argv[0];
if (!buildDir || !fs.existsSync(path.join(buildDir, 'index.html'))) {
  console.error('usage: node test.js BUILD_DIR [--shots DIR]   (build it first: ./dev web)');
  process.exit(2);
}
const shotsArg = argv.indexOf('--shots');
const shotDir = shotsArg >= 0 ? argv[shotsArg + 1] : path.join(path.dirname(path.resolve(buildDir)), 'web-test');
const keepProfile = argv.includes('--keep-profile');
const WHOLE_RUN_LIMIT_MS = 20 * 60 * 1000;

let passed = 0, failed = 0;
const started = Date.now();
function log(text) { console.log(`[${((Date.now() - started) / 1000).toFixed(1).padStart(6)} s] ${text}`); }


const STATE = 'window.hoist && hoist.ready ? hoist.state() : null';
const elementProbe = (p, type) => `window.hoist && hoist.ready ? hoist.element(${JSON.stringify(p)}, ${JSON.stringify(type || '')}) : null`;
const MODE = '/Modes/Mode_AutoArrow';

const screenshot = (cdp, file) => screenshotOf(cdp, file, (text) => log(`  ${text}`));

// Page coordinates (CSS pixels) of a point given in the game's screen pixels from the top-left.
async function pagePoint(cdp, sx, sy, sw, sh) {
  const rect = await evaluate(cdp, `(() => { const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height }; })()`);
  return { x: rect.left + (sx / sw) * rect.width, y: rect.top + (sy / sh) * rect.height };
}

async function click(cdp, p) {
  // A move first: the page learns where the pointer is before the button goes down.
  await cdp.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: p.x, y: p.y });
  await sleep(30);
  await cdp.send('Input.dispatchMouseEvent', { type: 'mousePressed', x: p.x, y: p.y, button: 'left', buttons: 1, clickCount: 1 });
  await sleep(60);
  await cdp.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x: p.x, y: p.y, button: 'left', buttons: 0, clickCount: 1 });
}

async function touch(cdp, p) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
  await sleep(60);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}


async function step(name, fn) {
  const t0 = Date.now();
  try {
    const note = await fn();
    passed++;
    log(`ok   ${name}${note ? ` (${note})` : ''} [${((Date.now() - t0) / 1000).toFixed(1)} s]`);
  } catch (e) {
    failed++;
    log(`FAIL ${name}: ${e.message}`);
    throw e;
  }
}

// ---- the saves: what IndexedDB holds, other tabs ----
// The stored player record as the game wrote it ({ exists, record }), read straight from IndexedDB.
const STORED = `new Promise((resolve) => {
  const req = indexedDB.open('/hoist-data');
  req.onerror = () => resolve({ exists: false, error: String(req.error) });
  req.onsuccess = () => {
    const db = req.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve({ exists: false }); return; }
    const get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get('/hoist-data/prefs.json');
    get.onsuccess = () => {
      db.close();
      const e = get.result;
      if (!e || !e.contents) { resolve({ exists: false }); return; }
      const prefs = JSON.parse(new TextDecoder().decode(e.contents));
      resolve({ exists: true, record: prefs.playerData ? JSON.parse(prefs.playerData) : null });
    };
    get.onerror = () => { db.close(); resolve({ exists: false, error: String(get.error) }); };
  };
})`;
const NOTICE = '/SaveNotice/SaveNoticeCanvas/Notice';
// The notice is up for a few seconds; its text, empty until then, stays: a notice shown before the probe.
const NOTICE_TEXT = 'Progress cannot be saved';
const noticeSeen = (n) => n.shown || n.text === NOTICE_TEXT;
const noticeProbe = `(() => { const n = hoist.element('${NOTICE}'); const t = hoist.element('${NOTICE}/Text', 'Text');
  return { shown: !!(n && n.active), text: t && t.fields ? t.fields.text : null }; })()`;

// Another tab of the same browser, with its own DevTools connection.
async function openTab(browser, url, options = {}) {
  // A browser context of its own is a new player: storage, locks and all apart from the other tabs.
  const context = options.isolated ? (await browser.browserCdp.send('Target.createBrowserContext')).browserContextId : undefined;
  const { targetId } = await browser.browserCdp.send('Target.createTarget', { url: 'about:blank', newWindow: true, browserContextId: context });
  let target = null;
  for (let i = 0; i < 50 && !target; i++) {
    const targets = await httpJson(`http://127.0.0.1:${browser.port}/json/list`, 5000);
    target = targets.find((t) => t.id === targetId);
    if (!target) await sleep(100);
  }
  if (!target) throw new Error('the new tab does not show in the target list');
  const cdp = new Cdp(target.webSocketDebuggerUrl);
  await cdp.open(10000);
  await cdp.send('Page.enable');
  await cdp.send('Runtime.enable');
  if (options.phone) await emulatePhone(cdp);
  else await cdp.send('Emulation.setDeviceMetricsOverride', { width: 450, height: 800, deviceScaleFactor: 1, mobile: false });
  const tab = { cdp, close: async () => {
    cdp.close();
    await browser.browserCdp.send('Target.closeTarget', { targetId }).catch(() => {});
    if (context) await browser.browserCdp.send('Target.disposeBrowserContext', { browserContextId: context }).catch(() => {});
  } };
  if (url) await cdp.send('Page.navigate', { url });
  return tab;
}

async function waitForMenu(cdp, what) {
  await waitFor(cdp, `${what}: the game running`, 'window.hoist && hoist.ready ? hoist.frames() : 0', (n) => n > 30, 120000, 250);
  return waitFor(cdp, `${what}: the menu`,
    `(() => { const s = ${STATE}; const m = hoist.element('/Canvas/Panel/Menu'); return { s, menu: m && m.active }; })()`,
    (x) => x.s && x.s.gameState === 1 && x.menu, 30000);
}

// Switches the sound option like a player (the options popup, its sound switch, closed again); returns the
// new value in the game's record.
async function toggleVoice(cdp) {
  const before = (await evaluate(cdp, STATE)).playerData.haveVoice;
  const tapOn = async (p) => {
    const e = await waitFor(cdp, `${p} to show`, elementProbe(p), (x) => x && x.active, 10000);
    await click(cdp, await pagePoint(cdp, e.x, e.y, e.width, e.height));
  };
  await tapOn('/Canvas/Panel/Menu/Option_Button');
  await waitFor(cdp, 'the options popup', elementProbe('/Canvas/Popup/Option'), (x) => x && x.active, 10000);
  await sleep(700);  // the popup's entrance: its buttons take taps once it is in place
  await tapOn('/Canvas/Popup/Option/Voice_Button');
  const after = await waitFor(cdp, 'the sound option to switch', STATE, (st) => st && st.playerData.haveVoice !== before, 10000);
  await tapOn('/Canvas/Popup/Option/Close_Button');
  await waitFor(cdp, 'the options popup to close', elementProbe('/Canvas/Popup/Option'), (x) => x && !x.active, 10000);
  return after.playerData.haveVoice;
}

const settled = (s) => !s.inFlight && !s.pending;

async function saveFaults(browser, base) {
  const cdp = browser.cdp;
  const origin = new URL(base).origin;

  await step('save fault: a second tab plays without saving and says so; the first tab keeps the saves', async () => {
    await waitForMenu(cdp, 'the first tab');
    const first = await evaluate(cdp, 'hoist.saves');
    if (!first.owner) throw new Error(`the first tab does not hold the saves: ${JSON.stringify(first)}`);
    const stored0 = await evaluate(cdp, STORED);
    const tab = await openTab(browser, `${base}?lang=en`);
    try {
      await waitForMenu(tab.cdp, 'the second tab');
      const second = await evaluate(tab.cdp, 'hoist.saves');
      if (second.owner) throw new Error('the second tab holds the saves as well');
      const notice = await waitFor(tab.cdp, 'the second tab\'s save notice', noticeProbe, noticeSeen, 10000);
      const voice = await toggleVoice(tab.cdp);
      await sleep(1500);
      const stored1 = await evaluate(cdp, STORED);
      if (!stored1.exists || stored1.record.haveVoice !== stored0.record.haveVoice)
        throw new Error(`the second tab's change reached the storage: ${JSON.stringify(stored1).slice(0, 300)}`);
      if ((await evaluate(tab.cdp, 'hoist.saves')).pushes !== 0) throw new Error('the second tab pushed a save');
      // The first tab's own change is stored, over nothing of the second's.
      const pushes = first.pushes;
      const mine = await toggleVoice(cdp);
      await waitFor(cdp, 'the first tab\'s save', 'hoist.saves', (x) => x.pushes > pushes && settled(x), 20000);
      const stored2 = await evaluate(cdp, STORED);
      if (stored2.record.haveVoice !== mine) throw new Error(`the first tab's save is not stored: ${JSON.stringify(stored2.record)}`);
      return `second tab: notice "${notice.text}", its sound switched to ${voice} and not stored; first tab's switch to ${mine} stored`;
    } finally {
      await tab.close();
    }
  });

  await step('save fault: the site\'s storage cleared while playing: the next save writes the whole folder again', async () => {
    const before = await evaluate(cdp, 'hoist.saves');
    await cdp.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' });
    const gone = await evaluate(cdp, STORED);
    if (gone.exists) throw new Error('the storage still holds the save after clearing it');
    const voice = await toggleVoice(cdp);
    const after = await waitFor(cdp, 'the save after the clear', 'hoist.saves', (x) => x.pushes > before.pushes && settled(x), 30000);
    if (after.failing) throw new Error(`the save after the clear failed: ${after.lastError}`);
    const stored = await evaluate(cdp, STORED);
    const state = await evaluate(cdp, STATE);
    if (!stored.exists || JSON.stringify(stored.record) !== JSON.stringify(state.playerData))
      throw new Error(`the stored record is not the game's after the clear: ${JSON.stringify(stored).slice(0, 300)}`);
    return `sound switched to ${voice}; whole record stored again (${after.connectionsLost} connection(s) lost, ${after.reopens} reopened)`;
  });

  await step('save fault: a storage that never finishes a save (as with no quota left): the push times out, the notice shows, a retry saves once it answers', async () => {
    // Chromium's quota override over DevTools (Storage.overrideQuotaForOrigin) has no effect in the
    // Chromium this runs on, so the storage is made to do what a 1-byte quota did to it: take a write and
    // never answer.
    const before = await evaluate(cdp, 'hoist.saves');
    await evaluate(cdp, `(() => {
      window.testRealTransaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function (names, mode) {
        if (mode !== 'readwrite') return window.testRealTransaction.apply(this, arguments);
        const request = () => ({});
        const store = { getAllKeys: request, put: request, delete: request };
        return { objectStore: () => store, abort() {} };  // never completes, never fails
      };
      return true;
    })()`);
    let voice;
    try {
      voice = await toggleVoice(cdp);
      const failing = await waitFor(cdp, 'the save to be reported failing', 'hoist.saves', (x) => x.failing && !x.inFlight, 30000, 200);
      const notice = await waitFor(cdp, 'the save notice', noticeProbe, (n) => n.shown, 10000);
      if (!failing.lastError) throw new Error('a failing save with no error');
      log(`  "${failing.lastError}", retry in ${failing.retryInMs} ms; notice "${notice.text}"`);
    } finally {
      await evaluate(cdp, 'IDBDatabase.prototype.transaction = window.testRealTransaction, true');
    }
    const after = await waitFor(cdp, 'the retry to save', 'hoist.saves', (x) => !x.failing && settled(x) && x.pushes > before.pushes, 40000, 250);
    const stored = await evaluate(cdp, STORED);
    if (!stored.exists || stored.record.haveVoice !== voice) throw new Error(`the retry did not store the change: ${JSON.stringify(stored).slice(0, 300)}`);
    const notice = await waitFor(cdp, 'the notice to go', noticeProbe, (n) => !n.shown, 10000);
    return `${after.failures - before.failures} failed push(es), ${after.timeouts - before.timeouts} timed out; stored by the retry`;
  });

  await step('save fault: the page hidden saves, pauses the game and its sound; shown again it goes on', async () => {
    const before = await evaluate(cdp, 'hoist.saves');
    const audioBefore = await evaluate(cdp, 'hoist.audioStates()');
    const voice = await toggleVoice(cdp);
    const setHidden = (hidden) => evaluate(cdp, `(() => {
      if (${hidden}) {
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      } else { delete document.visibilityState; delete document.hidden; }
      document.dispatchEvent(new Event('visibilitychange'));
      return document.visibilityState;
    })()`);
    await setHidden(true);
    const f0 = await evaluate(cdp, 'hoist.frames()');
    await sleep(700);
    const f1 = await evaluate(cdp, 'hoist.frames()');
    const saved = await waitFor(cdp, 'the save on hiding', 'hoist.saves', (x) => x.hiddenSaves > before.hiddenSaves && settled(x) && x.pushes > before.pushes, 20000);
    const audioHidden = await waitFor(cdp, 'the sound to pause', 'hoist.audioStates()', (a) => a.every((x) => x !== 'running'), 5000);
    const stored = await evaluate(cdp, STORED);
    await setHidden(false);
    if (f1 - f0 > 1) throw new Error(`the game ran ${f1 - f0} frames while hidden`);
    if (!stored.exists || stored.record.haveVoice !== voice) throw new Error('the change was not stored on hiding');
    await waitFor(cdp, 'the frames to go on', 'hoist.frames()', (n) => n > f1 + 10, 10000);
    const audioShown = await waitFor(cdp, 'the sound to go on', 'hoist.audioStates()',
      (a) => JSON.stringify(a) === JSON.stringify(audioBefore), 5000);
    return `${f1 - f0} frames while hidden; sound ${JSON.stringify(audioBefore)} -> ${JSON.stringify(audioHidden)} -> ${JSON.stringify(audioShown)}; ${saved.pushes - before.pushes} push(es)`;
  });

  await step('save fault: no IndexedDB in this browser: the game plays and says progress cannot be saved', async () => {
    const tab = await openTab(browser, null);
    try {
      await tab.cdp.send('Page.addScriptToEvaluateOnNewDocument', { source:
        "IDBFactory.prototype.open = function () { throw new DOMException('The user denied permission to access the database.', 'InvalidStateError'); };" });
      await tab.cdp.send('Page.navigate', { url: `${base}?lang=en` });
      // Nothing saved can be read: a new player's tutorial game.
      await waitFor(tab.cdp, 'the game without IndexedDB', STATE, (st) => st && st.gameState === 2 && st.currentMode === 'AutoArrow', 120000, 250);
      const saves = await evaluate(tab.cdp, 'hoist.saves');
      if (saves.storage !== 'memory') throw new Error(`saves: ${JSON.stringify(saves)}`);
      const notice = await waitFor(tab.cdp, 'the save notice', noticeProbe, noticeSeen, 10000);
      const p0 = (await evaluate(tab.cdp, elementProbe(MODE, 'Mode_AutoArrow'))).fields.progress;
      const moved = await waitFor(tab.cdp, 'the gauge to move', elementProbe(MODE, 'Mode_AutoArrow'),
        (m) => m && m.fields && Math.abs(m.fields.progress - p0) > 1e-3, 20000);
      return `storage ${saves.storage}, notice "${notice.text}", the game plays (gauge ${p0.toFixed(2)} -> ${moved.fields.progress.toFixed(2)})`;
    } finally {
      await tab.close();
    }
  });
}

async function run(browser, base, pageLog, server) {
  const cdp = browser.cdp;
  await cdp.send('Page.enable');
  await cdp.send('Runtime.enable');
  await cdp.send('Emulation.setDeviceMetricsOverride', { width: 450, height: 800, deviceScaleFactor: 1, mobile: false });
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });

  // The first visit's downloads, from the network log: bytes on the wire (gzipped) by file.
  const firstLoad = new Map();
  const netRequests = new Map();
  let countingFirstLoad = true;
  cdp.on((msg) => {
    if (!countingFirstLoad) return;
    if (msg.method === 'Network.responseReceived') netRequests.set(msg.params.requestId, msg.params.response);
    else if (msg.method === 'Network.loadingFinished') {
      const r = netRequests.get(msg.params.requestId);
      if (r) {
        const name = new URL(r.url).pathname.replace(/^\//, '') || 'index.html';
        firstLoad.set(name, { bytes: msg.params.encodedDataLength, encoding: (r.headers['Content-Encoding'] || r.headers['content-encoding'] || 'none'),
          fromCache: !!(r.fromDiskCache || r.fromServiceWorker) });
      }
    }
  });
  await cdp.send('Network.enable');

  let savedRecord = null;
  await step('a fresh visit loads the game and it runs', async () => {
    // The bot aims at the wide "good" bands: at the few frames a second of software drawing on a busy
    // machine a narrow band is often jumped over, and the tutorial would take minutes.
    await cdp.send('Page.navigate', { url: `${base}?autoplay=good&lang=en` });
    const frames = await waitFor(cdp, 'the game running', 'window.hoist && hoist.ready ? hoist.frames() : 0', (n) => n > 30, 120000, 250);
    const saves = await evaluate(cdp, 'hoist.saves');
    if (saves.storage !== 'indexeddb') throw new Error(`saves are not in IndexedDB: ${JSON.stringify(saves)}`);
    return `${frames} frames, saves in ${saves.storage}`;
  });

  await step('the first load of a player in English is at most 3.5 MB on the wire', async () => {
    // Everything the page asked for until the game ran; the service worker's own copies are not the player's wait.
    countingFirstLoad = false;
    const rows = [...firstLoad.entries()].sort((a, b) => b[1].bytes - a[1].bytes);
    const total = rows.reduce((n, [, v]) => n + v.bytes, 0);
    for (const [name, v] of rows) log(`  ${name.padEnd(24)} ${(v.bytes / 1048576).toFixed(3).padStart(7)} MB (${v.encoding})`);
    if (rows.some(([name]) => /^fonts\//.test(name))) throw new Error('an English player fetched a font of another language');
    if (!rows.some(([name]) => name === 'hoist.data')) throw new Error(`the network log misses the data pack: ${rows.map((r) => r[0]).join(', ')}`);
    if (total > 3.5 * 1048576) throw new Error(`the first load is ${(total / 1048576).toFixed(2)} MB`);
    return `${(total / 1048576).toFixed(2)} MB in ${rows.length} files`;
  });

  await step('the tutorial gauge runs (screenshot)', async () => {
    await waitFor(cdp, 'the tutorial game', STATE, (s) => s && s.gameState === 2 && s.currentMode === 'AutoArrow', 30000);
    const values = [];
    const deadline = Date.now() + 20000;
    while (new Set(values.map((v) => v.toFixed(4))).size < 3) {
      const m = await evaluate(cdp, elementProbe(MODE, 'Mode_AutoArrow'));
      if (m && m.fields) values.push(m.fields.progress);
      if (Date.now() > deadline) throw new Error(`the gauge does not move: ${JSON.stringify(values.slice(-10))}`);
      await sleep(60);
    }
    const shot = await screenshot(cdp, path.join(shotDir, 'gauge.png'));
    return `gauge at ${values.slice(-3).map((v) => v.toFixed(2)).join(', ')}; gauge.png ${shot.bytes} bytes, ${shot.colours} colours`;
  });

  await step('the bot wins the tutorial, the menu comes back and the save reaches IndexedDB', async () => {
    await waitFor(cdp, 'the menu after the tutorial',
      `(() => { const s = ${STATE}; const m = hoist.element('/Canvas/Panel/Menu'); return { s, menu: m && m.active }; })()`,
      (v) => v.s && v.s.gameState === 1 && v.menu && v.s.playerData && v.s.playerData.isBeenPlayAutoArrow, 360000, 250);
    const saves = await waitFor(cdp, 'the save pushed to IndexedDB', 'hoist.saves', (s) => s.pushes > 0 && !s.inFlight && !s.pending, 20000);
    const state = await evaluate(cdp, STATE);
    savedRecord = state.playerData;
    return `figure level ${savedRecord.figureDatas[0].level}, exp ${savedRecord.figureDatas[0].exp}; ${saves.pushes} pushes`;
  });

  await step('after a reload the save is there and the menu is up (screenshot)', async () => {
    await cdp.send('Page.navigate', { url: `${base}?lang=en` });
    await waitFor(cdp, 'the game running again', 'window.hoist && hoist.ready ? hoist.frames() : 0', (n) => n > 30, 120000, 250);
    const v = await waitFor(cdp, 'the menu',
      `(() => { const s = ${STATE}; const m = hoist.element('/Canvas/Panel/Menu'); return { s, menu: m && m.active }; })()`,
      (x) => x.s && x.s.gameState === 1 && x.menu, 30000);
    const got = v.s.playerData;
    if (!got || !got.isBeenPlayAutoArrow) throw new Error(`the saved record is gone: ${JSON.stringify(got).slice(0, 300)}`);
    const a = savedRecord.figureDatas[0], b = got.figureDatas[0];
    if (a.level !== b.level || a.exp !== b.exp || savedRecord.money !== got.money)
      throw new Error(`the record changed across the reload: before ${JSON.stringify(a)}, after ${JSON.stringify(b)}`);
    await sleep(800);  // the menu's entrance settles
    const shot = await screenshot(cdp, path.join(shotDir, 'menu.png'));
    return `level ${b.level}, exp ${b.exp}, money ${got.money}; menu.png ${shot.bytes} bytes, ${shot.colours} colours`;
  });

  await step('a click on Start starts a game', async () => {
    const audioBefore = await evaluate(cdp, 'hoist.audioStates()');
    const start = await waitFor(cdp, 'the Start button', elementProbe('/Canvas/Panel/Menu/Start_Button'), (e) => e && e.active, 10000);
    await click(cdp, await pagePoint(cdp, start.x, start.y, start.width, start.height));
    await waitFor(cdp, 'the game to start', STATE, (s) => s && s.gameState === 2 && s.currentMode === 'AutoArrow', 15000);
    const audioAfter = await waitFor(cdp, 'sound to start', 'hoist.audioStates()', (a) => a.length > 0 && a.every((x) => x === 'running'), 10000);
    return `sound ${JSON.stringify(audioBefore)} before the click, ${JSON.stringify(audioAfter)} after`;
  });

  await step('a touch on the stage stops the gauge', async () => {
    // Wait until the gauge takes taps (it moves), then touch the middle of the stage, away from the buttons.
    let last = null, moving = 0;
    const deadline = Date.now() + 20000;
    while (moving < 3) {
      const m = await evaluate(cdp, elementProbe(MODE, 'Mode_AutoArrow'));
      const p = m && m.fields ? m.fields.progress : null;
      if (p !== null && last !== null && Math.abs(p - last) > 1e-4) moving++;
      last = p;
      if (Date.now() > deadline) throw new Error('the gauge does not move after the start');
      await sleep(50);
    }
    const before = await evaluate(cdp, STATE);
    const screen = await evaluate(cdp, elementProbe('/Canvas/Panel/Menu/Start_Button'));
    await touch(cdp, await pagePoint(cdp, screen.width * 0.5, screen.height * 0.42, screen.width, screen.height));
    // A stop locks the value in: the round is scored (the next round begins), or a miss ends the game.
    const after = await waitFor(cdp, 'the gauge to stop',
      `(() => { const s = ${STATE}; const r = hoist.element('/Canvas/Panel/Revive'); const t = hoist.element('/Canvas/Panel/Settlement');
        return { s, revive: !!(r && r.active), settlement: !!(t && t.active) }; })()`,
      (v) => v.s && (v.s.roundIndex > before.roundIndex || v.s.gameState !== 2 || v.revive || v.settlement), 15000);
    const how = after.s.roundIndex > before.roundIndex ? `scored: round ${after.s.roundIndex}` : after.revive ? 'missed: revive offered' : 'game over';
    const shot = await screenshot(cdp, path.join(shotDir, 'after-stop.png'));
    return `${how}; after-stop.png ${shot.bytes} bytes`;
  });

  await step('the menu in Chinese and in Thai (screenshots)', async () => {
    const notes = [];
    for (const lang of ['zh', 'th']) {
      await cdp.send('Page.navigate', { url: `${base}?lang=${lang}` });
      await waitFor(cdp, `the game running in ${lang}`, 'window.hoist && hoist.ready ? hoist.frames() : 0', (n) => n > 30, 120000, 250);
      await waitFor(cdp, `the menu in ${lang}`,
        `(() => { const s = ${STATE}; const m = hoist.element('/Canvas/Panel/Menu'); return { s, menu: m && m.active }; })()`,
        (x) => x.s && x.s.gameState === 1 && x.menu, 30000);
      const fonts = await evaluate(cdp, 'hoist.fonts');
      if (fonts.failed.length || !fonts.fetched.length) throw new Error(`the ${lang} fonts: ${JSON.stringify(fonts)}`);
      await sleep(800);
      const shot = await screenshot(cdp, path.join(shotDir, `menu-${lang}.png`));
      notes.push(`menu-${lang}.png ${shot.bytes} bytes, fetched ${fonts.fetched.join(' ')}`);
    }
    return notes.join(', ');
  });

  await step('the page logged no error', async () => {
    const bad = pageLog.filter((l) => /error|abort|exception|out of bounds/i.test(l) && !/favicon/.test(l));
    if (bad.length) throw new Error(bad.slice(0, 5).join('\n'));
    return `${pageLog.length} console lines`;
  });

  await step('?mode= starts that mode at the menu; a value that is not a mode of the row is left out, said so, and the game starts', async () => {
    await cdp.send('Page.navigate', { url: `${base}?lang=en&mode=Arrow` });
    await waitFor(cdp, 'the Arrow game', STATE, (st) => st && st.gameState === 2 && st.currentMode === 'Arrow', 120000, 250);
    const args = await evaluate(cdp, 'hoist.arguments.join(" ")');
    if (!/--mode Arrow\b/.test(args)) throw new Error(`the game's arguments: ${args}`);
    const notes = ['Arrow started'];
    // The host refuses a mode it does not know (the game would not start): the page keeps such values out.
    for (const bad of ['TossUp', 'arrow', 'Arrow --dev']) {
      await cdp.send('Page.navigate', { url: `${base}?lang=en&mode=${encodeURIComponent(bad)}` });
      await waitForMenu(cdp, `?mode=${bad}`);
      const page = await evaluate(cdp, '({ args: hoist.arguments.join(" "), log: hoist.log.filter((l) => /mode/.test(l)) })');
      if (/--mode/.test(page.args)) throw new Error(`?mode=${bad} reached the game: ${page.args}`);
      if (!page.log.some((l) => l.includes(`"${bad}" is not one of`))) throw new Error(`?mode=${bad} left out without a word: ${JSON.stringify(page.log)}`);
      notes.push(`"${bad}" left out`);
    }
    return notes.join(', ');
  });

  // The faults log on purpose, so they come after the check of the console.
  await cdp.send('Page.navigate', { url: `${base}?lang=en` });
  await saveFaults(browser, base);
  await phone(browser, base);
  await offline(browser, base, server);
}

async function phone(browser, base) {
  let cdp = browser.cdp;
  await emulatePhone(cdp);
  const middle = async (fx, fy) => {
    const r = await evaluate(cdp, `(() => { const r = document.getElementById('canvas').getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height }; })()`);
    return { x: r.left + fx * r.width, y: r.top + fy * r.height };
  };
  const touchElement = async (p) => {
    const e = await waitFor(cdp, `${p} to show`, elementProbe(p), (x) => x && x.active, 10000);
    await touch(cdp, await pagePoint(cdp, e.x, e.y, e.width, e.height));
  };

  await step('phone: a TossUp toss by touch, with the vibration of the game\'s impacts (screenshot)', async () => {
    // The bot wins a game up to the toss game (aiming at the wide "good" bands: at the few frames a second of
    // software drawing a narrow band is often jumped over); then it stops and a finger plays.
    await cdp.send('Page.navigate', { url: `${base}?lang=en&autoplay=good` });
    await waitFor(cdp, 'the toss game', STATE, (st) => st && st.gameState === 2 && st.currentMode === 'TossUp', 360000, 250);
    await evaluate(cdp, "Module.ccall('hoist_autoplay_off', null, [], [])");
    const TOSS = '/TossUp/Mode_TossUp';
    const m0 = await evaluate(cdp, elementProbe(TOSS, 'Mode_TossUp'));
    await sleep(1500);  // the toss game's entrance
    const m1 = await evaluate(cdp, elementProbe(TOSS, 'Mode_TossUp'));
    let tossed = null;
    for (let attempt = 0; attempt < 3 && !tossed; attempt++) {
      await touch(cdp, await middle(0.5, 0.45));
      tossed = await waitFor(cdp, 'the toss', elementProbe(TOSS, 'Mode_TossUp'), (x) => x && x.fields && x.fields.touchCount > m1.fields.touchCount, 3000)
        .catch(() => null);
    }
    if (!tossed) throw new Error(`no toss after three touches: ${JSON.stringify(m1.fields).slice(0, 300)}`);
    await sleep(400);
    const shot = await screenshot(cdp, path.join(shotDir, 'phone-game.png'));
    const vibrations = await evaluate(cdp, 'hoist.vibrations');
    const record = (await evaluate(cdp, STATE)).playerData;
    if (record.haveShake && vibrations.length === 0) throw new Error('the vibration option is on and nothing vibrated');
    return `touches ${m0.fields.touchCount} -> ${tossed.fields.touchCount}; ${vibrations.length} vibrations (${vibrations.slice(0, 6).join(', ')} ms); phone-game.png ${shot.bytes} bytes`;
  });

  await step('phone: the menu (screenshot); the back gesture closes a popup like Escape; the vibration option is followed', async () => {
    await cdp.send('Page.navigate', { url: `${base}?lang=en` });
    await waitForMenu(cdp, 'the phone menu');
    await sleep(800);
    const shot = await screenshot(cdp, path.join(shotDir, 'phone-menu.png'));
    await touchElement('/Canvas/Panel/Menu/Option_Button');
    await waitFor(cdp, 'the options popup', elementProbe('/Canvas/Popup/Option'), (x) => x && x.active, 10000);
    await sleep(700);
    // The vibration switch: off, and a touch of it vibrates no more.
    const shake0 = (await evaluate(cdp, STATE)).playerData.haveShake;
    await touchElement('/Canvas/Popup/Option/Shake_Button');
    await waitFor(cdp, 'the vibration option to switch', STATE, (st) => st && st.playerData.haveShake !== shake0, 10000);
    if (shake0) {
      const n = (await evaluate(cdp, 'hoist.vibrations')).length;
      await touch(cdp, await middle(0.5, 0.45));
      await sleep(600);
      if ((await evaluate(cdp, 'hoist.vibrations')).length !== n) throw new Error('it vibrated with the option off');
    }
    const backs = await evaluate(cdp, 'hoist.backs');
    await evaluate(cdp, 'history.back(), true');
    await waitFor(cdp, 'the back gesture to close the popup', elementProbe('/Canvas/Popup/Option'), (x) => x && !x.active, 10000);
    const after = await evaluate(cdp, '({ backs: hoist.backs, quit: hoist.quit, url: location.href })');
    if (after.backs !== backs + 1 || after.quit) throw new Error(`back: ${JSON.stringify(after)}`);
    return `phone-menu.png ${shot.bytes} bytes; vibration option ${shake0} -> ${!shake0}; the back closed the options`;
  });
  await step('phone: the canvas follows a lower pixel ratio (as a slow browser gets) and comes back; the game draws at each (screenshot)', async () => {
    const size = () => evaluate(cdp, `(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; })()`);
    const notes = [];
    for (const [cap, want] of [[1.5, [585, 1266]], [2, [780, 1688]]]) {
      await evaluate(cdp, `hoist.pixelRatio.set(${cap}), true`);
      const got = await size();
      if (Math.abs(got[0] - want[0]) > 2 || Math.abs(got[1] - want[1]) > 2) throw new Error(`at ${cap} the canvas is ${got.join('x')}, not ${want.join('x')}`);
      const f0 = await evaluate(cdp, 'hoist.frames()');
      await waitFor(cdp, 'frames at the new size', 'hoist.frames()', (n) => n > f0 + 10, 10000);
      await sleep(500);
      const shot = await screenshot(cdp, path.join(shotDir, `phone-menu-ratio-${cap}.png`));
      const menu = await evaluate(cdp, elementProbe('/Canvas/Panel/Menu/Start_Button'));
      if (!menu || !menu.active) throw new Error(`the menu is gone at ${cap}`);
      notes.push(`${cap}: ${got.join('x')}, ${shot.colours} colours`);
    }
    return notes.join('; ');
  });

  // A new player on a phone of their own: the tutorial.
  const tab = await openTab(browser, null, { isolated: true, phone: true });
  cdp = tab.cdp;
  try {
  await step('phone: a new player\'s tutorial fills the screen at pixel ratio 2 and a touch stops its gauge (screenshot)', async () => {
    // A notch and a home bar, where this Chromium can emulate them.
    const insets = await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34 } })
      .then(() => true, (e) => { log(`  no safe-area emulation here (${e.message})`); return false; });
    await cdp.send('Page.navigate', { url: `${base}?lang=en` });
    await waitFor(cdp, 'the tutorial game', STATE, (st) => st && st.gameState === 2 && st.currentMode === 'AutoArrow', 120000, 250);
    const fit = await evaluate(cdp, `(() => { const c = document.getElementById('canvas'); const r = c.getBoundingClientRect();
      return { css: [r.width, r.height], buffer: [c.width, c.height], layout: hoist.layout, scroll: [document.scrollingElement.scrollHeight, innerHeight],
               ratio: devicePixelRatio, realRatio: matchMedia('(resolution: 3dppx)').matches, steps: hoist.pixelRatio.steps }; })()`);
    if (Math.abs(fit.css[0] - 390) > 1 || Math.abs(fit.css[1] - 844) > 1) throw new Error(`the canvas does not fill the screen: ${JSON.stringify(fit)}`);
    // At 2, unless this slow browser made the page step down already (it says so in its steps).
    const ratio = fit.steps.length ? fit.ratio : 2;
    if (fit.ratio !== ratio || Math.abs(fit.buffer[0] - 390 * ratio) > 2 || Math.abs(fit.buffer[1] - 844 * ratio) > 2)
      throw new Error(`the canvas is not drawn at pixel ratio ${ratio}: ${JSON.stringify(fit)}`);
    if (fit.layout.screen !== '1080x2338') throw new Error(`the game is not laid out for the phone's shape: ${fit.layout.screen}`);
    // 47 and 34 CSS pixels at 1080 / 390 game pixels each.
    if (insets && fit.layout.safeAreaArg !== '130,94') throw new Error(`the safe area handed to the game: ${JSON.stringify(fit.layout)}`);
    if (fit.scroll[0] > fit.scroll[1]) throw new Error(`the page scrolls: ${JSON.stringify(fit.scroll)}`);
    let last = null, moving = 0;
    const deadline = Date.now() + 20000;
    while (moving < 3) {
      const m = await evaluate(cdp, elementProbe(MODE, 'Mode_AutoArrow'));
      const p = m && m.fields ? m.fields.progress : null;
      if (p !== null && last !== null && Math.abs(p - last) > 1e-4) moving++;
      last = p;
      if (Date.now() > deadline) throw new Error('the tutorial gauge does not move');
      await sleep(50);
    }
    const shot = await screenshot(cdp, path.join(shotDir, 'phone-tutorial.png'));
    const before = await evaluate(cdp, STATE);
    // At a few frames a second a touch may come before the tutorial takes taps: up to three, 10 s apart.
    let after = null;
    for (let attempt = 0; attempt < 3 && !after; attempt++) {
      await touch(cdp, await middle(0.5, 0.42));
      after = await waitFor(cdp, 'the tutorial gauge to stop',
        `(() => { const s = ${STATE}; const m = hoist.element('${MODE}', 'Mode_AutoArrow');
          return { s, locked: m && m.fields ? !m.fields.canControl : null }; })()`,
        (v) => v.s && (v.s.roundIndex > before.roundIndex || v.s.gameState !== 2), 10000).catch(() => null);
    }
    if (!after) throw new Error(`three touches did not stop the tutorial gauge: ${JSON.stringify(await evaluate(cdp, elementProbe(MODE, 'Mode_AutoArrow'))).slice(0, 400)}`);
    return `canvas ${fit.css.join('x')} CSS px, ${fit.buffer.join('x')} pixels${fit.steps.length ? ` (stepped down: ${fit.steps.map((x) => x.why).join('; ')})` : ''}, game laid out ${fit.layout.screen}, safe area ${fit.layout.safeAreaArg}; ` +
      `stopped: round ${after.s.roundIndex}, state ${after.s.gameState}; phone-tutorial.png ${shot.bytes} bytes`;
  });
  } finally {
    await tab.close();
  }
  await browser.cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
}

// ---- installed and offline ----
async function offline(browser, base, server) {
  const cdp = browser.cdp;
  await step('the app manifest parses and names its icons; the service worker is active', async () => {
    const m = await cdp.send('Page.getAppManifest');
    if (m.errors && m.errors.length) throw new Error(`manifest errors: ${JSON.stringify(m.errors)}`);
    const data = JSON.parse(m.data || '{}');
    const icons = (data.icons || []).map((i) => `${i.src} ${i.sizes} ${i.purpose || 'any'}`);
    for (const want of ['192x192', '512x512']) if (!icons.some((i) => i.includes(want))) throw new Error(`no ${want} icon: ${icons}`);
    if (!icons.some((i) => i.includes('maskable'))) throw new Error(`no maskable icon: ${icons}`);
    if (data.display !== 'standalone' || data.orientation !== 'portrait') throw new Error(`display ${data.display}, orientation ${data.orientation}`);
    for (const i of data.icons) {
      const ok = await evaluate(cdp, `fetch(${JSON.stringify(i.src)}).then((r) => r.ok && r.headers.get('content-type') === 'image/png')`);
      if (!ok) throw new Error(`the icon ${i.src} does not load`);
    }
    const sw = await waitFor(cdp, 'the service worker', `navigator.serviceWorker.getRegistration().then((r) => ({
        active: !!(r && r.active && r.active.state === 'activated'), controlled: !!navigator.serviceWorker.controller }))`,
      (x) => x.active, 60000, 250);
    const caches = await evaluate(cdp, `caches.keys()`);
    const build = await evaluate(cdp, 'hoist.build');
    if (caches.length !== 1 || caches[0] !== `hoist-${build}`) throw new Error(`caches ${JSON.stringify(caches)} for build ${build}`);
    return `${data.name} (${data.short_name}): ${icons.join('; ')}; worker active, cache ${caches[0]}`;
  });

  await step('offline: with no network and no server, the game starts from the cache, reaches the menu and plays (screenshot)', async () => {
    await new Promise((resolve) => { server.close(resolve); server.closeAllConnections && server.closeAllConnections(); setTimeout(resolve, 3000); });
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    try {
      await cdp.send('Page.navigate', { url: `${base}?lang=en` });
      await waitForMenu(cdp, 'offline');
      const start = await waitFor(cdp, 'the Start button', elementProbe('/Canvas/Panel/Menu/Start_Button'), (e) => e && e.active, 10000);
      await sleep(800);
      const shot = await screenshot(cdp, path.join(shotDir, 'offline-start.png'));
      await touch(cdp, await pagePoint(cdp, start.x, start.y, start.width, start.height));
      await waitFor(cdp, 'a game offline', STATE, (st) => st && st.gameState === 2, 15000);
      const online = await evaluate(cdp, 'navigator.onLine');
      return `navigator.onLine ${online}; offline-start.png ${shot.bytes} bytes; a game started`;
    } finally {
      await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 }).catch(() => {});
    }
  });
}

async function main() {
  const watchdog = setTimeout(() => {
    console.error(`test.js: the whole run took longer than ${WHOLE_RUN_LIMIT_MS / 60000} minutes; stopping`);
    process.exit(1);
  }, WHOLE_RUN_LIMIT_MS);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'hoist-web-test-'));
  let server = null, browser = null;
  let code = 0;
  try {
    const port = await new Promise((resolve, reject) => {
      server = serve(buildDir, 0, resolve);
      server.on('error', reject);
    });
    const base = `http://127.0.0.1:${port}/`;
    log(`serving ${path.resolve(buildDir)} on ${base}; screenshots to ${shotDir}`);
    browser = await launchBrowser(profile);
    const pageLog = [];
    browser.cdp.on((msg) => {
      if (msg.method === 'Runtime.consoleAPICalled') {
        const text = msg.params.args.map((a) => (a.value !== undefined ? a.value : a.description)).join(' ');
        pageLog.push(`${msg.params.type}: ${text}`);
      } else if (msg.method === 'Runtime.exceptionThrown') {
        const d = msg.params.exceptionDetails;
        pageLog.push(`exception: ${(d.exception && d.exception.description) || d.text}`);
      }
    });
    await run(browser, base, pageLog, server);
    fs.writeFileSync(path.join(shotDir, 'console.log'), pageLog.join('\n') + '\n');
  } catch (e) {
    code = 1;
    if (!failed) {
      failed++;
      log(`FAIL setting up: ${e.message}`);
    }
    if (browser) log(`chromium's last words:\n${browser.stderr().slice(-1500)}`);
  } finally {
    if (browser) await stopBrowser(browser);
    if (server && server.listening) server.close();
    if (!keepProfile) {
      // The browser may still be writing its profile as it goes.
      try { fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 }); } catch (e) { log(`the profile ${profile} stays: ${e.message}`); }
    }
    clearTimeout(watchdog);
  }
  log(`browser test done in ${((Date.now() - started) / 1000).toFixed(0)} s`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(code);
}

main();
