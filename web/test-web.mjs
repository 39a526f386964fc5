// The browser test (make test-web; web/test.sh runs it). Serves build/web/ on 127.0.0.1, drives
// headless Chromium through puppeteer-core and checks, as a player would see it:
//   - the page downloads at most 8 MB and shows its first frame (the time is reported);
//   - the menu matches the native software-rendered picture of the same frame, within tolerance;
//   - a tap on Play starts the run and starts the sound (the tap is not lost to the audio unlock);
//   - taps hop the ball: the score changes; the run ends and the best is stored;
//   - after a reload the stored best is still there;
//   - with storage refused the game still plays and the page says progress is not kept, and on a
//     high-density screen the canvas is drawn at the device pixel ratio;
//   - the online board: the page posts the run it played to a real board server on another
//     origin, which replays it with the native engine and stores its score; the leaderboard card
//     reads the board back. With the server stopped a game over queues its run in the page's
//     storage, and a later visit sends it once the server is back.
//
// Usage: node test-web.mjs --web DIR --modules DIR --reference PNG --reference-frame N --out DIR
//                          --server HOPBALL-SERVER --settings SETTINGS.JSON
// Chromium is `chromium` on PATH unless HOPBALL_CHROMIUM names the binary.
import { createRequire } from 'node:module';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const kMaxDownloadBytes = 8 * 1024 * 1024;
const kFirstFrameBudgetMs = 3000;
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
  for (const k of ['web', 'modules', 'reference', 'reference-frame', 'out', 'server', 'settings'])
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

// A static server for the build, counting the bytes it sends.
function serve(dir) {
  const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.data': 'application/octet-stream', '.png': 'image/png' };
  const state = { bytes: 0, files: {} };
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (name === '/') name = '/index.html';
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir + path.sep)) { res.writeHead(403); res.end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404); res.end(); return; }
      state.bytes += body.length;
      state.files[name] = body.length;
      res.writeHead(200, { 'content-type': types[path.extname(file)] || 'application/octet-stream',
                           'cache-control': 'no-store' });
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({ server, state })));
}

// A board server on 127.0.0.1 (port 0: any free one), taking calls from pages of `origin`.
function startBoardServer(bin, dataDir, origin, port = 0) {
  const child = spawn(bin, ['--host', '127.0.0.1', '--port', String(port), '--data-dir', dataDir,
                            '--allow-origin', origin, '--workers', '1'],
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

function stopBoardServer(server) {
  return new Promise((resolve) => {
    if (server.child.exitCode !== null) return resolve();
    server.child.removeAllListeners('exit');
    server.child.on('exit', () => resolve());
    server.child.kill('SIGTERM');
  });
}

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

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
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

async function main() {
  const opt = args();
  const webDir = path.resolve(opt.web);
  const require = createRequire(path.join(path.resolve(opt.modules), 'index.js'));
  const puppeteer = require('puppeteer-core');
  fs.mkdirSync(opt.out, { recursive: true });

  const { server, state } = await serve(webDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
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
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--autoplay-policy=user-gesture-required',
      // Headless Chromium without a GPU draws WebGL with SwiftShader.
      '--enable-unsafe-swiftshader',
    ],
    // Room for the page's header above a 540x960 canvas, at one pixel per CSS pixel.
    defaultViewport: { width: 540, height: 1100, deviceScaleFactor: 1, hasTouch: true },
  });
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    // The board answers 404 to "where is this player" until the player has a run there; the
    // browser logs that answer as an error.
    const notOnBoardYet = (m) => /\/around\//.test(m.location()?.url || '') && /404/.test(m.text());
    page.on('console', (m) => { if (m.type() === 'error' && !notOnBoardYet(m)) errors.push(m.text()); });

    // Load and first frame.
    await page.goto(boardPage('browser-1'), { waitUntil: 'load' });
    const started = await waitFor(page, 'the first frame', () => window.hopball.firstFrameMs !== null);
    const firstFrameMs = await page.evaluate(() => window.hopball.firstFrameMs);
    // From here each frame is 1/60 s of game time, as in the native headless run: a slow machine
    // (a few frames a second in software WebGL) plays the same game, only slower. Measured frame
    // times longer than a few physics steps would otherwise make the bot's taps late.
    await page.evaluate(() => window.hopball.frameTime(1 / 60));
    console.log(`     first frame ${Math.round(firstFrameMs)} ms after navigation start; ` +
                `downloaded ${state.bytes} bytes ${JSON.stringify(state.files)}`);
    check(started && firstFrameMs <= kFirstFrameBudgetMs, `first frame within ${kFirstFrameBudgetMs} ms`);
    check(state.bytes <= kMaxDownloadBytes, `download ${state.bytes} bytes <= ${kMaxDownloadBytes}`);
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

    // Taps hop the ball through the gates up to kRunScore points: the built-in bot says where and
    // when (hopball.takeAdvice()), the test taps there through the touch screen. The game is held
    // from the advice until the tap is in, so the tap meets the frame the bot meant however slow
    // the browser's round trips are.
    await page.evaluate(() => window.hopball.advise(true));
    const box = await (await page.$('#canvas')).boundingBox();
    const px = await page.evaluate(() => [canvas.width, canvas.height]);
    const cdp = await page.createCDPSession();
    let score = run.score, taps = 0, lagFrames = 0, frames = run.frames;
    // Bounded in game frames (a minute of play), not in wall time: the frame rate is the machine's.
    while (frames < run.frames + kScoreFrames && score < run.score + kRunScore) {
      // Resolves on the first animation frame that has advice (or a game over, or a score).
      const step = await (await page.waitForFunction((n, g) => {
        const s = window.hopball.summary();
        const advice = window.hopball.takeAdvice();
        if (advice) window.hopball.hold(true);  // until the tap is in
        return (advice || s.score !== n || s.gameovers !== g) && { advice, s };
      }, { polling: 'raf', timeout: 60000 }, run.score, run.gameovers)).jsonValue();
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
    console.log(`     ${taps} taps in ${frames - run.frames} frames, on average ` +
                `${(lagFrames / Math.max(1, taps)).toFixed(1)} frames after the advice`);
    await page.evaluate(() => { window.hopball.hold(false); window.hopball.advise(false); });
    check(score !== run.score, `taps hop the ball: the score went from ${run.score} to ${score}`);
    const over = await waitFor(page, 'the game over', (n) => window.hopball.summary().gameovers > n,
                               run.gameovers, 60000);
    const end = await summary(page);
    check(over && end.best >= score && end.best > 0, `the run ended and its best (${end.best}) is kept`);
    check(await waitFor(page, 'the storage sync', () => window.hopball.storageSyncs > 0 &&
                        !window.Module.hopSyncRunning), 'the data directory was synced to storage');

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

    // Reload: the stored best survives.
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, 'the first frame after the reload', () => window.hopball.firstFrameMs !== null);
    const again = await summary(page);
    check(again.storage === 'persistent' && again.best === end.best,
          `after a reload the best is still ${end.best} (${again.best}, storage ${again.storage})`);
    check(errors.length === 0, `no page errors ${JSON.stringify(errors)}`);
    await page.close();

    // The server stopped: the game over still comes at once and its run waits in the page's
    // storage; the next visit, with the server back at the same address, sends it.
    await stopBoardServer(board);
    const away = await browser.createBrowserContext();
    const offline = await away.newPage();
    await offline.goto(boardPage('browser-2'), { waitUntil: 'load' });
    await waitFor(offline, 'the first frame with the server stopped', () => window.hopball.firstFrameMs !== null);
    await offline.evaluate(() => window.hopball.frameTime(1 / 60));
    await tap(offline, kPlayButton);
    await waitFor(offline, 'the run with the server stopped', () => window.hopball.summary().scene !== 'menu');
    await tap(offline, kPlayArea);  // one hop, then the ball falls
    const lost = await waitFor(offline, 'the game over with the server stopped',
                               () => window.hopball.summary().gameovers > 0, undefined, 60000);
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
    await waitFor(locked, 'the first frame without storage', () => window.hopball.firstFrameMs !== null);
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
    server.close();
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
const kWholeTestMs = 180000;
setTimeout(() => {
  console.error(`test-web: no result after ${kWholeTestMs / 1000} s`);
  process.exit(1);
}, kWholeTestMs).unref();

main().catch((e) => {
  console.error(`test-web: ${e.stack || e}`);
  process.exit(1);
});
