// Glue run inside the game's module before main starts (linked with --pre-js).
//
// Storage: the player's data directory (/data) is mounted on IndexedDB and filled from it before
// the game starts, so progress survives reloads. Each finished file write in the game calls
// Module.hopSyncStorage(), which copies the directory back; writes that arrive while a copy runs
// are folded into one more copy. Where the browser refuses storage the directory stays in memory:
// the game plays, Module.hopStorage is 'memory' and the page says progress is not kept.
//
// Tabs: one tab at a time owns the stored progress, the one holding the browser's lock
// "hopball-progress" (Web Locks). Another tab reads the stored progress, plays with it in memory
// (Module.hopStorage 'other-tab'; the game's data directory claim fails, as for a second native
// instance) and waits for the lock; when the owning tab closes, it reads the storage again and
// the game takes the directory over (hop_web_storage_owned). A browser without Web Locks (a page
// served over plain http from another machine) lets every tab own the storage, as before.
Module['hopStorage'] = 'memory';
Module['hopOwner'] = true;
Module['hopSyncs'] = 0;       // copies completed (the test waits on it)
Module['hopSyncPending'] = false;

function hopStorageState(state) {
  Module['hopStorage'] = state;
  if (Module['hopStorageChanged']) Module['hopStorageChanged'](state);
}

// Calls ready(owner) once: whether this tab owns the stored progress. A tab that does not keeps
// waiting for the lock and calls takeOver() when it gets it. The lock is held until the page goes.
function hopClaimProgress(ready, takeOver) {
  const locks = typeof navigator !== 'undefined' && navigator.locks;
  if (!locks) { ready(true); return; }
  const forever = function () { return new Promise(function () {}); };
  locks.request('hopball-progress', { ifAvailable: true }, function (lock) {
    if (lock) { ready(true); return forever(); }
    ready(false);
    locks.request('hopball-progress', function () { takeOver(); return forever(); });
    return null;
  }).catch(function (e) {
    console.warn('hopball: no lock on the stored progress:', e);
    ready(true);
  });
}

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
  hopClaimProgress(function (owner) {
    Module['hopOwner'] = owner;
    FS.syncfs(true, function (err) {
      if (err) {
        console.warn('hopball: storage refused, progress is not kept:', err);
        try { FS.unmount('/data'); } catch (e) { /* keep the in-memory directory */ }
        try { FS.mkdir('/data'); } catch (e) { /* already there */ }
        Module['hopOwner'] = true;
      } else {
        hopStorageState(owner ? 'persistent' : 'other-tab');
      }
      removeRunDependency('hop-storage');
    });
  }, function () {
    // The owning tab closed: what it stored last is read again, then the game takes over.
    if (Module['hopStorage'] !== 'other-tab') return;
    FS.syncfs(true, function (err) {
      if (err) { console.warn('hopball: the stored progress cannot be read:', err); return; }
      Module['hopOwner'] = true;
      hopStorageState('persistent');
      if (Module['_hop_web_storage_owned']) Module['_hop_web_storage_owned']();
    });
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

// The packed fonts are a cut holding the characters the game draws; a text with one they lack
// (a player's name) makes the game ask for the full faces, which the page lists in
// Module.hopFullFonts. They replace the cut in the file system, and the game draws again.
Module['hopNeedFullFonts'] = function () {
  const fonts = Module['hopFullFonts'];
  if (!fonts) return;
  const get = function (url) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ': ' + r.status);
      return r.arrayBuffer();
    });
  };
  Promise.all([get(fonts.regular), get(fonts.bold)]).then(function (faces) {
    FS.writeFile('/generated/fonts/DejaVuSans.ttf', new Uint8Array(faces[0]));
    FS.writeFile('/generated/fonts/DejaVuSans-Bold.ttf', new Uint8Array(faces[1]));
    Module['_hop_web_fonts_replaced']();
  }).catch(function (e) { console.warn('hopball: the full fonts could not be loaded:', e); });
};
