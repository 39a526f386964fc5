// Glue run inside the game's module before main starts (linked with --pre-js).
//
// Storage: the player's data directory (/data) is mounted on IndexedDB and filled from it before
// the game starts, so progress survives reloads. Each finished file write in the game calls
// Module.hopSyncStorage(), which copies the directory back; writes that arrive while a copy runs
// are folded into one more copy. Where the browser refuses storage the directory stays in memory:
// the game plays, Module.hopStorage is 'memory' and the page says progress is not kept.
Module['hopStorage'] = 'memory';
Module['hopSyncs'] = 0;       // copies completed (the test waits on it)
Module['hopSyncPending'] = false;

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // The name the player goes by on the online board (the page's ?player=), as the desktop's $USER.
  if (Module['hopPlayer'] && typeof ENV !== 'undefined') ENV['USER'] = Module['hopPlayer'];
  FS.mkdir('/data');
  let mounted = false;
  try {
    if (typeof indexedDB !== 'undefined' && indexedDB) {
      FS.mount(IDBFS, {}, '/data');
      mounted = true;
    }
  } catch (e) {
    console.warn('hopball: no storage for progress:', e);
  }
  if (!mounted) return;
  addRunDependency('hop-storage');
  FS.syncfs(true, function (err) {
    if (err) {
      console.warn('hopball: storage refused, progress is not kept:', err);
      try { FS.unmount('/data'); } catch (e) { /* keep the in-memory directory */ }
      try { FS.mkdir('/data'); } catch (e) { /* already there */ }
    } else {
      Module['hopStorage'] = 'persistent';
    }
    removeRunDependency('hop-storage');
  });
});

Module['hopSyncStorage'] = function () {
  if (Module['hopStorage'] !== 'persistent') return;
  if (Module['hopSyncRunning']) {
    Module['hopSyncPending'] = true;
    return;
  }
  Module['hopSyncRunning'] = true;
  const run = function () {
    FS.syncfs(false, function (err) {
      if (err) console.warn('hopball: progress could not be stored:', err);
      if (Module['hopSyncPending']) {
        Module['hopSyncPending'] = false;
        run();
        return;
      }
      Module['hopSyncRunning'] = false;
      Module['hopSyncs']++;
    });
  };
  run();
};
