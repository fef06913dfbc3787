// The stored files: the folder /kt kept in the browser's IndexedDB, one
// entry a file or folder (as emscripten's IDBFS kept them, so that what
// earlier versions of the page stored stays), and the programs' copy of it
// in memory. What the program's first frame needs is read before it starts,
// the rest after; from then on a store writes only what was written,
// renamed or removed since the last one, so that it costs the same whatever
// else is stored, and leaves alone what another tab stored. Tabs tell each
// other what they stored, and each takes it into its own copy.
const DB_NAME = '/kt';
const DB_STORE = 'FILE_DATA';
const DB_VERSION = 21;
const ROOT = '/kt/';
const FOLDER = '/kt/files/';  // the programs' own files: a save there is checked against other tabs'
const APART = '/kt/unsaved/';  // the page's own entries, outside the programs' copy
const FILE_MODE = 0o100644;
const FOLDER_MODE = 0o40755;
const O_WRONLY = 1, O_CREAT = 64, O_TRUNC = 512;

let FS = null;
let db = null;
const changed = new Set();  // paths written, renamed or removed since they were last stored
const replaced = new Set(); // of those, the files made anew (renamed onto, truncated, created), not added to
const stamps = new Map();   // path -> the time of the stored entry that this tab's copy holds
const basis = new Map();    // path -> the stored time of the copy the program last opened, or the page wrote
let taking = 0;             // >0 while another tab's entries come in: no change of ours
let peeking = 0;            // >0 while the page itself reads: the program has not seen it
const listeners = [];
const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('ktsuite-files') : null;

const ours = (path) => typeof path === 'string' && path.startsWith(ROOT);

// The program's calls name files from its current directory.
function absolute(path) {
  const parts = [];
  for (const part of ((path.startsWith('/') ? '' : FS.cwd() + '/') + path).split('/')) {
    if (part === '..') parts.pop();
    else if (part && part !== '.') parts.push(part);
  }
  return '/' + parts.join('/');
}

function mark(path) {
  if (typeof path !== 'string' || taking) return;
  const p = absolute(path);
  if (ours(p)) changed.add(p);
}
const request = (r) => new Promise((resolve, reject) => {
  r.onsuccess = () => resolve(r.result);
  r.onerror = (e) => { e.preventDefault(); reject(r.error); };
});
const done = (t) => new Promise((resolve, reject) => {
  t.oncomplete = resolve;
  t.onabort = () => reject(t.error || new Error('IndexedDB abandoned the transaction'));
});

// listener({paths, setAside, failed}) after each store and each change another
// tab stored; setAside: [name, name it went to instead] for saves over another
// tab's; failed: why the store failed, if it did.
export const onStored = (listener) => listeners.push(listener);
const tell = (news) => listeners.forEach((l) => l(news));

// The database, made on the first visit; rejects where the browser refuses it.
export function openStore() {
  const open = indexedDB.open(DB_NAME, DB_VERSION);
  open.onupgradeneeded = () => {
    const s = open.result.objectStoreNames.contains(DB_STORE) ? open.transaction.objectStore(DB_STORE)
                                                              : open.result.createObjectStore(DB_STORE);
    if (!s.indexNames.contains('timestamp')) s.createIndex('timestamp', 'timestamp', {unique: false});
  };
  return request(open).then((d) => { db = d; return d; });
}

// The page reads a file: the program has not seen it (no basis for its next save).
export function peek(read) {
  ++peeking;
  try { return read(); } finally { --peeking; }
}

// The page writes path on purpose: the stored file it replaces is no other tab's news.
export const deliberate = (path) => basis.set(path, stamps.get(path));

// Records what the program (and the page) do to the files under /kt.
function watch() {
  const before = (name, action) => {
    const f = FS[name];
    FS[name] = (...a) => { action(...a); return f(...a); };
  };
  before('write', (stream) => mark(stream.path));
  before('rename', (from, to) => {
    mark(from);
    mark(to);
    if (typeof to === 'string' && !taking) replaced.add(absolute(to));
  });
  before('unlink', mark);
  before('rmdir', mark);
  before('mkdir', mark);
  before('truncate', (p) => mark(typeof p === 'string' ? p : FS.getPath(p)));
  const open = FS.open;
  FS.open = (path, flags, ...rest) => {
    const f = typeof flags === 'string' ? FS.modeStringToFlags(flags) : flags;
    const anew = (f & O_TRUNC) || ((f & O_CREAT) && typeof path === 'string' && !FS.analyzePath(path).exists);
    const stream = open(path, flags, ...rest);
    if (ours(stream.path) && !taking) {
      if ((f & 3) !== 0 || (f & (O_CREAT | O_TRUNC))) mark(stream.path);
      if (anew) replaced.add(stream.path);
      if ((f & 3) !== O_WRONLY && !peeking) basis.set(stream.path, stamps.get(stream.path));
    }
    return stream;
  };
}

// One entry into this tab's copy (null: gone from the store).
function take(path, entry) {
  if (path.startsWith(APART)) return;
  if (!entry) {
    stamps.delete(path);
    if (changed.has(path)) return;
    try {
      if (FS.isDir(FS.stat(path).mode)) FS.rmdir(path);
      else FS.unlink(path);
    } catch { /* not here either */ }
    return;
  }
  stamps.set(path, +entry.timestamp);
  if (changed.has(path)) return;  // ours, not stored yet: the next store decides
  if (FS.isDir(entry.mode)) {
    FS.mkdirTree(path, entry.mode);
    return;
  }
  try {
    FS.writeFile(path, entry.contents, {canOwn: true});
  } catch {
    // Its folder first; asked only when it is missing, since a refused mkdir costs an exception.
    FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    FS.writeFile(path, entry.contents, {canOwn: true});
  }
  FS.utime(path, +entry.timestamp, +entry.timestamp);
}

function takeAll(pairs) {
  ++taking;
  try { for (const [path, entry] of pairs) take(path, entry); } finally { --taking; }
}

const UNREAD = -1;  // a stored entry's time before it is read: it is there
let rest = null;    // the promise of the entries read after the first ones

// Mounts the stored files at /kt from the store opened: the names of all of
// them, and the entries that first(path) wants (what the program's first
// frame needs), read before the rest; readRest() reads the rest.
export function mountStore(fs, first) {
  FS = fs;
  watch();
  FS.mount({mount: (m) => FS.filesystems.MEMFS.mount(m),
            syncfs: (m, populate, callback) => store().then(() => callback(null), callback)}, {}, '/kt');
  const t = db.transaction(DB_STORE);
  const s = t.objectStore(DB_STORE);
  const got = [];
  if (channel) channel.onmessage = (m) => takeNews(m.data);
  s.getAllKeys().onsuccess = (e) => {
    for (const key of e.target.result) {
      const path = String(key);
      stamps.set(path, UNREAD);
      if (first(path)) got.push(request(s.get(path)).then((entry) => [path, entry]));
    }
  };
  return done(t).then(() => Promise.all(got)).then(takeAll, (e) => {
    FS.unmount('/kt');  // the files in memory, as without IndexedDB
    db = null;
    if (channel) channel.onmessage = null;
    throw e;
  });
}

// The entries not read at the mount; resolves once they are in this tab's copy.
export function readRest() {
  if (rest) return rest;
  if (!db) return (rest = Promise.resolve());
  const t = db.transaction(DB_STORE);
  const s = t.objectStore(DB_STORE);
  const keys = request(s.getAllKeys());
  const entries = request(s.getAll());
  rest = done(t).then(() => Promise.all([keys, entries])).then(([k, e]) => {
    const there = new Set();
    const unread = [];
    k.forEach((key, i) => {
      const path = String(key);
      there.add(path);
      if (stamps.get(path) === UNREAD) unread.push([path, e[i]]);
    });
    for (const [path, stamp] of stamps) if (stamp === UNREAD && !there.has(path)) stamps.delete(path);
    takeAll(unread);
  });
  return rest;
}

// Another tab stored paths: this tab's copy takes them in.
function takeNews(paths) {
  const t = db.transaction(DB_STORE);
  const s = t.objectStore(DB_STORE);
  const got = paths.map((p) => request(s.get(p)));
  return done(t).then(() => Promise.all(got)).then((entries) => {
    takeAll(paths.map((p, i) => [p, entries[i]]));
    tell({paths, setAside: []});
  }, (e) => console.warn('ktsuite: no se pudo leer lo que guardó otra pestaña:', e));
}

// The name with n before its ending: KTSONG.SND, KTSONG1.SND; dibujo.png, dibujo-1.png.
export function beside(path, n) {
  const at = path.lastIndexOf('/') + 1;
  const name = path.slice(at);
  const melody = /^(KT.*)(\.SND)$/i.exec(name);
  return path.slice(0, at) + (melody ? melody[1] + n + melody[2] : name.replace(/(\.[^.]*)?$/, (e) => '-' + n + e));
}

const there = (path) => FS.analyzePath(path).exists || stamps.has(path);

// A file of the programs' made anew here (a save, not the printer adding its
// lines) over one that another tab stored since the program here opened it
// (or that another tab made meanwhile): the program's goes to the next free
// name, and the other's stays and comes back into this copy.
// The program's later saves under that name go to the same place while it
// is still as this tab left it.
const asideTo = new Map();

function setAsideOverwrites() {
  const moved = [];
  for (const path of [...replaced]) {
    if (!changed.has(path) || !path.startsWith(FOLDER) || !stamps.has(path) || basis.get(path) === stamps.get(path))
      continue;
    if (!FS.analyzePath(path).exists || FS.isDir(FS.stat(path).mode)) continue;
    let to = asideTo.get(path);
    if (!to || !stamps.has(to) || basis.get(to) !== stamps.get(to)) {
      let n = 1;
      while (there(beside(path, n))) ++n;
      to = beside(path, n);
    }
    FS.rename(path, to);
    changed.delete(path);
    replaced.delete(path);
    asideTo.set(path, to);
    moved.push([path, to]);
  }
  return moved;
}

function entryOf(path) {
  const st = FS.analyzePath(path).exists ? FS.stat(path) : null;
  if (!st) return null;
  if (FS.isDir(st.mode)) return {timestamp: st.mtime, mode: st.mode};
  return {timestamp: st.mtime, mode: st.mode, contents: peek(() => FS.readFile(path))};
}

// Stores what changed; resolves once it is in IndexedDB. What fails to go
// is tried again by the next store.
export function store() {
  if (!db) {
    changed.clear();
    return Promise.resolve();
  }
  const setAside = setAsideOverwrites();
  const paths = [...changed].sort();
  const anew = paths.filter((p) => replaced.has(p));
  changed.clear();
  replaced.clear();
  if (!paths.length) return Promise.resolve();
  const entries = paths.map(entryOf);
  const failed = (e) => {
    paths.forEach((p) => changed.add(p));
    anew.forEach((p) => replaced.add(p));
    tell({paths, setAside, failed: e});
    throw e;
  };
  let t;
  try {
    t = db.transaction(DB_STORE, 'readwrite');
    const s = t.objectStore(DB_STORE);
    paths.forEach((p, i) => { if (entries[i]) s.put(entries[i], p); else s.delete(p); });
    if (t.commit) t.commit();  // at once: the tab may be ending
  } catch (e) {
    try { t.abort(); } catch { /* abandoned already */ }
    return Promise.reject(e).catch(failed);
  }
  return done(t).then(() => {
    paths.forEach((p, i) => {
      if (entries[i]) stamps.set(p, +entries[i].timestamp);
      else stamps.delete(p);
      basis.set(p, stamps.get(p));
    });
    if (channel) channel.postMessage(paths);
    const back = setAside.map(([from]) => from);
    return back.length ? takeNews(back) : undefined;
  }, failed).then(() => tell({paths, setAside}));
}

// Without the programs' copy (the page's own entries, the landing page): the
// stored entries whose paths begin with prefix, as [path, entry]; their paths alone.
function under(prefix, what) {
  if (!db) return Promise.resolve([]);
  const t = db.transaction(DB_STORE);
  return request(t.objectStore(DB_STORE)[what](IDBKeyRange.bound(prefix, prefix + '\uffff')));
}

export const storedUnder = (prefix) => Promise.all([under(prefix, 'getAllKeys'), under(prefix, 'getAll')])
  .then(([k, e]) => k.map((key, i) => [String(key), e[i]]));
export const keysUnder = (prefix) => under(prefix, 'getAllKeys').then((k) => k.map(String));

// Without the programs' copy: stores bytes at path, with its folder, instead
// of another entry (if any); removes one. Both tell the other tabs.
export function putStored(path, bytes, instead) {
  if (!db) return Promise.resolve();
  const t = db.transaction(DB_STORE, 'readwrite');
  const s = t.objectStore(DB_STORE);
  const now = new Date();
  const folder = path.slice(0, path.lastIndexOf('/'));
  s.put({timestamp: now, mode: FOLDER_MODE}, folder);
  s.put({timestamp: now, mode: FILE_MODE, contents: bytes}, path);
  if (instead) s.delete(instead);
  if (t.commit) t.commit();  // at once: the tab may be ending
  return done(t).then(() => { if (channel) channel.postMessage(instead ? [folder, path, instead] : [folder, path]); });
}

export function removeStored(path) {
  if (!db) return Promise.resolve();
  const t = db.transaction(DB_STORE, 'readwrite');
  t.objectStore(DB_STORE).delete(path);
  return done(t).then(() => { if (channel) channel.postMessage([path]); });
}
