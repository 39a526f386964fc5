// The page's service worker: keeps the game's files of this build for later visits and for
// playing offline. The build writes the list of files and its id below; a new build is a new
// worker (the browser compares this file at each visit), which fetches the new files, takes over
// at once and drops the old build's copy. Only the listed files of this origin are answered from
// the copy; everything else (the board server, other pages) goes to the network untouched.
'use strict';
const kBuild = @SW_BUILD@;
const kCache = 'hopball-' + kBuild.id;
const kScope = new URL('./', self.location).href;
const kFiles = new Set(kBuild.files.map((f) => new URL(f, kScope).href));

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache)
    .then((cache) => cache.addAll(kBuild.files.map((f) => new Request(f, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('hopball-') && n !== kCache)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  url.search = '';  // the page's own address carries ?board= and ?player=
  url.hash = '';
  const key = url.href === kScope ? new URL('index.html', kScope).href : url.href;
  if (!kFiles.has(key)) return;
  event.respondWith(caches.open(kCache)
    .then((cache) => cache.match(key))
    .then((hit) => hit || fetch(request)));
});
