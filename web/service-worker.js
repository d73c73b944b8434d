// The page offline: every file of this build is kept in a cache of its own, named after the
// build, when the page is first visited; an older build's cache goes once this one is in. The
// page itself comes from the network while there is one, so that a new build is seen at once;
// the other files' names carry a hash of their contents, so a name always means the same bytes
// and the cache can answer first.
'use strict';

const BUILD = 'unbuilt';  // the site build puts a hash of the whole site here
const FILES = [];          // and the names of its files here
const CACHE = 'quorvantix-' + BUILD;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(['./', ...FILES]))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((n) => n.startsWith('quorvantix-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  if (request.mode === 'navigate') {
    // The page's address carries its settings: any of them is the same page.
    event.respondWith(fetch(request).catch(() =>
      caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true })
        .then((hit) => hit || cache.match('index.html')))));
    return;
  }
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request)
    .then((hit) => hit || fetch(request))));
});
