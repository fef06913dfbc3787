// The programs' files: the browser's IndexedDB (or memory, storage.js),
// mounted as their current directory before main runs, with the demo melody
// put there on the first visit and a melody that a link brings; beside it
// the folder of recovery files; and the page's reads and writes.
import {program} from './program.js';
import {fail, storageReason} from './messages.js';
import {afterFirstFrame} from './screen.js';
import {MELODY_PREFIX, MELODY_SUFFIX, PRINTOUT} from './shared.js';
import {indexedDBThere, keepInMemory} from './storage.js';
import {deliberate, mountStore, openStore, peek, readRest, store} from './store.js';

const DIR = '/kt/files';              // the programs' current directory, in IndexedDB
export const FOLDER = DIR;
// Where the programs keep what they would otherwise lose (KT_RECOVERY_DIR);
// ktsuite.files() lists its files as RECOVERED + '/' + name.
export const RECOVERED = 'recovered';
export const RECOVERED_DIR = '/kt/' + RECOVERED;
const SEEDED = '/kt/demo-seeded';     // the demo melody was put there once
const DEMO = 'KTDEMO.SND';            // the demo melody, in the site and among the files

const escaped = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const namePattern = (part) =>
  new RegExp('^' + escaped(MELODY_PREFIX) + part + escaped(MELODY_SUFFIX) + '$', 'i');
export const MELODY_FILE = namePattern('(.*)');     // a melody file's name, its name part in group 1
export const MELODY_UPLOAD = namePattern('[^/]*');  // a name that a melody is brought in under
export const melodyFile = (part) => MELODY_PREFIX + part + MELODY_SUFFIX;

let FS = null;  // the program's file system, once its files are mounted
let ready = false;

export const filesReady = () => ready;

const plainName = (n) => typeof n === 'string' && n !== '' && n !== '.' && n !== '..' && !n.includes('/');

// Stores what changed among the files; resolves once it is in IndexedDB.
export const persist = store;

// Every stored file in the programs' folder, not only what the first frame needs.
export const readAllFiles = readRest;

function exists(path) {
  try { FS.stat(path); return true; } catch { return false; }
}

export const fileExists = (name) => exists(DIR + '/' + name);
export const fileStat = (name) => FS.stat(DIR + '/' + name);

const namesIn = (dir) => exists(dir) ? FS.readdir(dir).filter((n) => !n.startsWith('.')).sort() : [];

// The recovery files' names, newest first (their names end in the time).
// Newest first: by the time its name was given (-YYYYMMDD-HHMMSS, then its
// -2, -3 … in that second), whatever the document's name before it.
const madeAt = (name) => {
  const m = /-(\d{8}-\d{6})(?:-(\d+))?\.[^.]*$/.exec(name);
  return m ? m[1] + '-' + (m[2] || '1').padStart(6, '0') : '';
};
export const recoveredFiles = () => ready ? namesIn(RECOVERED_DIR).sort((a, b) => {
  const [x, y] = [madeAt(a), madeAt(b)];
  return x !== y ? (x < y ? 1 : -1) : (a < b ? -1 : 1);
}) : [];

// The programs' own files by name, without the recovery files.
export const programFiles = () => ready ? namesIn(DIR) : [];

// The programs' files by name, then the recovery files with their folder.
export function listFiles() {
  if (!ready) return [];
  return namesIn(DIR).concat(namesIn(RECOVERED_DIR).map((n) => RECOVERED + '/' + n));
}

// A name as listFiles gives it, as a path; null for any other.
function pathOf(name) {
  if (typeof name !== 'string') return null;
  const folder = RECOVERED + '/';
  if (name.startsWith(folder)) return plainName(name.slice(folder.length)) ? '/kt/' + name : null;
  return plainName(name) ? DIR + '/' + name : null;
}

export function readFile(name) {
  const path = ready && pathOf(name);
  if (!path) return null;
  try { return peek(() => FS.readFile(path)); } catch { return null; }
}

// Stores a file; resolves once it is in IndexedDB.
export function writeFile(name, bytes) {
  if (!ready) return Promise.reject(new Error('no files here before a program has started'));
  if (!plainName(name)) return Promise.reject(new Error('not a plain file name: ' + name));
  deliberate(DIR + '/' + name);
  FS.writeFile(DIR + '/' + name, new Uint8Array(bytes));
  return persist();
}

export function removeFile(name) {
  FS.unlink(pathOf(name));
  return persist();
}

// The demo melody's bytes from the site, or null.
export const fetchDemo = () => fetch(DEMO).then((r) => r.ok ? r.arrayBuffer() : null).catch(() => null);

export const sameBytes = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);

// Stores bytes among the files under nameFor(0), or under the first of
// nameFor(1), nameFor(2), ... that is free or holds the same bytes; gives n.
function storeBeside(nameFor, bytes) {
  for (let n = 0; ; ++n) {
    const path = DIR + '/' + nameFor(n);
    if (exists(path)) {
      if (sameBytes(peek(() => FS.readFile(path)), bytes)) return n;
      continue;
    }
    FS.writeFile(path, bytes);
    return n;
  }
}

// Stores a melody ({name: its name part, bytes}) as KTNAME.SND, or under the
// first free KTNAME1.SND, KTNAME2.SND, ... when the user has a different
// KTNAME.SND; returns the name part stored under.
export function storeMelodyBeside(melody) {
  const part = (n) => melody.name + (n ? String(n) : '');
  return part(storeBeside((n) => melodyFile(part(n)), melody.bytes));
}

// Stores a picture among the files under its name, or under NAME-1.png,
// NAME-2.png, ... when a different file has it; gives the name it went under.
export function storePictureBeside(name, bytes) {
  const stored = (n) => n ? name.replace(/(\.png)?$/i, (ending) => '-' + n + (ending || '.png')) : name;
  return stored(storeBeside(stored, bytes));
}

// Mounts the stored files as the current directory before main runs, and
// holds main back until what its first frame needs is read (the files the
// command line names, the printout, the demo melody and what lies outside
// the programs' folders) and what came new is stored: the demo melody (a
// promise of its bytes, taken only if the files never had it) and the
// melody of a link, if any. mounted(part) is told the name part the linked
// melody went under (null for none) once the files are there; started()
// just before main may run; allRead() once the rest is read too, after the
// first frame (or soon, for a program that shows none).
export function mountFiles(demoFetch, melody, args, {mounted, started, allRead}) {
  FS = program.fs();
  FS.mkdir('/kt');
  program.env().KT_RECOVERY_DIR = RECOVERED_DIR;
  program.holdStart('kt-files');
  const named = args.map((a) => a.toUpperCase());
  const first = (path) => {
    if (!path.startsWith(DIR + '/') && !path.startsWith(RECOVERED_DIR + '/')) return true;
    const name = path.slice(path.lastIndexOf('/') + 1).toUpperCase();
    return name === PRINTOUT || name === DEMO || named.some((a) => name.includes(a));
  };
  const read = indexedDBThere() ? openStore().then(() => mountStore(FS, first))
                                : Promise.reject(new Error('este navegador no tiene IndexedDB'));
  // IndexedDB refused (some private windows): memory, as without it.
  read.catch(keepInMemory).then(() => {
    if (!exists(DIR)) FS.mkdir(DIR);
    // The demo melody only on the first visit; one that can't be fetched is tried next time.
    const demo = exists(SEEDED) ? Promise.resolve(null) : demoFetch;
    demo.then((bytes) => {
      if (bytes) {
        if (!exists(DIR + '/' + DEMO)) FS.writeFile(DIR + '/' + DEMO, new Uint8Array(bytes));
        FS.writeFile(SEEDED, '');
      }
      const part = melody ? storeMelodyBeside(melody) : null;
      FS.chdir(DIR);
      ready = true;
      mounted(part);
      const start = () => {
        started();
        program.releaseStart('kt-files');
        let asked = false;
        const rest = () => {
          if (asked) return;
          asked = true;
          readRest().catch((e) => fail('No se han podido leer todos los ficheros guardados.', e)).then(allRead);
        };
        afterFirstFrame(rest);
        setTimeout(rest, 200);
      };
      if (!bytes && !melody) return start();
      persist().catch((e) => fail('No se puede guardar: ' + storageReason(e) + '.', e)).then(start);
    });
  });
}
