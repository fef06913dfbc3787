// The on-screen keys, for touch screens. They show while the device's main
// pointer is coarse or it has touch, until a physical key is typed (then
// until the next touch); the page's own button shows and hides them by hand.
// A key goes off as the finger comes down, and an arrow held repeats.
import {$} from './dom.js';
import {KEYPADS} from './keypads.js';
import {PROGRAMS} from './programs.js';
import {pressKey, typedForTheProgram} from './typing.js';

const REPEAT_AFTER_MS = 400, REPEAT_EVERY_MS = 50;  // 20 a second

let typed = false;    // a physical key since the last touch
let byHand = null;    // what the user last chose with the button, until a physical key
const handlers = {};  // the page's own buttons: help, hide, menu

const MODIFIERS = ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta'];

const touchDevice = () => matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
const keysShown = () => document.body.classList.contains('keys-on');

function show(on) {
  if (on === keysShown()) return;
  document.body.classList.toggle('keys-on', on);
  if (!on) document.body.classList.remove('menu-open');
  $('keys-toggle').setAttribute('aria-pressed', String(on));
}

const update = () => show(byHand !== null ? byHand : touchDevice() && !typed);

function toggleKeys() {
  byHand = !keysShown();
  update();
}

function keyButton(k) {
  const b = document.createElement('button');
  b.type = 'button';
  b.innerHTML = '<b></b><small></small>';
  b.querySelector('b').textContent = k.label;
  b.querySelector('small').textContent = k.hint;
  if (k.page) {
    b.dataset.page = k.page;
    b.addEventListener('click', () => handlers[k.page]());
    return b;
  }
  b.dataset.key = k.token;
  b.tabIndex = -1;  // a keyboard has these keys itself
  let timer = 0;
  const stop = () => { clearTimeout(timer); clearInterval(timer); timer = 0; };
  b.addEventListener('pointerdown', (e) => {
    e.preventDefault();  // the focus stays where the keys go
    if (e.button !== 0) return;
    b.setPointerCapture(e.pointerId);
    pressKey(k.token);
    stop();
    if (k.repeat) timer = setTimeout(() => { timer = setInterval(() => pressKey(k.token, true), REPEAT_EVERY_MS); },
      REPEAT_AFTER_MS);
  });
  for (const end of ['pointerup', 'pointercancel', 'lostpointercapture']) b.addEventListener(end, stop);
  return b;
}

// pageButtons: what the page's own buttons do besides hiding the keys and
// opening the menu, by name (help).
export function setUpTouchKeys(app, pageButtons) {
  Object.assign(handlers, pageButtons, {
    hide: () => { byHand = false; update(); },
    menu: () => document.body.classList.toggle('menu-open'),
  });
  $('menu-close').addEventListener('click', () => document.body.classList.remove('menu-open'));
  const keys = $('keys');
  const rows = (PROGRAMS[app].keypads || [app]).flatMap((name) => KEYPADS[name] || []);
  const seen = new Set();
  for (const row of rows) {
    for (const k of row) {
      const id = k.page || k.token;
      if (seen.has(id)) continue;
      seen.add(id);
      keys.appendChild(keyButton(k));
    }
  }
  document.body.style.setProperty('--rows', String(Math.ceil(seen.size / 4)));
  // No long-press menu over the keys, nor over the canvas while they show.
  keys.addEventListener('contextmenu', (e) => e.preventDefault());
  $('stage').addEventListener('contextmenu', (e) => { if (keysShown()) e.preventDefault(); });
  $('keys-toggle').addEventListener('click', toggleKeys);
  // Keys for the program, not those that work the page's own controls.
  window.addEventListener('keydown', (e) => {
    if (!e.isTrusted || !typedForTheProgram(e.target) || MODIFIERS.includes(e.key)) return;
    typed = true;
    byHand = null;
    update();
  }, true);
  window.addEventListener('pointerdown', (e) => {
    if (e.pointerType !== 'touch' || !typed) return;
    typed = false;
    update();
  }, true);
  matchMedia('(pointer: coarse)').addEventListener('change', update);
  update();
}
