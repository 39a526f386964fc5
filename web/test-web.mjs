// The browser test (make test-web; web/test.sh runs it). Serves the pages with web/serve.py (as
// make serve-web does), drives headless Chromium through puppeteer-core and checks, as a player
// would see it:
//   - the page players get (build/web): over an emulated 4 Mbit/s, 100 ms link a cold load
//     transfers at most 1.2 MB, and a warm load takes every file from the service worker (the
//     first frames' times, against targets of 3.5 s and 0.5 s, are printed, not asserted); the
//     worker is activated, the page is installable, it has none of the test build's hooks, and
//     it refuses a ?board= origin its build does not list (and its Content-Security-Policy
//     stops the connection);
//   - the test page (build/web-test-page), the same game with hooks to read and steer it:
//     the menu matches the native software-rendered picture of the same frame, within tolerance;
//     Escape on the menu leaves the game running; a tap on Play starts the run and the sound, and
//     a hidden tab's sound is suspended; taps hop the ball, the run ends and the best is stored,
//     and survives a reload; a reload offline plays;
//   - two tabs: the second plays in memory and says so, the first's best is never lowered, and
//     when the first closes the second takes the stored progress over;
//   - without WebGL the menu fills a high-density canvas and Play works where it is drawn; without
//     WebAssembly the page says why it cannot start; with storage refused the game still plays
//     and the page says progress is not kept, and the canvas is drawn at the device pixel ratio;
//   - the online board: the page posts the run it played to a real board server on another
//     origin, which replays it with the native engine and stores its score; the leaderboard card
//     reads the board back. With the server stopped a game over queues its run in the page's
//     storage, and a later visit sends it once the server is back.
// The figures of the page players get are printed and written to OUT/performance.json.
//
// Usage: node test-web.mjs --web DIR --test-page DIR --modules DIR --reference PNG
//                          --reference-frame N --out DIR --server HOPBALL-SERVER
//                          --settings SETTINGS.JSON --serve SERVE.PY
// Chromium is `chromium` on PATH unless HOPBALL_CHROMIUM names the binary.
import { createRequire } from 'node:module';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

// The page players get, over the emulated phone link (4 Mbit/s each way, 100 ms round trip).
const kLink = { offline: false, latency: 100, downloadThroughput: 4e6 / 8, uploadThroughput: 4e6 / 8 };
const kColdBytes = 1.2e6;
const kColdFirstFrameMs = 3500;
const kWarmFirstFrameMs = 500;
// Tolerance of the menu picture against the native one: the browser draws through WebGL, the
// native build with SDL's software renderer, so edges and gradients differ by a few levels and
// text antialiasing differs at glyph edges. A pixel "differs" when a channel is off by more than
// kPixelLevels; at most kMaxDifferingShare of the pixels may, and the mean channel error must stay
// under kMaxMeanError levels.
const kPixelLevels = 48;
const kMaxDifferingShare = 0.03;
const kMaxMeanError = 4.0;
// The menu's Play button and a spot in the play area, in the 540x960 frame (top-left origin).
const kPlayButton = { x: 270, y: 560 };
const kPlayArea = { x: 270, y: 480 };
// Game frames the advised taps get to move the score (a minute of play at 60 frames a second).
const kScoreFrames = 3600;
// The score the advised taps play on to, for the board server to check: long enough a run that
// a world built differently in the browser (another draw of the random source, another physics
// result) would show as another score when the server replays it.
const kRunScore = 10;

function args() {
  const out = {};
  const argv = process.argv.slice(2);
  for (let i = 0; i + 1 < argv.length; i += 2) out[argv[i].replace(/^--/, '')] = argv[i + 1];
  for (const k of ['web', 'test-page', 'modules', 'reference', 'reference-frame', 'out', 'server',
                   'settings', 'serve'])
    if (!out[k]) throw new Error(`missing --${k}`);
  return out;
}

function findChromium() {
  if (process.env.HOPBALL_CHROMIUM) return process.env.HOPBALL_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', 'command -v "$1"', 'sh', name]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error('chromium not found on PATH (install it, or set HOPBALL_CHROMIUM)');
}

// A page directory served by web/serve.py on a free port of 127.0.0.1.
function servePage(script, dir) {
  const child = spawn('python3', [script, dir, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /serving (http:\/\/\S+\/)/.exec(out);
      if (m) resolve({ child, url: m[1] });
    });
    child.on('exit', (code) => reject(new Error(`serve.py ended (${code}): ${out}`)));
  });
}

function stopChild(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) return resolve();
    child.removeAllListeners('exit');
    child.on('exit', () => resolve());
    child.kill('SIGTERM');
  });
}

// A board server on 127.0.0.1 (port 0: any free one), taking calls from pages of `origin`.
function startBoardServer(bin, dataDir, origin, port = 0) {
  // The server refuses to run as root: started as root, it runs as nobody.
  const asUser = process.getuid && process.getuid() === 0 ? ['--user', 'nobody'] : [];
  const child = spawn(bin, ['--host', '127.0.0.1', '--port', String(port), '--data-dir', dataDir,
                            '--allow-origin', origin, '--workers', '1', ...asUser],
                      { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  return new Promise((resolve, reject) => {
    const seen = (chunk) => {
      out += chunk;
      const m = /listening on (http:\/\/127\.0\.0\.1:(\d+))/.exec(out);
      if (m) resolve({ child, url: m[1], port: Number(m[2]), output: () => out });
    };
    child.stdout.on('data', seen);
    child.stderr.on('data', (chunk) => { out += chunk; });
    child.on('exit', (code) => reject(new Error(`hopball-server ended (${code}) before listening: ${out}`)));
  });
}

function stopBoardServer(server) { return stopChild(server.child); }

// The board's entry of `player` as the server lists it (null: not on the board), polled until
// it is there or `timeout` ms have passed.
async function boardEntry(server, board, player, timeout) {
  const until = Date.now() + timeout;
  for (;;) {
    try {
      const res = await fetch(`${server.url}/v1/boards/${encodeURIComponent(board)}?limit=100`);
      const entry = (await res.json()).entries.find((e) => e.player === player);
      if (entry || Date.now() > until) return entry || null;
    } catch (e) {
      if (Date.now() > until) return null;
    }
    await sleep(200);
  }
}

// The runs queued in the page's data directory, and the reasons of those the server refused;
// first waits (up to 10 s) for the queue to empty, as it does once the page has the answers.
async function boardQueue(page) {
  await page.waitForFunction(() => !Object.keys(window.hopball.files('board-queue')).some((n) => n.endsWith('.json')),
                             { timeout: 10000, polling: 100 }).catch(() => {});
  const files = await page.evaluate(() => window.hopball.files('board-queue'));
  const names = Object.keys(files);
  return { queued: names.filter((n) => n.endsWith('.json')),
           refused: names.filter((n) => n.endsWith('.reason')).map((n) => files[n].trim()),
           files };
}

let kOut = '.';  // where pictures and figures go (--out)
let kWeb = '.';  // the page players get (--web)
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}
// A timing: printed against its target, never failing the test (the machine's load decides it;
// the figures go to OUT/performance.json). A frame that never came fails.
function figure(shown, ms, target, what) {
  if (!shown) return check(false, `${what}: no frame`);
  console.log(`${ms <= target ? 'fig ' : 'SLOW'} ${what} ${Math.round(ms)} ms (target ${target} ms)`);
}

async function summary(page) { return page.evaluate(() => window.hopball.summary()); }

async function waitFor(page, what, fn, arg, timeout = 15000) {
  try {
    await page.waitForFunction(fn, { timeout, polling: 50 }, arg);
    return true;
  } catch {
    console.log(`     (timed out waiting for ${what}; summary ${JSON.stringify(await summary(page))})`);
    return false;
  }
}

// Page position of a point of the 540x960 frame, through the canvas's on-screen box.
async function framePoint(page, p) {
  const box = await (await page.$('#canvas')).boundingBox();
  return { x: box.x + (p.x / 540) * box.width, y: box.y + (p.y / 960) * box.height };
}

async function tap(page, p) {
  const at = await framePoint(page, p);
  await page.touchscreen.tap(at.x, at.y);
}

// Compares two PNGs (data URLs) inside the page: share of differing pixels and mean error.
async function compare(page, a, b) {
  return page.evaluate(async (a, b, levels) => {
    const load = (src) => new Promise((ok, bad) => {
      const img = new Image();
      img.onload = () => ok(img);
      img.onerror = bad;
      img.src = src;
    });
    const [ia, ib] = await Promise.all([load(a), load(b)]);
    if (ia.width !== ib.width || ia.height !== ib.height)
      return { sizeA: [ia.width, ia.height], sizeB: [ib.width, ib.height] };
    const pixels = (img) => {
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, c.width, c.height).data;
    };
    const pa = pixels(ia), pb = pixels(ib);
    let differing = 0, sum = 0;
    for (let i = 0; i < pa.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; k++) {
        const d = Math.abs(pa[i + k] - pb[i + k]);
        sum += d;
        if (d > worst) worst = d;
      }
      if (worst > levels) differing++;
    }
    const n = pa.length / 4;
    return { share: differing / n, mean: sum / (n * 3), size: [ia.width, ia.height] };
  }, a, b, kPixelLevels);
}

const firstFrame = (page, timeout = 30000) =>
  waitFor(page, 'the first frame', () => performance.getEntriesByName('hopball-first-frame').length > 0,
          undefined, timeout);
const firstFrameMs = (page) =>
  page.evaluate(() => performance.getEntriesByName('hopball-first-frame')[0]?.startTime ?? null);

// Plays the running game with the built-in bot's advice until the score has gone up by `points`,
// the run ended or `maxFrames` game frames passed. The bot says where and when to tap
// (hopball.takeAdvice()), the test taps there through the touch screen; the game is held from
// the advice until the tap is in, so the tap meets the frame the bot meant however slow the
// browser's round trips are. Returns { score, taps, frames, lagFrames }.
async function playTo(page, points, maxFrames = kScoreFrames) {
  const run = await summary(page);
  await page.evaluate(() => window.hopball.advise(true));
  const box = await (await page.$('#canvas')).boundingBox();
  const px = await page.evaluate(() => [canvas.width, canvas.height]);
  const cdp = await page.createCDPSession();
  let score = run.score, taps = 0, lagFrames = 0, frames = run.frames;
  // Bounded in game frames, not in wall time: the frame rate is the machine's.
  while (frames < run.frames + maxFrames && score < run.score + points) {
    // Resolves on the first animation frame that has advice (or a game over, or a score).
    const step = await (await page.waitForFunction((n, g) => {
      const s = window.hopball.summary();
      const advice = window.hopball.takeAdvice();
      if (advice) window.hopball.hold(true);  // until the tap is in
      return (advice || s.score !== n || s.gameovers !== g) && { advice, s };
    }, { polling: 'raf', timeout: 60000 }, score, run.gameovers)).jsonValue();
    score = step.s.score;
    frames = step.s.frames;
    if (step.s.gameovers !== run.gameovers) break;
    if (!step.advice) continue;
    const point = { x: box.x + (step.advice[0] / px[0]) * box.width,
                    y: box.y + (step.advice[1] / px[1]) * box.height };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    lagFrames += (await summary(page)).frames - step.s.frames;
    await page.evaluate(() => window.hopball.hold(false));
    taps++;
  }
  await page.evaluate(() => { window.hopball.hold(false); window.hopball.advise(false); });
  await cdp.detach();
  return { start: run, score, taps, frames: frames - run.frames, lagFrames };
}

// Starts a run from the menu, hops once and waits for the ball to fall: one short game over.
async function shortRun(page, what) {
  const before = await summary(page);
  await tap(page, kPlayButton);
  await waitFor(page, `the run (${what})`, () => window.hopball.summary().scene !== 'menu');
  await tap(page, kPlayArea);
  return waitFor(page, `the game over (${what})`, (n) => window.hopball.summary().gameovers > n,
                 before.gameovers, 60000);
}

// Waits until the page's data directory has been copied to storage since `syncs` copies.
const synced = (page, syncs = 0) => waitFor(page, 'the storage sync',
  (n) => window.hopball.storageSyncs > n && !window.Module.hopSyncRunning, syncs);

// The share of the canvas's picture, outside its top-left third (where SDL's own software
// surface would draw on a 3x screen), that is not black.
async function litOutsideTopLeftThird(page) {
  const shot = await (await page.$('#canvas')).screenshot({ encoding: 'base64' });
  return page.evaluate(async (src) => {
    const img = new Image();
    await new Promise((ok, bad) => { img.onload = ok; img.onerror = bad; img.src = src; });
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    let lit = 0, n = 0;
    for (let y = 0; y < c.height; y++)
      for (let x = 0; x < c.width; x++) {
        if (x < c.width / 3 && y < c.height / 3) continue;
        const i = (y * c.width + x) * 4;
        n++;
        if (d[i] + d[i + 1] + d[i + 2] > 24) lit++;
      }
    return lit / n;
  }, `data:image/png;base64,${shot}`);
}

// One request to the page server, with `headers`: { status, headers, bytes } (the body as sent).
function rawGet(url, headers = {}, rawPath = null) {
  const u = new URL(url);
  return new Promise((resolve, reject) => {
    http.get({ hostname: u.hostname, port: u.port, path: rawPath || u.pathname + u.search, headers }, (res) => {
      let bytes = 0;
      res.on('data', (c) => { bytes += c.length; });
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, bytes }));
    }).on('error', reject);
  });
}

// What make serve-web sends: the precompressed forms, caching by name, ETags, nothing outside.
async function servedHeaders(base) {
  const page = await rawGet(base, { 'accept-encoding': 'gzip, br' });
  const wasmName = /"wasm": \{"name": "([^"]+)"/.exec(fs.readFileSync(path.join(kWeb, 'index.html'), 'utf8'))[1];
  const wasm = await rawGet(base + wasmName, { 'accept-encoding': 'gzip' });
  const again = await rawGet(base, { 'accept-encoding': 'gzip, br', 'if-none-match': page.headers.etag });
  const outside = await rawGet(base, {}, '/../../etc/passwd');
  const named = await rawGet(base + 'index.html.br');
  const seen = {
    page: [page.status, page.headers['content-encoding'], page.headers['cache-control'], !!page.headers.etag],
    wasm: [wasm.status, wasm.headers['content-encoding'], wasm.headers['cache-control'], wasm.headers['content-type']],
    revalidated: again.status, outside: outside.status, compressedByName: named.status,
  };
  check(page.status === 200 && page.headers['content-encoding'] === 'br' && page.headers['cache-control'] === 'no-cache' &&
        page.headers.etag && wasm.headers['content-encoding'] === 'gzip' && /immutable/.test(wasm.headers['cache-control']) &&
        wasm.headers['content-type'] === 'application/wasm' && again.status === 304 && outside.status === 404 &&
        named.status === 404,
        `the page server sends the precompressed files, Cache-Control by name and ETags ${JSON.stringify(seen)}`);
}

// The page players get: cold and warm loads over the phone link, the installed app's parts, and
// what it does not have.
async function productionChecks(browser, page0Url, boardUrl, out) {
  // The browser's own profile (a fresh one): an incognito-like context cannot install the app.
  const page = await browser.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', kLink);
  const transfers = new Map();
  cdp.on('Network.loadingFinished', (e) => transfers.set(e.requestId, e.encodedDataLength));
  const names = new Map(), fromWorker = new Map();
  cdp.on('Network.responseReceived', (e) => {
    names.set(e.requestId, new URL(e.response.url).pathname);
    fromWorker.set(e.requestId, !!e.response.fromServiceWorker);
  });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));

  await page.goto(page0Url, { waitUntil: 'load' });
  const cold = await firstFrame(page);
  const coldMs = await firstFrameMs(page);
  const coldBytes = [...transfers.values()].reduce((a, b) => a + b, 0);
  const files = Object.fromEntries([...transfers].map(([id, n]) => [names.get(id) || id, n]));
  console.log(`     cold load: first frame ${Math.round(coldMs)} ms, ${coldBytes} bytes ${JSON.stringify(files)}`);
  check(cold && coldBytes <= kColdBytes, `cold load transfers ${coldBytes} <= ${kColdBytes} bytes`);
  figure(cold, coldMs, kColdFirstFrameMs, 'cold first frame over 4 Mbit/s, 100 ms');

  const worker = await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((ok) => navigator.serviceWorker.addEventListener('controllerchange', ok, { once: true }));
    return { state: reg.active && reg.active.state, controlled: !!navigator.serviceWorker.controller };
  });
  check(worker.state === 'activated' && worker.controlled, `the service worker is activated ${JSON.stringify(worker)}`);
  const installability = await cdp.send('Page.getInstallabilityErrors');
  check(installability.installabilityErrors.length === 0,
        `the page is installable ${JSON.stringify(installability.installabilityErrors)}`);
  const hooks = await page.evaluate(() => ({
    hopball: typeof window.hopball,
    exports: Object.keys(window.Module).filter((k) => /^_hop_web_(summary|advise|take_advice|hold|frame_time|board)$/.test(k)),
  }));
  check(hooks.hopball === 'undefined' && hooks.exports.length === 0,
        `the page has no test hooks ${JSON.stringify(hooks)}`);

  // Warm: every file from the service worker's copy (the link stays slow). Only the worker's
  // own script is asked of the network (the browser checks it for a new build).
  const before = new Set(names.keys());
  await page.reload({ waitUntil: 'load' });
  const warm = await firstFrame(page);
  const warmMs = await firstFrameMs(page);
  const network = [...names].filter(([id, p]) => !before.has(id) && !fromWorker.get(id) &&
                                                 !p.endsWith('/sw.js')).map(([, p]) => p);
  check(warm && network.length === 0,
        `a warm load takes every file from the service worker's copy (from the network: ${JSON.stringify(network)})`);
  figure(warm, warmMs, kWarmFirstFrameMs, 'warm first frame from the service worker');

  // A board origin the build does not list: ignored, said so, and the policy refuses it.
  await cdp.send('Network.emulateNetworkConditions', { ...kLink, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await page.goto(`${page0Url}?board=${encodeURIComponent(boardUrl)}`, { waitUntil: 'load' });
  await firstFrame(page);
  const refused = await page.evaluate(async (u) => {
    let blocked = false;
    try { await fetch(u + '/v1/health'); } catch (e) { blocked = true; }
    return { note: document.getElementById('status').textContent, blocked };
  }, boardUrl);
  check(/not one this page may use/.test(refused.note) && refused.blocked,
        `a ?board= origin the build does not list is ignored and blocked ${JSON.stringify(refused)}`);
  check(errors.length === 0, `no page errors on the page players get ${JSON.stringify(errors)}`);
  fs.writeFileSync(path.join(out, 'performance.json'), JSON.stringify({
    coldBytes, coldFirstFrameMs: Math.round(coldMs), warmFirstFrameMs: Math.round(warmMs), files }, null, 1));
  await page.close();
}

// Two tabs on one browser's storage: the second plays in memory and says so, and its stale
// progress never replaces the first's; when the first closes the second takes the stored
// progress over (its best follows the storage); a later tab sees it.
async function twoTabs(browser, url) {
  const ctx = await browser.createBrowserContext();
  // A tab in the background gets no animation frames: the one played is brought to the front.
  const open = async (what) => {
    const p = await ctx.newPage();
    await p.bringToFront();
    await p.goto(url, { waitUntil: 'load' });
    await firstFrame(p);
    await waitFor(p, `the game in ${what}`, () => window.hopball.summary().scene === 'menu');
    await p.evaluate(() => window.hopball.frameTime(1 / 60));
    return p;
  };
  const a = await open('tab A');
  const b = await open('tab B');
  const states = [await a.evaluate(() => window.hopball.storage), await b.evaluate(() => window.hopball.storage)];
  const bNote = await b.evaluate(() => document.getElementById('status').textContent);
  check(states[0] === 'persistent' && states[1] === 'other-tab' && /another tab/.test(bNote),
        `the first tab keeps the progress, the second plays in memory and says so (${states}; "${bNote}")`);

  await a.bringToFront();
  await tap(a, kPlayButton);
  await waitFor(a, 'the run in tab A', () => window.hopball.summary().scene !== 'menu');
  const syncsA = await a.evaluate(() => window.hopball.storageSyncs);
  await playTo(a, 2);
  await waitFor(a, 'the game over in tab A', (n) => window.hopball.summary().gameovers > n, 0, 60000);
  await synced(a, syncsA);
  const bestA = (await summary(a)).best;
  await b.bringToFront();
  await shortRun(b, 'tab B');
  await sleep(500);  // what tab B would store, it would have stored by now
  const c = await open('tab C');
  const seen = (await summary(c)).best;
  check(bestA >= 2 && seen === bestA, `a tab opened after both runs shows tab A's best ${bestA} (${seen})`);

  await a.close();
  await b.bringToFront();
  const tookOver = await waitFor(b, 'tab B taking the progress over', () => window.hopball.storage === 'persistent');
  const bBest = (await summary(b)).best;
  await b.close();
  await c.close();
  const d = await open('tab D');
  const last = (await summary(d)).best;
  check(tookOver && bBest === bestA && last === bestA,
        `when tab A closes tab B takes over with the stored best ${bestA} (${bBest}) and keeps it (${last})`);
  await ctx.close();
}

// Without WebGL (the browser offers none) on a 3x phone: the software renderer fills the canvas
// and a tap on Play, where it is drawn, starts the run.
async function withoutWebGL(browser, url) {
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  await page.evaluateOnNewDocument(() => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
      return /webgl/.test(type) ? null : get.call(this, type, ...rest);
    };
  });
  await page.goto(url + '?board=none', { waitUntil: 'load' });
  await firstFrame(page);
  await waitFor(page, 'a few frames without WebGL', () => window.hopball.summary().frames >= 30);
  const sizes = await page.evaluate(() => ({ css: [canvas.clientWidth, canvas.clientHeight], pixels: [canvas.width, canvas.height],
                                              note: document.getElementById('status').textContent }));
  const lit = await litOutsideTopLeftThird(page);
  check(sizes.pixels[0] === sizes.css[0] * 3 && lit > 0.5 && /no WebGL/.test(sizes.note),
        `without WebGL the menu fills the 3x canvas (${(lit * 100).toFixed(0)}% lit outside its top-left third) ${JSON.stringify(sizes)}`);
  await tap(page, kPlayButton);
  check(await waitFor(page, 'the run without WebGL', () => window.hopball.summary().scene !== 'menu'),
        'without WebGL a tap on Play where it is drawn starts the run');
  await ctx.close();
}

// The scores card, and the packed fonts' cut: a player's name with a character the cut lacks
// (ë) makes the game ask for the full faces when the card draws it; the page fetches both and
// puts them in place of the cut, and the game draws on with them.
async function scoresCardAndFullFonts(browser, url) {
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const fonts = [];
  page.on('response', (r) => { if (/\/fonts\/DejaVuSans.*\.ttf$/.test(r.url()) && r.ok()) fonts.push(r.url()); });
  const start = async () => {
    await firstFrame(page);
    await waitFor(page, 'the game', () => window.hopball.summary().frames > 0);
    await page.evaluate(() => window.hopball.frameTime(1 / 60));
  };
  await page.goto(`${url}?board=none&player=${encodeURIComponent('Zoë')}`, { waitUntil: 'load' });
  await start();
  const cut = await page.evaluate(() => Module.FS.stat('/generated/fonts/DejaVuSans.ttf').size);
  const syncs = await page.evaluate(() => window.hopball.storageSyncs);
  await shortRun(page, 'Zoë on this device');
  await synced(page, syncs);
  check(fonts.length === 0, `the full fonts are not fetched while no text needs them (${fonts.length})`);
  await page.reload({ waitUntil: 'load' });
  await start();
  await page.keyboard.press('l');  // the menu's key for SCORES
  const fetched = await waitFor(page, 'the full fonts in place',
    () => Module.FS.stat('/generated/fonts/DejaVuSans-Bold.ttf').size > 100000, undefined, 10000);
  await sleep(500);
  const full = await page.evaluate(() => Module.FS.stat('/generated/fonts/DejaVuSans.ttf').size);
  await (await page.$('#canvas')).screenshot({ path: path.join(kOut, 'scores-browser.png') });
  check(fetched && fonts.length === 2 && full > cut && errors.length === 0,
        `the scores card draws "Zoë": the full fonts replace the cut (${cut} -> ${full} bytes) ${JSON.stringify(errors)}`);
  await ctx.close();
}

// On a phone the page header goes and the canvas gets the height; turned to landscape, the page
// asks for portrait. The full-screen button is there where the browser offers full screen.
async function phoneLayout(browser, url) {
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  await page.goto(url + '?board=none', { waitUntil: 'load' });
  await firstFrame(page);
  const look = () => page.evaluate(() => ({
    header: getComputedStyle(document.querySelector('header')).display,
    canvas: [canvas.clientWidth, canvas.clientHeight],
    turn: getComputedStyle(document.getElementById('turn')).display,
  }));
  const portrait = await look();
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  await sleep(300);
  const landscape = await look();
  check(portrait.header === 'none' && portrait.canvas[0] === 390 && portrait.turn === 'none' &&
        landscape.turn === 'flex',
        `on a phone the game gets the height and landscape asks to turn upright ${JSON.stringify({ portrait, landscape })}`);
  const desktop = await browser.newPage();
  await desktop.goto(url + '?board=none', { waitUntil: 'load' });
  const button = await desktop.evaluate(() => !document.getElementById('fullscreen').hidden === !!document.fullscreenEnabled);
  check(button, 'the full-screen button shows where the browser offers full screen');
  await desktop.close();
  await ctx.close();
}

async function withoutWebAssembly(browser, url) {
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
  await page.goto(url, { waitUntil: 'load' });
  const said = await waitFor(page, 'the message', () => /WebAssembly/.test(document.getElementById('loading-text').textContent), undefined, 5000);
  const text = await page.evaluate(() => document.getElementById('loading-text').textContent);
  check(said, `without WebAssembly the page says why it cannot start ("${text}")`);
  await ctx.close();
}

async function main() {
  const opt = args();
  kOut = opt.out;
  kWeb = path.resolve(opt.web);
  const require = createRequire(path.join(path.resolve(opt.modules), 'index.js'));
  const puppeteer = require('puppeteer-core');
  fs.mkdirSync(opt.out, { recursive: true });

  const prod = await servePage(opt.serve, path.resolve(opt.web));
  const served = await servePage(opt.serve, path.resolve(opt['test-page']));
  const url = served.url;
  // The board server is another origin (another port) that lets this page's origin call it.
  const boardId = JSON.parse(fs.readFileSync(opt.settings, 'utf8')).HighScoresId;
  const boardData = fs.mkdtempSync(path.join(os.tmpdir(), 'hopball-board-'));
  let board = await startBoardServer(opt.server, boardData, url.replace(/\/$/, ''));
  const boardPage = (player) => `${url}?board=${encodeURIComponent(board.url)}&player=${player}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'hopball-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    userDataDir: profile,
    args: [
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
      '--disable-gpu', '--disable-quic', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run',
      '--autoplay-policy=user-gesture-required',
      // Headless Chromium without a GPU draws WebGL with SwiftShader.
      '--enable-unsafe-swiftshader',
    ],
    // Room for the page's header above a 540x960 canvas, at one pixel per CSS pixel.
    defaultViewport: { width: 540, height: 1100, deviceScaleFactor: 1, hasTouch: true },
  });
  try {
    await servedHeaders(prod.url);
    await productionChecks(browser, prod.url, board.url, opt.out);

    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    // The board answers 404 to "where is this player" until the player has a run there; the
    // browser logs that answer as an error.
    const notOnBoardYet = (m) => /\/around\//.test(m.location()?.url || '') && /404/.test(m.text());
    // The game reports a sound it cannot load as a warning (the packed sounds are mu-law WAV).
    const badAsset = (m) => /cannot (read|convert) sound/.test(m.text());
    page.on('console', (m) => {
      if ((m.type() === 'error' && !notOnBoardYet(m)) || badAsset(m)) errors.push(m.text());
    });

    // Load and first frame.
    await page.goto(boardPage('browser-1'), { waitUntil: 'load' });
    await firstFrame(page);
    // From here each frame is 1/60 s of game time, as in the native headless run: a slow machine
    // (a few frames a second in software WebGL) plays the same game, only slower. Measured frame
    // times longer than a few physics steps would otherwise make the bot's taps late.
    await waitFor(page, 'the game', () => window.hopball.summary().frames > 0);
    await page.evaluate(() => window.hopball.frameTime(1 / 60));
    const layout = await page.evaluate(() => ({
      viewport: !!document.querySelector('meta[name=viewport][content*="user-scalable=no"]'),
      touchAction: getComputedStyle(document.getElementById('canvas')).touchAction,
      scrolls: document.documentElement.scrollHeight > innerHeight ||
               document.documentElement.scrollWidth > innerWidth,
      title: document.title,
    }));
    check(layout.viewport && layout.touchAction === 'none' && !layout.scrolls && layout.title === 'hopball',
          `page neither scrolls nor zooms ${JSON.stringify(layout)}`);

    // The menu against the native picture of the same frame.
    await waitFor(page, 'the reference frame',
                  (n) => window.hopball.summary().frames >= n, Number(opt['reference-frame']));
    const shot = await (await page.$('#canvas')).screenshot({ encoding: 'base64' });
    const menu = await summary(page);
    fs.writeFileSync(path.join(opt.out, 'menu-browser.png'), Buffer.from(shot, 'base64'));
    const ref = fs.readFileSync(opt.reference).toString('base64');
    const diff = await compare(page, `data:image/png;base64,${shot}`, `data:image/png;base64,${ref}`);
    console.log(`     menu at frame ${menu.frames} vs native frame ${opt['reference-frame']}: ` +
                JSON.stringify(diff));
    check(menu.scene === 'menu' && diff.share <= kMaxDifferingShare && diff.mean <= kMaxMeanError,
          `menu matches the native picture (<= ${kMaxDifferingShare * 100}% of pixels off by > ` +
          `${kPixelLevels} levels, mean error <= ${kMaxMeanError})`);

    // Escape on the menu: there is nothing to quit in a browser, the game runs on.
    await page.keyboard.press('Escape');
    const before = (await summary(page)).frames;
    const runsOn = await waitFor(page, 'frames after Escape', (n) => window.hopball.summary().frames > n + 30, before);
    check(runsOn && (await summary(page)).scene === 'menu', 'Escape on the menu leaves the game running');

    // One tap on Play: the run starts and the sound with it.
    // Headless Chromium may let audio run before any gesture; what matters is that the one tap
    // starts the run (it is not spent on unlocking the audio) and that the audio runs after it.
    console.log(`     audio before the first tap: ${await page.evaluate(() => window.hopball.audioState)}`);
    await tap(page, kPlayButton);
    const playing = await waitFor(page, 'the run', () => window.hopball.summary().scene !== 'menu');
    const run = await summary(page);
    check(playing && run.scene.toLowerCase() === 'gameplay', `one tap on Play starts the run (${run.scene})`);
    check(await waitFor(page, 'the sound', () => window.hopball.audioState === 'running', undefined, 3000),
          'the same tap started the sound');

    // The tab hidden (as when the player switches tabs): its sound is suspended, and back on return.
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    const suspended = await waitFor(page, 'the sound suspended', () => window.hopball.audioState === 'suspended', undefined, 3000);
    await setHidden(false);
    const resumed = await waitFor(page, 'the sound back', () => window.hopball.audioState === 'running', undefined, 3000);
    check(suspended && resumed, 'a hidden tab suspends its sound, and resumes it on return');

    // Taps hop the ball through the gates up to kRunScore points.
    const played = await playTo(page, kRunScore);
    console.log(`     ${played.taps} taps in ${played.frames} frames, on average ` +
                `${(played.lagFrames / Math.max(1, played.taps)).toFixed(1)} frames after the advice`);
    check(played.score !== run.score, `taps hop the ball: the score went from ${run.score} to ${played.score}`);
    const over = await waitFor(page, 'the game over', (n) => window.hopball.summary().gameovers > n,
                               run.gameovers, 60000);
    const end = await summary(page);
    check(over && end.best >= played.score && end.best > 0, `the run ended and its best (${end.best}) is kept`);
    check(await synced(page), 'the data directory was synced to storage');

    // The run went to the board server, which replayed the browser's inputs with the native
    // engine: it is stored only if the replay scores what the browser's game did.
    const entry = await boardEntry(board, boardId, 'browser-1', 30000);
    const sent = await boardQueue(page);
    if (sent.queued.length) fs.writeFileSync(path.join(opt.out, 'board-queue.json'), JSON.stringify(sent.files));
    check(entry && entry.score === end.best && sent.queued.length === 0,
          `the server replayed the browser's run to its score ${end.best} and stored it ` +
          `(board: ${JSON.stringify(entry)}; left queued ${sent.queued.length}, refused ${JSON.stringify(sent.refused)})`);
    check(await waitFor(page, 'the board on the card', () => {
      const b = window.hopball.board();
      return b && b.rank === 1 && b.top.some((r) => r[1] === 'browser-1');
    }), `the leaderboard card reads the board: ${JSON.stringify(await page.evaluate(() => window.hopball.board()))}`);

    // Reload: the stored best survives. Then offline (the service worker has the files): the
    // game still starts and plays.
    await page.reload({ waitUntil: 'load' });
    await firstFrame(page);
    await waitFor(page, 'the game after the reload', () => window.hopball.summary().frames > 0);
    const again = await summary(page);
    check(again.storage === 'persistent' && again.best === end.best,
          `after a reload the best is still ${end.best} (${again.best}, storage ${again.storage})`);
    check(errors.length === 0, `no page errors ${JSON.stringify(errors)}`);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' });
    const offlineStart = await firstFrame(page);
    await waitFor(page, 'the game offline', () => window.hopball.summary().frames > 0);
    await tap(page, kPlayButton);
    const offlinePlay = await waitFor(page, 'the run offline', () => window.hopball.summary().scene !== 'menu');
    check(offlineStart && offlinePlay, 'a reload offline after one visit starts the game and plays');
    await page.setOfflineMode(false);
    await page.close();

    await twoTabs(browser, url + '?board=none');
    await withoutWebGL(browser, url);
    await withoutWebAssembly(browser, url);
    await phoneLayout(browser, url);
    await scoresCardAndFullFonts(browser, url);

    // The server stopped (after the page got its run tokens): the game over still comes at once
    // and its run waits in the page's storage; the next visit, with the server back at the same
    // address, sends it.
    const away = await browser.createBrowserContext();
    const offline = await away.newPage();
    await offline.goto(boardPage('browser-2'), { waitUntil: 'load' });
    await firstFrame(offline);
    await waitFor(offline, 'the run tokens', () => Module.FS.analyzePath('/data/board-tokens.json').exists);
    await stopBoardServer(board);
    await waitFor(offline, 'the game with the server stopped', () => window.hopball.summary().frames > 0);
    await offline.evaluate(() => window.hopball.frameTime(1 / 60));
    const lost = await shortRun(offline, 'with the server stopped');
    const stored = await waitFor(offline, 'the queued run in storage', () =>
      Object.keys(window.hopball.files('board-queue')).some((n) => n.endsWith('.json')) &&
      !window.Module.hopSyncRunning);
    const waiting = { queued: Object.keys(await offline.evaluate(() => window.hopball.files('board-queue')))
                                .filter((n) => n.endsWith('.json')) };
    check(lost && stored && waiting.queued.length === 1 && (await offline.evaluate(() => window.hopball.board())) === null,
          `with the server stopped the run is queued (${waiting.queued.length}) and the card shows the local board`);
    board = await startBoardServer(opt.server, boardData, url.replace(/\/$/, ''), board.port);
    await offline.reload({ waitUntil: 'load' });
    const later = await boardEntry(board, boardId, 'browser-2', 30000);
    const left = await boardQueue(offline);
    check(later && left.queued.length === 0 && left.refused.length === 0,
          `the next visit sent the queued run (board: ${JSON.stringify(later)}; left queued ` +
          `${left.queued.length}, refused ${JSON.stringify(left.refused)})`);
    await away.close();

    // Storage refused (as in a private window with storage blocked), on a high-density screen.
    const ctx = await browser.createBrowserContext();
    const locked = await ctx.newPage();
    await locked.setViewport({ width: 400, height: 800, deviceScaleFactor: 2, hasTouch: true });
    await locked.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', {
        get() { throw new DOMException('storage is disabled', 'SecurityError'); },
      });
    });
    await locked.goto(url, { waitUntil: 'load' });
    await firstFrame(locked);
    const note = await locked.evaluate(() => document.getElementById('status').textContent);
    const sizes = await locked.evaluate(() => {
      const c = document.getElementById('canvas');
      return { css: [c.clientWidth, c.clientHeight], pixels: [c.width, c.height] };
    });
    check(/not kept/.test(note), `without storage the page says so ("${note}")`);
    check(sizes.pixels[0] === sizes.css[0] * 2 && sizes.pixels[1] === sizes.css[1] * 2 &&
          Math.abs(sizes.css[0] / sizes.css[1] - 9 / 16) < 0.01,
          `portrait canvas drawn at the device pixel ratio ${JSON.stringify(sizes)}`);
    await tap(locked, kPlayButton);
    const plays = await waitFor(locked, 'the run without storage', () => window.hopball.summary().scene !== 'menu');
    check(plays && (await summary(locked)).storage === 'memory', 'without storage the game still plays');
    await ctx.close();
  } finally {
    await browser.close();
    await stopChild(prod.child);
    await stopChild(served.child);
    await stopBoardServer(board);
    fs.rmSync(boardData, { recursive: true, force: true });
    fs.rmSync(profile, { recursive: true, force: true });
  }
  if (failures) {
    console.log(`test-web: ${failures} check(s) failed`);
    process.exit(1);
  }
  console.log('test-web: all checks passed');
}

// However the browser behaves, the test ends: it fails after this long.
const kWholeTestMs = 360000;
setTimeout(() => {
  console.error(`test-web: no result after ${kWholeTestMs / 1000} s`);
  process.exit(1);
}, kWholeTestMs).unref();

main().catch((e) => {
  console.error(`test-web: ${e.stack || e}`);
  process.exit(1);
});
