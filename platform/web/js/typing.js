// Where the keys go. The program takes its keys from the canvas; a key typed
// while nothing else on the page takes keys (the focus on the page itself,
// after a click beside the canvas) goes there too, and an on-screen key is
// the same key event sent to the canvas, so both give the program the bytes
// of the physical key. Which Ctrl and Alt combinations the program keeps is
// asked here (the others are the browser's: reload, find, back, ...).
import {$} from './dom.js';
import {PROGRAMS} from './programs.js';

// Key-script names as KeyboardEvent.key and .code.
const NAMED = {
  Enter: ['Enter', 'Enter'], Esc: ['Escape', 'Escape'], Tab: ['Tab', 'Tab'], Backspace: ['Backspace', 'Backspace'],
  Space: [' ', 'Space'], Up: ['ArrowUp', 'ArrowUp'], Down: ['ArrowDown', 'ArrowDown'],
  Left: ['ArrowLeft', 'ArrowLeft'], Right: ['ArrowRight', 'ArrowRight'], Home: ['Home', 'Home'],
  End: ['End', 'End'], PgUp: ['PageUp', 'PageUp'], PgDn: ['PageDown', 'PageDown'], Ins: ['Insert', 'Insert'],
  Del: ['Delete', 'Delete'],
};
for (let n = 1; n <= 10; ++n) NAMED['F' + n] = ['F' + n, 'F' + n];

let kept = new Set();  // the codes whose combinations the running program keeps
let keepsAll = false;

// A token (F1, Up, q, S, Ctrl+Z, ...) as the init of its keydown event.
function keyEventInit(token) {
  const init = {bubbles: true, cancelable: true};
  let rest = token;
  for (let m; (m = /^(Ctrl|Alt|Shift)\+(.+)$/.exec(rest)); rest = m[2]) init[m[1].toLowerCase() + 'Key'] = true;
  if (NAMED[rest]) {
    [init.key, init.code] = NAMED[rest];
  } else if (/^[A-Za-z]$/.test(rest)) {
    const upper = rest.toUpperCase();
    init.shiftKey = init.shiftKey || rest === upper;
    init.key = init.ctrlKey || init.altKey ? rest.toLowerCase() : rest;
    init.code = 'Key' + upper;
  } else {
    throw new Error('no key for the token ' + token);
  }
  return init;
}

// Presses the key of a token on the program's canvas.
export function pressKey(token, repeat = false) {
  $('screen').dispatchEvent(new KeyboardEvent('keydown', {...keyEventInit(token), repeat}));
}

export const keepsCombination = (code) => keepsAll || kept.has(code);

const onThePage = (target) => target === document.body || target === document.documentElement || !target;
// A key typed there goes to the program: on the canvas, or with no control focused.
export const typedForTheProgram = (target) => onThePage(target) || target === $('screen');

export function setUpTyping(app) {
  const codes = PROGRAMS[app].commandCodes;
  keepsAll = codes === 'all';
  kept = new Set(keepsAll ? [] : codes);
  const canvas = $('screen');
  // A key with the focus on the page itself goes to the canvas, and so
  // does the focus, for the keys after it.
  window.addEventListener('keydown', (e) => {
    if (!e.isTrusted || !onThePage(e.target) || e.key === 'Tab') return;
    const copy = new KeyboardEvent('keydown', {
      key: e.key, code: e.code, location: e.location, repeat: e.repeat, bubbles: true, cancelable: true,
      ctrlKey: e.ctrlKey, shiftKey: e.shiftKey, altKey: e.altKey, metaKey: e.metaKey,
    });
    e.stopPropagation();
    canvas.focus();
    if (!canvas.dispatchEvent(copy)) e.preventDefault();
  }, true);
}
