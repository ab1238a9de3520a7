// Offline once loaded: the page's files are kept when the worker installs. Answers come from the
// network while there is one, so a new build shows at once, and from what was kept when not.
const CACHE = "puzzleduo";
const FILES = ["./", "index.html", "puzzleduo.js", "puzzleduo.wasm", "puzzleduo.data",
               "manifest.webmanifest", "icon.svg"];

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
    self.skipWaiting();
});

self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
    event.respondWith(fetch(request)
                          .then((answer) => {
                              if (answer.ok) {
                                  const copy = answer.clone();
                                  caches.open(CACHE).then((cache) => cache.put(request, copy));
                              }
                              return answer;
                          })
                          .catch(() => caches.match(request, {ignoreSearch: true})));
});
