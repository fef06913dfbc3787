// The program's document: while it holds unsaved changes, leaving or
// reloading the page asks first (the browser's own question), and the work
// as it stands is kept among the stored files, since a browser may end the
// tab without asking (a phone's background tab, a crash): written at most a
// second after the last change while changes go on, and at once when the
// page is hidden or left; replaced by the next, removed once the work is
// saved or taken back. The next visit offers it back (kept_work.js).
import {program} from './program.js';
import {dropKept, keepAs} from './kept_work.js';
import {status} from './status.js';

const KEEP_AFTER_MS = 1000;

let unsaved = false;
let name = '';     // the document's file name
let timer = 0;
let fresh = false;  // input came since the work was last kept

function ask(e) {
  e.preventDefault();
  e.returnValue = '';  // the browsers that ask only when it is set
}

// Takes the work as it stands now: the program writes it (in memory, without sleeping).
function keepNow() {
  clearTimeout(timer);
  timer = 0;
  if (!unsaved || !fresh || status.state !== 'running') return;
  fresh = false;
  const bytes = program.keptWork();
  if (bytes) keepAs(name, bytes);
}

function keepSoon() {
  fresh = true;
  if (unsaved && !timer) timer = setTimeout(keepNow, KEEP_AFTER_MS);
}

// A key or a touch reached the program: the work may change.
export const inputCame = keepSoon;

// name: the document's file name, which the page does not show.
export function documentChanged(docName, changed) {
  if (docName !== name) dropKept();
  name = docName;
  if (changed === unsaved) return;
  unsaved = changed;
  if (unsaved) {
    window.addEventListener('beforeunload', ask);
    keepSoon();
  } else {
    window.removeEventListener('beforeunload', ask);
    clearTimeout(timer);
    timer = 0;
    dropKept();
  }
}

// An ended program holds nothing more: what it did not save it has kept
// (Recuperadas) or dropped. The work kept here stays only when keeping it failed.
export function documentClosed(keptFailed) {
  if (!keptFailed) return documentChanged('', false);
  unsaved = false;
  clearTimeout(timer);
  timer = 0;
  window.removeEventListener('beforeunload', ask);
}

document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') keepNow(); });
window.addEventListener('pagehide', keepNow);
// A stroke on the canvas, by touch or the mouse, may change the work too.
for (const type of ['pointerup', 'pointermove']) {
  document.addEventListener(type, (e) => {
    if (e.target && e.target.id === 'screen' && (type === 'pointerup' || e.buttons)) keepSoon();
  });
}
