// The browser build's cost in headless Chromium, page by page, against a minimal SDL page (called by
// tools/bench/web.sh, which builds the pages and runs the busy threads):
//   node tools/bench/web.js pass GAME_DIR MINIMAL_DIR OUT.json [--label L] [--seconds S] [--warmup S] [--shots DIR]
//                               [--pages minimal,TossUp,menu,...]   (the first is the table's yardstick)
//                               [--ratio R]   the phone's pixel ratio (default 3)
//                               [--inject FILE]   a script each page runs first (for experiments)
//                               [--query Q]   more of the game's address options (ratio=2: no stepping down)
//   node tools/bench/web.js table OUT.json...
// A pass measures, each in a browser of its own started afresh, on Chromium's phone emulation (390x844 CSS
// pixels at pixel ratio 3, which the pages cap to 2: a 780x1688 canvas):
//   minimal   bench/web/minimal.c: an SDL window cleared and presented each frame
//   TossUp    a new player's first game (the bot, ?autoplay=good), which hands over to the toss game
//   menu      the menu of the player that game left (the same saved profile for every page below)
//   AutoArrow, Arrow, Rhythm_0, WheelSurf: ?mode=NAME&autoplay=good (the bot aims at the wide bands: at a few
//             frames a second it would jump over the narrow ones and lose at once)
// For each page, after it reached what it measures and a warm-up: frames the page ran per second (its main
// loop is one call per requestAnimationFrame: the game's frame counter, the minimal page's own) and the CPU
// seconds of all the browser's processes (utime + stime of its whole process tree, from /proc) per second.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve } = require('../web/serve.js');
const { sleep, launchBrowser, stopBrowser, evaluate, waitFor, emulatePhone, screenshot } = require('../web/chromium.js');

const started = Date.now();
function log(text) { console.error(`[${((Date.now() - started) / 1000).toFixed(1).padStart(6)} s] ${text}`); }

function option(args, name, fallback) {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
}

// ---- CPU of a process tree ----
const TICKS = (() => { try { return Number(execFileSync('getconf', ['CLK_TCK']).toString()) || 100; } catch (e) { return 100; } })();

// pid -> { ppid, ticks } for every process of the machine.
function processTable() {
  const table = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try { stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8'); } catch (e) { continue; }  // gone meanwhile
    // "pid (comm) state ppid ...": the name may hold spaces and parentheses, so split after the last ')'.
    const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    table.set(Number(name), { ppid: Number(f[1]), ticks: Number(f[11]) + Number(f[12]) });  // utime, stime
  }
  return table;
}

// What a Chromium process is: "browser", or its --type (renderer, gpu-process, utility, zygote...).
const kinds = new Map();
function kindOf(pid) {
  if (!kinds.has(pid)) {
    let kind = '?';
    try {
      // (Chromium rewrites its processes' titles: the arguments may come as one line.)
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').replace(/\0/g, ' ');
      const t = /--type=(\S+)/.exec(cmd);
      kind = t ? t[1] : /chrom/.test(cmd) ? 'browser' : path.basename(cmd.split(' ')[0] || '?');
    } catch (e) { /* gone */ }
    kinds.set(pid, kind);
  }
  return kinds.get(pid);
}

// CPU ticks and kind of `root` and all its descendants, by pid.
function treeTicks(root) {
  const table = processTable();
  const children = new Map();
  for (const [pid, p] of table) {
    if (!children.has(p.ppid)) children.set(p.ppid, []);
    children.get(p.ppid).push(pid);
  }
  const out = new Map();
  const todo = [root];
  while (todo.length) {
    const pid = todo.pop();
    if (!table.has(pid)) continue;
    out.set(pid, { ticks: table.get(pid).ticks, kind: kindOf(pid) });
    for (const c of children.get(pid) || []) todo.push(c);
  }
  return out;
}

// CPU seconds the tree used between two readings: a process started in between counts whole (a process
// that ended in between is lost: Chromium keeps its processes for the page's life).
function cpuSeconds(before, after) {
  let ticks = 0;
  const byKind = {};
  for (const [pid, p] of after) {
    const d = p.ticks - (before.has(pid) ? before.get(pid).ticks : 0);
    ticks += d;
    byKind[p.kind] = (byKind[p.kind] || 0) + d / TICKS;
  }
  return { total: ticks / TICKS, byKind };
}

// ---- the pages ----
const STATE = 'window.hoist && hoist.ready ? hoist.state() : null';
const GAME_FRAMES = 'window.hoist && hoist.ready ? hoist.frames() : 0';
const MENU = `(() => { const s = ${STATE}; const m = s && hoist.element('/Canvas/Panel/Menu');
  return s ? { state: s.gameState, mode: s.currentMode.trim(), menu: !!(m && m.active) } : null; })()`;
const inMode = (mode) => (x) => x && x.state === 2 && x.mode === mode;

// One page in a fresh browser: load, wait for `reached`, warm up, measure; `then(cdp)` runs after.
async function measurePage(page, opts) {
  const browser = await launchBrowser(page.profile, { windowSize: '390,844' });
  try {
    const cdp = browser.cdp;
    await cdp.send('Page.enable');
    await cdp.send('Runtime.enable');
    await emulatePhone(cdp, opts.ratio);
    if (opts.inject) await cdp.send('Page.addScriptToEvaluateOnNewDocument', { source: fs.readFileSync(opts.inject, 'utf8') });
    await cdp.send('Page.navigate', { url: page.url });
    await waitFor(cdp, `${page.name}: running`, page.frames, (n) => n > 30, 120000, 250);
    if (page.reached) await waitFor(cdp, `${page.name}: ${page.reachedText}`, MENU, page.reached, page.reachLimitMs || 120000, 250);
    if (page.skip) {
      if (page.then) await page.then(cdp);
      log(`${page.name}: reached (not measured)`);
      return null;
    }
    // A slow browser makes the game's page draw with fewer pixels (tools/web/pre.js, within its first
    // 15 s or so): measured once that has settled (18 s into the page and no step for 7 s), up to 30 s.
    if (page.frames === GAME_FRAMES) {
      await waitFor(cdp, `${page.name}: the pixel ratio settling`, `(() => { const r = hoist.pixelRatio;
        if (!r || !r.watching) return true; const s = r.steps[r.steps.length - 1];
        return performance.now() > 18000 && performance.now() - (s ? s.at : 0) > 7000; })()`, (x) => x, 30000, 250)
        .catch(() => log(`  ${page.name}: the pixel ratio still moves`));
    }
    await sleep(opts.warmup * 1000);
    const at = async () => ({ frames: await evaluate(cdp, page.frames), ticks: treeTicks(browser.proc.pid), t: process.hrtime.bigint() });
    const canvasAtStart = await evaluate(cdp, `(() => { const c = document.getElementById('canvas'); return c.width + 'x' + c.height; })()`);
    const a = await at();
    // A game that ends (or hands over) before the time is up is measured up to there.
    const until = Date.now() + opts.seconds * 1000;
    while (Date.now() < until) {
      await sleep(Math.min(500, until - Date.now()));
      if (page.reached && !page.reached(await evaluate(cdp, MENU))) break;
    }
    const b = await at();
    const wall = Number(b.t - a.t) / 1e9;
    const cpu = cpuSeconds(a.ticks, b.ticks);
    const split = Object.entries(cpu.byKind).filter(([, v]) => v > 0).sort((x, y) => y[1] - x[1])
      .map(([k, v]) => `${k} ${(v / wall).toFixed(2)}`).join(', ');
    const view = await evaluate(cdp, `(() => { const c = document.getElementById('canvas');
      return { buffer: c.width + 'x' + c.height, ratio: devicePixelRatio, steps: window.hoist && hoist.pixelRatio ? hoist.pixelRatio.steps.map((s) => s.why) : [] }; })()`);
    if (view.buffer !== canvasAtStart) view.buffer = `${canvasAtStart}->${view.buffer}`;
    const end = page.frames === GAME_FRAMES ? await evaluate(cdp, MENU) : null;
    const row = {
      page: page.name, label: opts.label, seconds: wall, fps: (b.frames - a.frames) / wall,
      cpu: cpu.total / wall, split, processes: b.ticks.size, canvas: view.buffer, ratio: view.ratio, steps: view.steps,
      end: end ? `${end.state === 2 ? end.mode : end.menu ? 'menu' : `state ${end.state}`}` : '',
    };
    if (opts.shots && page.name !== 'minimal') await screenshot(cdp, path.join(opts.shots, `${opts.label}-${page.name}.png`), (t) => log(`  ${t}`)).catch((e) => log(`  ${e.message}`));
    if (page.then) await page.then(cdp);
    log(`${page.name}: ${row.fps.toFixed(1)} frames/s, ${row.cpu.toFixed(2)} CPU s/s (${split}) over ${wall.toFixed(1)} s, ${row.processes} processes, canvas ${row.canvas}${row.steps.length ? ` (${row.steps.join('; ')})` : ''}${row.end ? `, at the end: ${row.end}` : ''}`);
    return row;
  } finally {
    await stopBrowser(browser);
  }
}

async function pass(args) {
  const [gameDir, minimalDir, outFile] = args;
  const opts = { label: option(args, '--label', 'run'), seconds: Number(option(args, '--seconds', '10')),
                 warmup: Number(option(args, '--warmup', '3')), shots: option(args, '--shots', null),
                 pages: option(args, '--pages', null), ratio: Number(option(args, '--ratio', '3')),
                 inject: option(args, '--inject', null), query: option(args, '--query', '') };
  const wanted = (name) => !opts.pages || opts.pages.split(',').includes(name);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'hoist-web-bench-'));
  const servers = [];
  const listen = (dir) => new Promise((resolve, reject) => {
    const s = serve(dir, 0, resolve);
    s.on('error', reject);
    servers.push(s);
  });
  const rows = [];
  try {
    const game = `http://127.0.0.1:${await listen(gameDir)}/`;
    const minimal = `http://127.0.0.1:${await listen(minimalDir)}/minimal.html`;
    const fresh = (name) => { const p = path.join(work, name); fs.mkdirSync(p); return p; };
    // (Without the last browser's port file and locks: the next browser writes its own.)
    const copy = (name) => {
      const p = path.join(work, name);
      fs.cpSync(path.join(work, 'player'), p, { recursive: true, filter: (src) => !/^(DevToolsActivePort|Singleton.*)$/.test(path.basename(src)) });
      return p;
    };

    if (wanted('minimal')) rows.push(await measurePage({ name: 'minimal', profile: fresh('minimal'), url: minimal, frames: 'window.Module && Module.frames ? Module.frames() : 0' }, opts));
    // A new player: the bot wins the first game, which hands over to the toss game; measured there. Its
    // profile, with the save that game made, is every later page's player.
    rows.push(await measurePage({ name: 'TossUp', skip: !wanted('TossUp'), profile: fresh('player'), url: `${game}?lang=en&seed=7&autoplay=good${opts.query ? `&${opts.query}` : ''}`, frames: GAME_FRAMES,
      reached: inMode('TossUp'), reachedText: 'the first game handing over to the toss game', reachLimitMs: 300000,
      then: (cdp) => waitFor(cdp, 'the save', 'hoist.saves', (s) => s.pushes > 0 && !s.inFlight && !s.pending, 30000) }, opts));
    if (wanted('menu')) rows.push(await measurePage({ name: 'menu', profile: copy('menu'), url: `${game}?lang=en&seed=7${opts.query ? `&${opts.query}` : ''}`, frames: GAME_FRAMES,
      reached: (x) => x && x.state === 1 && x.menu, reachedText: 'the menu' }, opts));
    for (const mode of ['AutoArrow', 'Arrow', 'Rhythm_0', 'WheelSurf'].filter(wanted)) {
      rows.push(await measurePage({ name: mode, profile: copy(mode), url: `${game}?lang=en&seed=7&mode=${mode}&autoplay=good${opts.query ? `&${opts.query}` : ''}`,
        frames: GAME_FRAMES, reached: inMode(mode), reachedText: `${mode} playing` }, opts));
    }
  } finally {
    for (const s of servers) s.close();
    fs.rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  }
  fs.writeFileSync(outFile, JSON.stringify({ label: opts.label, seconds: opts.seconds, warmup: opts.warmup, load: os.loadavg(), rows: rows.filter(Boolean) }, null, 1));
}

// ---- the table ----
function table(files) {
  const passes = files.map((f) => JSON.parse(fs.readFileSync(f, 'utf8')));
  const first = passes[0].rows[0];
  console.log(`headless Chromium, software WebGL (SwiftShader); phone emulation 390x844 CSS px at pixel ratio 3, ` +
              `drawn at ${first.ratio} (canvas ${first.canvas}); ${passes[0].seconds} s measured after ${passes[0].warmup} s of warm-up`);
  console.log('fps: frames the page ran per second; CPU: CPU seconds of all the browser\'s processes per second; x: CPU / the minimal page\'s');
  const head = ['page'.padEnd(10)];
  for (const p of passes) head.push(`${p.label}: fps`.padStart(13), 'CPU'.padStart(6), 'x'.padStart(6));
  head.push('  at the end');
  console.log(head.join(''));
  for (let i = 0; i < passes[0].rows.length; i++) {
    const line = [passes[0].rows[i].page.padEnd(10)];
    const ends = [];
    for (const p of passes) {
      const r = p.rows[i], base = p.rows[0];
      line.push(r.fps.toFixed(1).padStart(13), r.cpu.toFixed(2).padStart(6), (r.cpu / base.cpu).toFixed(2).padStart(6));
      if (r.end && r.end !== r.page) ends.push(`${p.label}: ${r.end} after ${r.seconds.toFixed(1)} s`);
      if (r.canvas !== first.canvas) ends.push(`${p.label}: canvas ${r.canvas}`);
    }
    if (ends.length) line.push(`  ${ends.join(', ')}`);
    console.log(line.join(''));
  }
  for (const p of passes) console.log(`${p.label}: load average ${p.load.map((x) => x.toFixed(1)).join(' ')} at its end`);
}

const [cmd, ...rest] = process.argv.slice(2);
if (cmd === 'pass' && rest.length >= 3) {
  pass(rest).then(() => process.exit(0), (e) => { console.error(`web bench: ${e.message}`); process.exit(1); });
} else if (cmd === 'table' && rest.length >= 1) {
  table(rest);
} else {
  console.error('usage: node tools/bench/web.js pass GAME_DIR MINIMAL_DIR OUT.json [--label L] [--seconds S] [--warmup S] [--shots DIR] [--pages P,Q]\n' +
                '       node tools/bench/web.js table OUT.json...');
  process.exit(2);
}
