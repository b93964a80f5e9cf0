// The page's service worker: keeps every file of one build in a cache of
// its own, so the game starts offline after the first visit.
//
// BUILD (written above by make_pwa.mjs) lists each file with its SHA-256,
// and its version names the cache. How a new build takes over:
// - install: the new worker fetches every file of its list and checks each
//   against its hash, so a server caught halfway through a deploy never
//   fills a cache with a mix of two builds (the install fails and the
//   browser tries again later);
// - the new worker then waits: a running game keeps the files it started
//   with and is never switched under its feet. It takes over on the next
//   start, once no page of the old build is open (the browser's own rule);
// - activate: every other cache of the game is deleted, so exactly one
//   build is kept.

const CACHE_PREFIX = 'castaway-';
const CACHE = `${CACHE_PREFIX}${BUILD.version}`;
const SCOPE = new URL('./', self.location.href);
const HASHES = new Map(BUILD.files);

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// One file of the list, as the server has it now, checked against its hash.
// The browser's HTTP cache is tried first (on a first visit it holds what
// the page just loaded), the server itself when that copy is not this build.
async function fetchChecked(path) {
  const url = new URL(path, SCOPE);
  for (const cache of ['default', 'reload']) {
    const response = await fetch(new Request(url, { cache }));
    if (!response.ok) throw new Error(`${path}: HTTP ${response.status}`);
    const body = await response.arrayBuffer();
    if (hex(await crypto.subtle.digest('SHA-256', body)) === HASHES.get(path)) {
      // Only the type is kept: the body is already decoded, and the
      // streaming compile of the wasm needs its type.
      const type = response.headers.get('Content-Type') ?? 'application/octet-stream';
      return new Response(body, { status: 200, headers: { 'Content-Type': type } });
    }
  }
  throw new Error(`${path} on the server is not the file of build ${BUILD.version}`);
}

async function precache() {
  const cache = await caches.open(CACHE);
  try {
    for (const [path] of BUILD.files) {
      await cache.put(new URL(path, SCOPE), await fetchChecked(path));
    }
  } catch (error) {
    await caches.delete(CACHE);
    throw error;
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil(precache());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name.startsWith(CACHE_PREFIX) && name !== CACHE) await caches.delete(name);
      }
      // A page opened before the first install (the first visit) is served
      // from now on too, so it can reload offline.
      await self.clients.claim();
    })(),
  );
});

// The path of a request inside the game's folder, as the list names it;
// the folder itself is its index.html, and a query (a test's mode) is not
// part of the file.
function listedPath(request) {
  const url = new URL(request.url);
  if (url.origin !== SCOPE.origin || !url.pathname.startsWith(SCOPE.pathname)) return null;
  let path = decodeURIComponent(url.pathname.slice(SCOPE.pathname.length));
  if (path === '' || path.endsWith('/')) path += 'index.html';
  return HASHES.has(path) ? path : null;
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const path = listedPath(event.request);
  if (path === null) return; // not a file of the build: the network answers
  event.respondWith(
    (async () => {
      const cache = await caches.open(CACHE);
      const hit = await cache.match(new URL(path, SCOPE));
      // A cache the browser has cleared falls back to the network.
      return hit ?? fetch(event.request);
    })(),
  );
});
