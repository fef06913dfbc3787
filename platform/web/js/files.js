// The programs' files: the browser's IndexedDB, mounted as their current
// directory before main runs, with the demo melody put there on the first
// visit and a melody that a link brings; and the page's reads and writes.
import {program} from './bridge.js';
import {MELODY_PREFIX, MELODY_SUFFIX} from './shared.js';
import {notice} from './status.js';

const DIR = '/kt/files';              // the programs' current directory, in IndexedDB
const SEEDED = '/kt/demo-seeded';     // the demo melody was put there once
const DEMO = 'KTDEMO.SND';            // the demo melody, in the site and among the files

const escaped = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const namePattern = (part) =>
  new RegExp('^' + escaped(MELODY_PREFIX) + part + escaped(MELODY_SUFFIX) + '$', 'i');
export const MELODY_FILE = namePattern('(.*)');     // a melody file's name, its name part in group 1
export const MELODY_UPLOAD = namePattern('[^/]*');  // a name that a melody is brought in under
const melodyFile = (part) => MELODY_PREFIX + part + MELODY_SUFFIX;

let FS = null;  // the program's file system, once its files are mounted
let ready = false;

export const filesReady = () => ready;

export const plainName = (n) => typeof n === 'string' && n !== '' && n !== '.' && n !== '..' && !n.includes('/');

export function persist() {
  return new Promise((resolve, reject) => FS.syncfs(false, (err) => err ? reject(err) : resolve()));
}

function exists(path) {
  try { FS.stat(path); return true; } catch (e) { return false; }
}

export const fileExists = (name) => exists(DIR + '/' + name);
export const fileStat = (name) => FS.stat(DIR + '/' + name);

export function listFiles() {
  if (!ready) return [];
  return FS.readdir(DIR).filter((n) => !n.startsWith('.')).sort();
}

export function readFile(name) {
  if (!ready || !plainName(name)) return null;
  try { return FS.readFile(DIR + '/' + name).slice(); } catch (e) { return null; }
}

// Stores a file; resolves once it is in IndexedDB.
export function writeFile(name, bytes) {
  if (!ready) return Promise.reject(new Error('no files here before a program has started'));
  if (!plainName(name)) return Promise.reject(new Error('not a plain file name: ' + name));
  FS.writeFile(DIR + '/' + name, new Uint8Array(bytes));
  return persist();
}

export function removeFile(name) {
  FS.unlink(DIR + '/' + name);
  return persist();
}

// The demo melody's bytes from the site, or null.
export const fetchDemo = () => fetch(DEMO).then((r) => r.ok ? r.arrayBuffer() : null).catch(() => null);

const sameBytes = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);

// Stores a linked melody as KTNAME.SND, or under the first free KTNAME1.SND,
// KTNAME2.SND, ... when the user has a different KTNAME.SND; returns the
// name part stored under.
function storeLinkedMelody(melody) {
  for (let n = 0; ; ++n) {
    const part = melody.name + (n ? String(n) : '');
    const path = DIR + '/' + melodyFile(part);
    if (exists(path)) {
      if (sameBytes(FS.readFile(path), melody.bytes)) return part;
      continue;
    }
    FS.writeFile(path, melody.bytes);
    return part;
  }
}

// Mounts the stored files as the current directory before main runs, and
// holds main back until they are read and what came new is stored: the
// demo melody (a promise of its bytes, taken only if the files never had
// it) and the melody of a link, if any. mounted(part) is told the name part
// the linked melody went under (null for none) once the files are there;
// started() just before main may run.
export function mountFiles(demoFetch, melody, mounted, started) {
  FS = program.fs();
  FS.mkdir('/kt');
  FS.mount(program.idbfs(), {}, '/kt');
  program.holdStart('kt-files');
  FS.syncfs(true, (err) => {
    if (err) notice('No se pueden leer los ficheros guardados en este navegador: ' + err);
    if (!exists(DIR)) FS.mkdir(DIR);
    // The demo melody only on the first visit; one that can't be fetched is tried next time.
    const demo = exists(SEEDED) ? Promise.resolve(null) : demoFetch;
    demo.then((bytes) => {
      if (bytes) {
        if (!exists(DIR + '/' + DEMO)) FS.writeFile(DIR + '/' + DEMO, new Uint8Array(bytes));
        FS.writeFile(SEEDED, '');
      }
      const part = melody ? storeLinkedMelody(melody) : null;
      FS.chdir(DIR);
      ready = true;
      mounted(part);
      const start = () => {
        started();
        program.releaseStart('kt-files');
      };
      if (!bytes && !melody) return start();
      persist().catch((e) => notice('No se pudo guardar en este navegador: ' + e)).then(start);
    });
  });
}
