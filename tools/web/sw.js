// The service worker of the browser build: the game starts and plays offline.
// - Installing a build caches everything it needs to start, in one cache named by the build's version
//   (web.sh writes the version below, a hash of the served files). The fonts of Chinese and Thai go into
//   the same cache the first time the game shows that language.
// - Every file is answered from the cache of this worker's build, so a page never mixes two builds. A new
//   build is a new worker: it installs its own cache beside the old one and takes over once no page of the
//   old build is open (the next start of the game); it then deletes the caches of older builds.
'use strict';
const VERSION = '@HOIST_BUILD@';
const CACHE = `hoist-${VERSION}`;
const START_FILES = ['./', 'index.html', 'hoist.js', 'hoist.wasm', 'hoist.data', 'manifest.webmanifest',
  'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon-maskable-512.png'];

self.addEventListener('install', (event) => {
  // "no-cache": asks the server again (a short "not modified" when the browser holds the file already).
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(START_FILES.map((f) => new Request(f, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('hoist-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    // The page's address carries options (?lang=th): the file is the same.
    const hit = await cache.match(request, { ignoreSearch: true });
    if (hit) return hit;
    const response = await fetch(request);
    if (response.ok && url.pathname.includes('/fonts/')) await cache.put(url.pathname, response.clone());
    return response;
  }));
});

self.addEventListener('message', (event) => {
  if (event.data === 'version' && event.source) event.source.postMessage({ version: VERSION, cache: CACHE });
});
