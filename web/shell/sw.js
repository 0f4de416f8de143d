// Keeps the game playable without a network after the first visit: the page, the loader, the
// wasm and the data are cached when the worker installs, under a name the build stamps with a
// digest of them; a new build brings a new cache and the old one is dropped.
"use strict";

const CACHE = "ringfall-@RF_CACHE_VERSION@";
const FILES = [
  "./",
  "index.html",
  "page.css",
  "page.js",
  "manifest.webmanifest",
  "icon.svg",
  "icon-192.png",
  "icon-512.png",
  "ringfall.js",
  "ringfall.wasm",
  "ringfall.data",
];

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      // Revalidated, not taken blindly from the HTTP cache: a server with validators answers 304.
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("ringfall-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()),
  );
});

// Cache first (the files of one build never change under one name), the network for the rest.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request)),
    ),
  );
});
