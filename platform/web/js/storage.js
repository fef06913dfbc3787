// Where the programs' files are kept: in IndexedDB, or, in a browser without
// it (or one that refuses it), in memory, where the programs run the same
// and the files last as long as the window. Where they would not outlast
// the window (memory, or a private window: storage not persistent and a
// tiny quota), the panel says so in one line.
import {$} from './dom.js';
import {onStored} from './store.js';

// A private window's quota is a slice of the memory (Chromium: 300 MB at
// most); an ordinary profile's is a share of the disk.
const TINY_QUOTA = 400 * 1024 * 1024;

let inMemory = false;

export function indexedDBThere() {
  try {
    return typeof indexedDB !== 'undefined' && !!indexedDB;
  } catch {
    return false;  // some browsers throw where storage is switched off
  }
}

const sayFleeting = () => { $('storage-note').hidden = false; };

// The files go to memory from here on.
export function keepInMemory(why) {
  inMemory = true;
  console.warn('ktsuite: los ficheros se guardan en memoria:', why);
  sayFleeting();
}

export function checkStorageLasts() {
  if (inMemory) return sayFleeting();
  const s = navigator.storage;
  if (!s || !s.persisted || !s.estimate) return;
  Promise.all([s.persisted(), s.estimate()]).then(([persisted, estimate]) => {
    if (!persisted && estimate.quota < TINY_QUOTA) sayFleeting();
  }, (e) => console.warn('ktsuite: no se sabe si el almacenamiento dura:', e));
}

// At the first save the page asks the browser to keep its storage (not to
// clear it when the disk runs short), and says in the panel when it refused.
export function askToKeepAtFirstSave() {
  let asked = false;
  onStored(({paths, failed}) => {
    if (asked || failed || !paths.some((p) => /^\/kt\/(files|recovered)\/[^.]/.test(p))) return;
    asked = true;
    const s = navigator.storage;
    if (inMemory || !s || !s.persist) return;
    (s.persisted ? s.persisted() : Promise.resolve(false)).then((kept) => kept || s.persist())
      .then((kept) => { $('storage-refused').hidden = kept; },
            (e) => console.warn('ktsuite: el navegador no dice si guarda los ficheros:', e));
  });
}
