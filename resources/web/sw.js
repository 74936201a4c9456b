// Keeps the page's files, so that a page loaded once opens again without a network, and
// brings each new build whole. A build is what one index.html names (its meta
// "spanulo-build": the build's name and its files); each is kept in a cache of its own,
// filled in full before it is used, so that two builds are never mixed. A visit asks the
// network for the page first: a new build is fetched whole and shown at once; while it
// cannot be (no network, a file missing, too slow), the last whole build is shown instead.
const prefix = "spanulo-build-";
const stateCache = "spanulo-state"; // which build is shown, and which one it replaced
const patience = 5000; // ms a visit waits for a new build before it shows the last one

const scope = new URL(self.registration.scope);
const pageUrl = new URL("./", scope).href;
const stateUrl = (key) => new URL("./.spanulo-" + key, scope).href;

function buildOf(html) {
  const meta = /<meta name="spanulo-build" content="([0-9a-f]+)" data-files="([^"]*)">/.exec(html);
  return meta && { name: meta[1], files: meta[2].split(" ").filter(Boolean) };
}

async function readState(key) {
  const kept = await (await caches.open(stateCache)).match(stateUrl(key));
  return kept ? kept.text() : null;
}

async function writeState(key, value) {
  await (await caches.open(stateCache)).put(stateUrl(key), new Response(value));
}

// The page of the build shown last, from its cache.
async function keptPage() {
  const name = await readState("current");
  return name && (await caches.open(prefix + name)).match(pageUrl);
}

// Every file of the build the page names, fetched past the browser's HTTP cache where it
// could be stale, then kept; the page itself goes in last, as the mark of a whole build.
async function keep(html, page) {
  const build = buildOf(html);
  if (!build) throw new Error("the page names no build");
  const cache = await caches.open(prefix + build.name);
  if (!(await cache.match(pageUrl))) {
    const responses = await Promise.all(build.files.map(async (file) => {
      const url = new URL(file, scope).href;
      const response = await fetch(url, { cache: "no-cache" });
      if (!response.ok) throw new Error(`${url}: ${response.status}`);
      return [url, response];
    }));
    for (const [url, response] of responses) await cache.put(url, response);
    await cache.put(pageUrl, page);
  }
  await show(build.name);
  return cache.match(pageUrl);
}

// The build shown from now on; the one it replaces stays for pages still open on it, and
// every older one goes.
async function show(name) {
  const current = await readState("current");
  if (current === name) return;
  if (current) await writeState("previous", current);
  await writeState("current", name);
  const keepers = [prefix + name, prefix + current, stateCache];
  for (const cache of await caches.keys())
    if (!keepers.includes(cache)) await caches.delete(cache);
}

async function freshPage() {
  const response = await fetch(pageUrl, { cache: "no-cache" });
  if (!response.ok) throw new Error(`${pageUrl}: ${response.status}`);
  return keep(await response.clone().text(), response);
}

function within(ms, promise) {
  return Promise.race([promise, new Promise((_, reject) =>
    setTimeout(() => reject(new Error(`no answer within ${ms} ms`)), ms))]);
}

// The page as the answer to the visit's own address, which keeps its query (?faults=...):
// a kept response would carry the address it was fetched from.
function asVisited(response) {
  return new Response(response.body, response);
}

async function visit(event) {
  const fresh = freshPage();
  event.waitUntil(fresh.catch(() => {})); // a build on its way is kept for the next visit
  try {
    return asVisited(await within(patience, fresh));
  } catch (error) {
    const kept = await keptPage();
    if (kept) return asVisited(kept);
    // Nothing kept yet: the network's own answer, however long it takes.
    return fresh.then(asVisited, () => fetch(event.request));
  }
}

// A file of the shown build first, then of any kept one, then the network's.
async function file(request) {
  const current = await readState("current");
  const cache = current && (await caches.open(prefix + current));
  return (cache && (await cache.match(request, { ignoreSearch: true }))) ||
         (await caches.match(request, { ignoreSearch: true })) || fetch(request);
}

self.addEventListener("install", (event) => {
  event.waitUntil(freshPage().then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || !request.url.startsWith(scope.href)) return;
  const url = new URL(request.url);
  const isPage = request.mode === "navigate" &&
                 (url.pathname === scope.pathname || url.pathname === scope.pathname + "index.html");
  event.respondWith(isPage ? visit(event) : file(request));
});
