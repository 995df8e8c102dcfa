// The page's service worker (written as sw.js by web/finish_page.mjs, which fills in the build's
// version and files). It keeps one build whole in a cache of its own so the game starts with
// the network off: installed, it fetches every file of its build, and the page only if it is
// the page of that very build; activated, it drops the caches of older builds. The page is asked
// of the network first (a new build shows on the next visit that reaches the server) and comes
// from the cache when the network is away; the hashed files never change and come from the cache.
const version = @VERSION@;
const files = @FILES@;
const cacheName = `graverun-${version}`;

self.addEventListener("install", event => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    const responses = await Promise.all(files.map(async file => {
      const response = await fetch(file, { cache: "no-cache" });
      if (!response.ok) throw new Error(`${file}: ${response.status}`);
      return [file, response];
    }));
    // Between this worker's download and the page's, the server may have moved to a newer
    // build: that page is not ours, and this install fails rather than mix the two.
    const [, pageResponse] = responses[0];
    const pageText = await pageResponse.clone().text();
    if (!pageText.includes(version)) throw new Error("the page belongs to another build");
    await Promise.all(responses.map(([file, response]) => cache.put(file, response)));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("graverun-") && name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", event => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  if (request.mode === "navigate") {
    event.respondWith((async () => {
      try {
        return await fetch(request);
      } catch (offline) {
        const cached = await caches.match("./", { cacheName });
        if (cached) return cached;
        throw offline;
      }
    })());
    return;
  }
  event.respondWith((async () => {
    const cached = await caches.match(request, { cacheName, ignoreSearch: true });
    return cached || fetch(request);
  })());
});
