// The browser build in headless Chromium, driven like a player through the DevTools protocol:
//   node tools/web/test.js BUILD_DIR [--shots DIR] [--keep-profile]
// 1. A fresh browser profile: the game loads, the tutorial's gauge runs (screenshot), the bot
//    (?autoplay=perfect) wins it and the game returns to the menu; the save reaches IndexedDB.
// 2. Reload without the bot: the save is still there and the menu is up (screenshot); a mouse click on Start
//    starts a game; a touch on the stage stops the gauge, and sound is running after those gestures.
// Every wait is bounded; the first failure ends the run with its reason and exit code 1.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const WebSocket = require('ws');
const { serve } = require('./serve.js');

const argv = process.argv.slice(2);
const buildDir = argv[0];
if (!buildDir || !fs.existsSync(path.join(buildDir, 'index.html'))) {
  console.error('usage: node test.js BUILD_DIR [--shots DIR]   (build it first: ./dev web)');
  process.exit(2);
}
const shotsArg = argv.indexOf('--shots');
const shotDir = shotsArg >= 0 ? argv[shotsArg + 1] : path.join(path.dirname(path.resolve(buildDir)), 'web-test');
const keepProfile = argv.includes('--keep-profile');
const WHOLE_RUN_LIMIT_MS = 8 * 60 * 1000;

let passed = 0, failed = 0;
const started = Date.now();
function log(text) { console.log(`[${((Date.now() - started) / 1000).toFixed(1).padStart(6)} s] ${text}`); }
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- a small DevTools protocol client ----
class Cdp {
  constructor(url) {
    this.ws = new WebSocket(url, { perMessageDeflate: false, maxPayload: 256 * 1024 * 1024 });
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.ws.on('message', (data) => {
      const msg = JSON.parse(data.toString());
      if (msg.id && this.waiting.has(msg.id)) {
        const { resolve, reject, timer, method } = this.waiting.get(msg.id);
        this.waiting.delete(msg.id);
        clearTimeout(timer);
        if (msg.error) reject(new Error(`${method}: ${msg.error.message}`));
        else resolve(msg.result);
      } else if (msg.method) {
        for (const l of this.listeners) l(msg);
      }
    });
    this.ws.on('close', () => {
      for (const { reject, timer } of this.waiting.values()) { clearTimeout(timer); reject(new Error('the browser closed the connection')); }
      this.waiting.clear();
    });
  }
  open(timeoutMs) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('no DevTools connection in time')), timeoutMs);
      this.ws.once('open', () => { clearTimeout(timer); resolve(); });
      this.ws.once('error', (e) => { clearTimeout(timer); reject(e); });
    });
  }
  send(method, params = {}, timeoutMs = 20000) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiting.delete(id);
        reject(new Error(`${method}: no answer in ${timeoutMs} ms`));
      }, timeoutMs);
      this.waiting.set(id, { resolve, reject, timer, method });
      this.ws.send(JSON.stringify({ id, method, params }));
    });
  }
  on(fn) { this.listeners.push(fn); }
  close() { try { this.ws.close(); } catch (e) { /* already gone */ } }
}

function httpJson(url, timeoutMs) {
  return new Promise((resolve, reject) => {
    const req = http.get(url, (res) => {
      let body = '';
      res.on('data', (c) => (body += c));
      res.on('end', () => { try { resolve(JSON.parse(body)); } catch (e) { reject(e); } });
    });
    req.setTimeout(timeoutMs, () => req.destroy(new Error(`${url}: no answer`)));
    req.on('error', reject);
  });
}

// ---- the browser ----
function findChromium() {
  for (const c of [process.env.HOIST_CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (c && fs.existsSync(c)) return c;
  }
  throw new Error('chromium is not installed (Debian package chromium; ./dev web test installs it)');
}

async function launchBrowser(profile) {
  const args = [
    '--headless=new', '--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--no-first-run', '--no-default-browser-check', '--disable-extensions', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--metrics-recording-only', '--mute-audio',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows',
    '--window-size=540,960', `--user-data-dir=${profile}`, '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0',
    'about:blank',
  ];
  const proc = spawn(findChromium(), args, { stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  proc.stderr.on('data', (c) => { stderr += c; if (stderr.length > 20000) stderr = stderr.slice(-20000); });
  const portFile = path.join(profile, 'DevToolsActivePort');
  const deadline = Date.now() + 60000;
  while (!fs.existsSync(portFile) || fs.readFileSync(portFile, 'utf8').split('\n').length < 2) {
    if (proc.exitCode !== null) throw new Error(`chromium exited at start (${proc.exitCode}):\n${stderr.slice(-2000)}`);
    if (Date.now() > deadline) throw new Error(`chromium did not open DevTools in 60 s:\n${stderr.slice(-2000)}`);
    await sleep(100);
  }
  const port = Number(fs.readFileSync(portFile, 'utf8').split('\n')[0]);
  let page = null;
  for (let i = 0; i < 50 && !page; i++) {
    const targets = await httpJson(`http://127.0.0.1:${port}/json/list`, 5000);
    page = targets.find((t) => t.type === 'page');
    if (!page) await sleep(100);
  }
  if (!page) throw new Error('chromium shows no page');
  const cdp = new Cdp(page.webSocketDebuggerUrl);
  await cdp.open(10000);
  return { proc, cdp, stderr: () => stderr };
}

// ---- reading the page ----
async function evaluate(cdp, expression, timeoutMs = 10000) {
  const r = await cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true }, timeoutMs);
  if (r.exceptionDetails) {
    const d = r.exceptionDetails;
    throw new Error(`page script failed: ${(d.exception && d.exception.description) || d.text}`);
  }
  return r.result.value;
}

// Polls `probe` (an expression) until `accept(value)` holds; fails with the last value after `timeoutMs`.
async function waitFor(cdp, what, probe, accept, timeoutMs, everyMs = 100) {
  const deadline = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await evaluate(cdp, probe);
    const pageError = await evaluate(cdp, 'window.hoist ? window.hoist.error : null');
    if (pageError) throw new Error(`${what}: the page reports an error: ${pageError}`);
    if (accept(last)) return last;
    if (Date.now() > deadline) throw new Error(`${what}: not within ${timeoutMs / 1000} s (last seen: ${JSON.stringify(last).slice(0, 600)})`);
    await sleep(everyMs);
  }
}

const STATE = 'window.hoist && hoist.ready ? hoist.state() : null';
const elementProbe = (p, type) => `window.hoist && hoist.ready ? hoist.element(${JSON.stringify(p)}, ${JSON.stringify(type || '')}) : null`;
const MODE = '/Modes/Mode_AutoArrow';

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

// A PNG of the page; a frame that comes out blank (a known hiccup of software WebGL) is taken again.
async function screenshot(cdp, file) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  for (let attempt = 1; attempt <= 4; attempt++) {
    const r = await cdp.send('Page.captureScreenshot', { format: 'png' }, 30000);
    const png = Buffer.from(r.data, 'base64');
    // Judge the PNG itself (the canvas cannot be read back once its frame is shown): count its colours.
    const stats = await evaluate(cdp, `new Promise((resolve, reject) => {
      const img = new Image();
      img.onload = () => {
        const probe = document.createElement('canvas'); probe.width = 90; probe.height = 160;
        const g = probe.getContext('2d'); g.drawImage(img, 0, 0, 90, 160);
        const d = g.getImageData(0, 0, 90, 160).data; const seen = new Set(); let lit = 0;
        for (let i = 0; i < d.length; i += 4) {
          seen.add((d[i] >> 4) * 256 + (d[i + 1] >> 4) * 16 + (d[i + 2] >> 4));
          if (d[i] + d[i + 1] + d[i + 2] > 90) lit++;
        }
        resolve({ colours: seen.size, lit: lit / (d.length / 4) });
      };
      img.onerror = () => reject(new Error('the screenshot does not decode'));
      img.src = 'data:image/png;base64,${r.data}';
    })`, 20000);
    const blank = stats.colours < 24 || stats.lit < 0.2;
    if (!blank) {
      fs.writeFileSync(file, png);
      return { bytes: png.length, colours: stats.colours, lit: stats.lit, attempt };
    }
    log(`  screenshot ${path.basename(file)} came out blank (${stats.colours} colours, ${(stats.lit * 100).toFixed(0)}% lit; attempt ${attempt}); taking it again`);
    await sleep(500);
  }
  throw new Error(`${file}: every screenshot came out blank`);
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

async function run(cdp, base, pageLog) {
  await cdp.send('Page.enable');
  await cdp.send('Runtime.enable');
  await cdp.send('Emulation.setDeviceMetricsOverride', { width: 450, height: 800, deviceScaleFactor: 1, mobile: false });
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });

  let savedRecord = null;
  await step('a fresh visit loads the game and it runs', async () => {
    await cdp.send('Page.navigate', { url: `${base}?autoplay=perfect&lang=en` });
    const frames = await waitFor(cdp, 'the game running', 'window.hoist ? hoist.frames() : 0', (n) => n > 30, 120000, 250);
    const saves = await evaluate(cdp, 'hoist.saves');
    if (saves.storage !== 'indexeddb') throw new Error(`saves are not in IndexedDB: ${JSON.stringify(saves)}`);
    return `${frames} frames, saves in ${saves.storage}`;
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
      (v) => v.s && v.s.gameState === 1 && v.menu && v.s.playerData && v.s.playerData.isBeenPlayAutoArrow, 180000, 250);
    const saves = await waitFor(cdp, 'the save pushed to IndexedDB', 'hoist.saves', (s) => s.pushes > 0 && !s.inFlight && !s.pending, 20000);
    const state = await evaluate(cdp, STATE);
    savedRecord = state.playerData;
    return `figure level ${savedRecord.figureDatas[0].level}, exp ${savedRecord.figureDatas[0].exp}; ${saves.pushes} pushes`;
  });

  await step('after a reload the save is there and the menu is up (screenshot)', async () => {
    await cdp.send('Page.navigate', { url: `${base}?lang=en` });
    await waitFor(cdp, 'the game running again', 'window.hoist ? hoist.frames() : 0', (n) => n > 30, 120000, 250);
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
      await waitFor(cdp, `the game running in ${lang}`, 'window.hoist ? hoist.frames() : 0', (n) => n > 30, 120000, 250);
      await waitFor(cdp, `the menu in ${lang}`,
        `(() => { const s = ${STATE}; const m = hoist.element('/Canvas/Panel/Menu'); return { s, menu: m && m.active }; })()`,
        (x) => x.s && x.s.gameState === 1 && x.menu, 30000);
      await sleep(800);
      const shot = await screenshot(cdp, path.join(shotDir, `menu-${lang}.png`));
      notes.push(`menu-${lang}.png ${shot.bytes} bytes`);
    }
    return notes.join(', ');
  });

  await step('the page logged no error', async () => {
    const bad = pageLog.filter((l) => /error|abort|exception|out of bounds/i.test(l) && !/favicon/.test(l));
    if (bad.length) throw new Error(bad.slice(0, 5).join('\n'));
    return `${pageLog.length} console lines`;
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
    await run(browser.cdp, base, pageLog);
    fs.writeFileSync(path.join(shotDir, 'console.log'), pageLog.join('\n') + '\n');
  } catch (e) {
    code = 1;
    if (!failed) {
      failed++;
      log(`FAIL setting up: ${e.message}`);
    }
    if (browser) log(`chromium's last words:\n${browser.stderr().slice(-1500)}`);
  } finally {
    if (browser) {
      browser.cdp.close();
      browser.proc.kill('SIGTERM');
      await Promise.race([new Promise((r) => browser.proc.once('exit', r)), sleep(5000)]);
      if (browser.proc.exitCode === null) browser.proc.kill('SIGKILL');
    }
    if (server) server.close();
    if (!keepProfile) fs.rmSync(profile, { recursive: true, force: true });
    clearTimeout(watchdog);
  }
  log(`browser test done in ${((Date.now() - started) / 1000).toFixed(0)} s`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(code);
}

main();
