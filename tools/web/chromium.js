// Headless Chromium driven through the DevTools protocol (with Debian's node-ws): starting it, a small
// protocol client, reading the page, screenshots. Used by tools/web/test.js and tools/bench/web.js.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');
const WebSocket = require('ws');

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

// Headless Chromium with software WebGL (SwiftShader) and a profile of its own, `windowSize` "W,H"; `extraArgs`
// go to its command line. Returns the process, a DevTools connection to its page and one to the browser.
async function launchBrowser(profile, options = {}) {
  const args = [
    '--headless=new', '--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--no-first-run', '--no-default-browser-check', '--disable-extensions', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--metrics-recording-only', '--mute-audio',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows',
    `--window-size=${options.windowSize || '540,960'}`, `--user-data-dir=${profile}`, '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0',
    ...(options.extraArgs || []), 'about:blank',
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
  // The browser's own connection: contexts of their own (a new player) are made there.
  const version = await httpJson(`http://127.0.0.1:${port}/json/version`, 5000);
  const browserCdp = new Cdp(version.webSocketDebuggerUrl);
  await browserCdp.open(10000);
  return { proc, cdp, browserCdp, port, stderr: () => stderr };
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

// Ends the browser started by launchBrowser: its connections, then the process (killed after 5 s).
async function stopBrowser(browser) {
  browser.cdp.close();
  browser.browserCdp.close();
  browser.proc.kill('SIGTERM');
  await Promise.race([new Promise((r) => browser.proc.once('exit', r)), sleep(5000)]);
  if (browser.proc.exitCode === null) browser.proc.kill('SIGKILL');
}

// A phone: 390 x 844 CSS pixels at a pixel ratio of 3, touch only (the page caps the ratio it draws at to 2).
async function emulatePhone(cdp, pixelRatio = 3) {
  await cdp.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: pixelRatio, mobile: true,
    screenOrientation: { type: 'portraitPrimary', angle: 0 } });
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
}


// A PNG of the page; a frame that comes out blank (a known hiccup of software WebGL) is taken again.
// `onBlank(text)` hears of each retake.
async function screenshot(cdp, file, onBlank = () => {}) {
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
    onBlank(`screenshot ${path.basename(file)} came out blank (${stats.colours} colours, ${(stats.lit * 100).toFixed(0)}% lit; attempt ${attempt}); taking it again`);
    await sleep(500);
  }
  throw new Error(`${file}: every screenshot came out blank`);
}

module.exports = { sleep, Cdp, httpJson, findChromium, launchBrowser, stopBrowser, evaluate, waitFor, emulatePhone, screenshot };
