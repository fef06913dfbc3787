// Keeps the site's files so that it opens and runs without a network. Each
// request is answered from the cache at once when it is there, and fetched
// again behind it, so that a new version shows from the next visit on.
const CACHE = 'ktsuite-1';
const FILES = ['./', 'index.html', 'ktsuite.js', 'style.css', 'audio_worklet.js', 'manifest.webmanifest',
  'icon-192.png', 'icon-512.png', 'paint.png', 'tunedit.png', 'tuneplay.png', 'KTDEMO.SND',
  'paint.js', 'paint.wasm', 'tunedit.js', 'tunedit.wasm', 'tuneplay.js', 'tuneplay.wasm'];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET' || new URL(e.request.url).origin !== location.origin) return;
  e.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(e.request, {ignoreSearch: true}).then((cached) => {
      const fresh = fetch(e.request).then((r) => {
        if (r.ok) cache.put(e.request, r.clone());
        return r;
      });
      if (cached) {
        e.waitUntil(fresh.catch(() => {}));
        return cached;
      }
      return fresh;
    })));
});
