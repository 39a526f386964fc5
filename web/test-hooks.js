// The test build's page only (make test-web): what a test reads of the running game and how it
// steers it. The page players get has none of this.
'use strict';
window.hopball = {
  get firstFrameMs() {
    const mark = performance.getEntriesByName('hopball-first-frame')[0];
    return mark ? mark.startTime : null;
  },
  summary() {
    if (!Module._hop_web_summary || !Module.UTF8ToString) return {};
    return JSON.parse(Module.UTF8ToString(Module._hop_web_summary()));
  },
  // The built-in bot's advice: advise(true) turns it on; takeAdvice() gives the canvas point, in
  // canvas pixels from the top-left, where it would tap now, or null.
  advise(on) { Module._hop_web_advise(on ? 1 : 0); },
  takeAdvice() { return JSON.parse(Module.UTF8ToString(Module._hop_web_take_advice())); },
  // hold(true) stops the game between frames (it sees no time pass) until hold(false), so a
  // test's input arrives at the frame it was meant for.
  hold(on) { Module._hop_web_hold(on ? 1 : 0); },
  // frameTime(s) makes every frame advance the game by s seconds, however fast the browser
  // draws, so a test plays the same game on a slow machine; frameTime(0) goes back to the clock.
  frameTime(seconds) { Module._hop_web_frame_time(seconds); },
  // The online board as the leaderboard card shows it: null while it cannot be reached,
  // { online: false } without one, else { online, top: [[rank, player, score]...], rank, best }.
  board() { return JSON.parse(Module.UTF8ToString(Module._hop_web_board())); },
  // The files of the player's data directory under `dir` (e.g. 'board-queue'), name -> text.
  files(dir) {
    const path = '/data/' + dir, out = {};
    if (!Module.FS || !Module.FS.analyzePath(path).exists) return out;
    for (const name of Module.FS.readdir(path))
      if (name !== '.' && name !== '..') out[name] = Module.FS.readFile(path + '/' + name, { encoding: 'utf8' });
    return out;
  },
  get storage() { return Module.hopStorage; },
  get storageSyncs() { return Module.hopSyncs; },
  get audioState() {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    return ctx ? ctx.state : 'none';
  },
};
