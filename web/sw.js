// The page's offline worker: on install it caches the page, the module this browser runs, its
// script and the pack, under a cache named by the build; later loads come from that cache, so
// the game starts with the network off. A new build is a new worker: it takes over at once and
// deletes the caches of older builds.
'use strict';
const BUILD = '@SAGA_BUILD@';
const PREFIX = 'shaadi-saga-';
const CACHE = PREFIX + BUILD;
const FILES = [@SAGA_FILES@];

// The same test as the page's: a module with one SIMD instruction validates.
const SIMD = (() => {
  try {
    return WebAssembly.validate(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0,
                                                10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11]));
  } catch (e) {
    return false;
  }
})();
const OTHER_VARIANT = SIMD ? '-scalar.' : '-simd.';
const scope = new URL(self.registration.scope);

function nameOf(url) {
  const u = new URL(url);
  if (u.origin !== scope.origin || !u.pathname.startsWith(scope.pathname)) return null;
  const rest = u.pathname.slice(scope.pathname.length);
  const name = rest === '' ? 'index.html' : rest;
  return FILES.includes(name) ? name : null;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Past the browser's HTTP cache: the files of this build, not of a stale copy.
    await cache.addAll(FILES.filter((n) => !n.includes(OTHER_VARIANT)).map((n) => new Request(n, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith(PREFIX) && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const name = nameOf(event.request.url);
  if (!name) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(name);
    if (hit) return hit;
    // A file of this build not cached yet (the other variant, asked for by a test): kept once fetched.
    const response = await fetch(new Request(name, { cache: 'reload' }));
    if (response.ok) await cache.put(name, response.clone());
    return response;
  })());
});
