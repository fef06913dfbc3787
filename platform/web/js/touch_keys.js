// The on-screen keys, for touch screens. They show while the device's main
// pointer is coarse or it has touch, until a physical key is typed (then
// until the next touch); the page's own button shows and hides them by hand.
// A key goes off as the finger comes down (or at a click that no finger or
// pointer came before: switch access), with a short vibration where the
// device has one; an arrow held repeats, faster the longer it is held.
import {program} from './program.js';
import {$} from './dom.js';
import {keysOf} from './keypads.js';
import {PROGRAMS} from './programs.js';
import {settings} from './settings.js';
import {pressKey, typedForTheProgram} from './typing.js';

const REPEAT_AFTER_MS = 400, REPEAT_EVERY_MS = 50;  // 20 a second
// From half a second held: 1 move a frame, then 2, 4 and 8, a step every half second.
const FASTER_AFTER_MS = 500, FASTER_STEP_MS = 500, MOST_A_FRAME = 8;
const CLICK_AFTER_LIFT_MS = 150;  // a click this soon after a finger's lift is that finger's
const VIBRATE_MS = 10;

let typed = false;    // a physical key since the last touch
// A pointer is on a key, or has just left one: a click now is its own, on
// whichever key is under it by then, and no press of its own.
let pointing = false;
let lifted = 0;
let byHand = null;    // what the user last chose with the button, until a physical key
const handlers = {};  // the page's own buttons: help, hide, menu

const MODIFIERS = ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta'];

export const touchDevice = () => matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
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
  let held = 0;  // the animation frame of a held key's repeat
  const stop = () => { cancelAnimationFrame(held); held = 0; };
  const press = () => {
    pressKey(k.token);
    if (settings.vibrate && navigator.vibrate) navigator.vibrate(VIBRATE_MS);
  };
  b.addEventListener('pointerdown', (e) => {
    e.preventDefault();  // the focus stays where the keys go
    if (e.button !== 0) return;
    pointing = true;
    clearTimeout(lifted);
    b.setPointerCapture(e.pointerId);
    press();
    stop();
    if (k.repeat) repeat(k.token, performance.now(), (frame) => { held = frame; });
  });
  b.addEventListener('click', () => { if (!pointing) press(); });
  b.addEventListener('pointerup', () => { lifted = setTimeout(() => { pointing = false; }, CLICK_AFTER_LIFT_MS); });
  b.addEventListener('pointercancel', () => { pointing = false; });
  for (const end of ['pointerup', 'pointercancel', 'lostpointercapture']) b.addEventListener(end, stop);
  return b;
}

// A held key's repeats, from pressed (its performance.now()): 20 a second,
// then faster in steps; never more while the program has not taken the last
// ones, so that nothing runs on after the finger is lifted. Each frame's
// request goes to onFrame, which the lift cancels.
function repeat(token, pressed, onFrame) {
  let given = 0;
  const step = () => {
    const held = performance.now() - pressed;
    let n = 0;
    if (held >= FASTER_AFTER_MS) {
      if (program.keysWaiting() === 0) n = Math.min(MOST_A_FRAME, 2 ** Math.floor((held - FASTER_AFTER_MS) / FASTER_STEP_MS));
    } else if (held >= REPEAT_AFTER_MS) {
      n = 1 + Math.floor((held - REPEAT_AFTER_MS) / REPEAT_EVERY_MS) - given;
    }
    for (; n > 0; --n, ++given) pressKey(token, true);
    onFrame(requestAnimationFrame(step));
  };
  onFrame(requestAnimationFrame(step));
}

// The keys take rows of four while those fit their room (a notice above
// them takes some), else more columns: the fewest that give every key the
// least size of a row (--row less the gap), or failing that the largest.
// Sideways the pad is as wide as the columns that the screen's height needs
// (--wide), whatever the notice: so its width never turns on the notice's.
function fitColumns() {
  const keys = $('keys'), n = keys.children.length, s = getComputedStyle(keys);
  const gap = parseFloat(s.rowGap), edges = 2 * parseFloat(s.paddingTop);
  const least = parseFloat(getComputedStyle(document.body).getPropertyValue('--row')) - gap;
  const side = (room, count) => (room - edges - (count - 1) * gap) / count;
  const columns = (width, height) => {
    let best = 4, largest = 0;
    for (let cols = 4; cols <= n; ++cols) {
      const size = Math.min(side(width, cols), side(height, Math.ceil(n / cols)));
      if (size >= least) return cols;
      if (size > largest) [best, largest] = [cols, size];
    }
    return best;
  };
  document.body.style.setProperty('--wide', String(columns(Infinity, $('pad').clientHeight)));
  keys.style.setProperty('--cols', String(columns(keys.clientWidth, keys.clientHeight)));
}

// A label wider than its key (a long word on a narrow phone), or taller than
// the room its key has beside its hint (keys at their least height), gets the
// font size that fits it, clear of the key's edges.
function fitLabels() {
  for (const b of document.querySelectorAll('#keys b')) {
    b.style.fontSize = '';
    let size = parseFloat(getComputedStyle(b).fontSize);
    if (b.scrollWidth > b.clientWidth) {
      size *= b.clientWidth / b.scrollWidth * 0.95;
      b.style.fontSize = size + 'px';
    }
    const hint = b.parentElement.querySelector('small');
    const room = b.parentElement.clientHeight - (hint ? hint.offsetHeight : 0) - 10;
    if (b.offsetHeight > room && room > 0) b.style.fontSize = size * room / b.offsetHeight + 'px';
  }
}

// pageButtons: what the page's own buttons do besides hiding the keys and
// opening the menu, by name (help).
export function setUpTouchKeys(app, pageButtons) {
  Object.assign(handlers, pageButtons, {
    hide: () => { byHand = false; update(); },
    menu: () => document.body.classList.toggle('menu-open'),
  });
  $('menu-close').addEventListener('click', () => document.body.classList.remove('menu-open'));
  const all = keysOf(PROGRAMS[app].keypads || [app]);
  for (const k of all) $('keys').appendChild(keyButton(k));
  const fit = () => { fitColumns(); fitLabels(); };
  // The pad's room changes with a turn of the screen, a notice and the settings (larger keys).
  new ResizeObserver(fit).observe($('keys'));
  // A notice or a setting fits the keys again before the next event, not at the
  // next frame: a tap in between would land where a key was.
  const now = new MutationObserver(fit);
  now.observe(document.body, {attributeFilter: ['class']});
  now.observe($('pad'), {childList: true});
  now.observe($('notice'), {attributeFilter: ['hidden'], childList: true, subtree: true, characterData: true});
  document.body.style.setProperty('--rows', String(Math.ceil(all.length / 4)));
  // No long-press menu over the keys, nor over the canvas while they show.
  $('keys').addEventListener('contextmenu', (e) => e.preventDefault());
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
