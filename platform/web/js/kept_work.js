// The running program's unsaved work, kept among the stored files as
// /kt/unsaved/"PROGRAM TAB NAME" (unsaved.js decides when), and the offer of
// the next visit: the work of a tab that is gone ("Hay trabajo sin grabar
// de tunedit: KTSONG.SND"), to open (a copy goes among the melodies or the
// pictures, as Recuperadas' Abrir does, and its program opens it) or to
// discard. A tab holds a lock while it lives, so the work of an open tab is
// never offered to another.
import {MELODY_FILE, sameBytes} from './files.js';
import {fail, storageReason} from './messages.js';
import {pictureLink} from './pictures.js';
import {notice} from './status.js';
import {beside, keysUnder, putStored, removeStored} from './store.js';

export const UNSAVED = '/kt/unsaved/';
const TAB = Date.now().toString(36) + Math.random().toString(36).slice(2, 8);
const LOCK = 'ktsuite-tab ';

let app = '';
let kept = null;      // the path of this tab's kept work, once written
let lastBytes = null;

const locks = typeof navigator === 'object' && navigator.locks;
if (locks) locks.request(LOCK + TAB, () => new Promise(() => {})).catch(() => {});

export function keepFor(program) {
  app = program;
}

// The work of the document name, as these bytes, in place of the last.
export function keepAs(name, bytes) {
  const path = UNSAVED + app + ' ' + TAB + ' ' + name;
  if (path === kept && lastBytes && sameBytes(bytes, lastBytes)) return;
  const before = kept;
  kept = path;
  lastBytes = bytes;
  putStored(path, bytes, before !== path ? before : null).catch((e) => {
    kept = before;
    lastBytes = null;
    fail('No se puede guardar el trabajo sin grabar: ' + storageReason(e) + '.', e);
  });
}

// The work was saved or taken back: nothing of it to keep.
export function dropKept() {
  if (!kept) return;
  const path = kept;
  kept = null;
  lastBytes = null;
  removeStored(path).catch((e) => console.warn('ktsuite: no se pudo quitar ' + path, e));
}

// "tunedit 1abc KTSONG.SND" -> {program, tab, name}
function parts(path) {
  const [program, tab, ...rest] = path.slice(UNSAVED.length).split(' ');
  return {program, tab, name: rest.join(' ')};
}

// The first free name for a copy among the stored files, and the link that opens it.
function copyName(program, name, taken) {
  let copy = name;
  for (let n = 1; taken.has(copy); ++n) copy = beside(name, n);
  const melody = program === 'tunedit' && MELODY_FILE.exec(copy);
  return [copy, melody ? '?app=tunedit&args=' + encodeURIComponent(melody[1]) : pictureLink(copy)];
}

function open(path, bytes) {
  const {program, name} = parts(path);
  keysUnder('/kt/files/').then((keys) => {
    const [copy, link] = copyName(program, name, new Set(keys.map((k) => k.slice('/kt/files/'.length))));
    return putStored('/kt/files/' + copy, bytes, path).then(() => { location.href = link; });
  }).catch((e) => fail('No se puede abrir el trabajo sin grabar: ' + storageReason(e) + '.', e));
}

function discard(path) {
  if (!confirm('¿Descartar el trabajo sin grabar de ' + parts(path).name + '?')) return;
  removeStored(path).then(() => notice(''), (e) => fail('No se puede descartar: ' + storageReason(e) + '.', e));
}

// Offers back the work of tabs that are gone: of any program on the landing
// page (program null), else of that program.
export function offerKeptWork(program, entries) {
  const held = locks ? locks.query().then((q) => new Set(q.held.map((l) => l.name))) : Promise.resolve(new Set());
  return held.then((live) => {
    const gone = entries.filter(([path]) => {
      const p = parts(path);
      return p.tab !== TAB && !live.has(LOCK + p.tab) && (!program || p.program === program);
    });
    if (!gone.length) return;
    const [path, entry] = gone[0];
    const p = parts(path);
    notice('Hay trabajo sin grabar de ' + p.program + ': ' + p.name + (gone.length > 1 ? ' (y ' + (gone.length - 1) +
      ' más)' : ''), [['Abrir', () => open(path, entry.contents)], ['Descartar', () => discard(path)]]);
  });
}
