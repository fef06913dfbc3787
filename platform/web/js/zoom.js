// A phone's screen is small for the programs' 8-pixel text: the magnifier
// shows the screen 2 or 3 times larger round the program's cursor (its
// on-screen key, or Alt+Z; not a double tap, which the canvas takes as the
// program's pointer), and a phone held upright says once that held
// sideways it shows the screen larger.
import {$} from './dom.js';
import {setZoom} from './screen.js';
import {notice} from './status.js';
import {touchDevice} from './touch_keys.js';

const TIMES = [1, 2, 3];
const HINTED = 'ktsuite-hint-landscape';
const PHONE_MOST_PX = 600;  // a phone's shorter side, in CSS px; a tablet's is longer
let at = 0;

export function nextZoom() {
  at = (at + 1) % TIMES.length;
  setZoom(TIMES[at]);
  for (const b of document.querySelectorAll('[data-page=zoom]')) b.setAttribute('aria-pressed', String(at > 0));
}

export function setUpZoom() {
  window.addEventListener('keydown', (e) => {
    if (!e.altKey || e.ctrlKey || e.metaKey || e.code !== 'KeyZ') return;
    e.preventDefault();
    e.stopPropagation();  // not the program's
    nextZoom();
  }, true);
}

// Once in this browser, on a phone held upright, when nothing else is said.
export function hintLandscape() {
  const upright = innerHeight > innerWidth && innerWidth < PHONE_MOST_PX;
  if (!touchDevice() || !upright || !$('notice').hidden) return;
  try {
    if (localStorage.getItem(HINTED)) return;
    localStorage.setItem(HINTED, '1');
  } catch {
    return;  // no storage: no way to say it only once
  }
  notice('Con el teléfono de lado, la pantalla del programa se ve más grande.');
}
