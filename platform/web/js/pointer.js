// The pointer on the canvas: the mouse, a finger or a pen as the program's
// pointer events in the screen's pixels, a press, the moves while pressed and
// the release, beside the keys in the program's key buffer. The primary
// button is the left one, a finger, a pen's tip; the secondary the right one,
// or a second finger while the first is down (a two-finger tap). The canvas
// takes the finger whole: no scrolling or zooming (the style sheet's
// touch-action), no menu at a long press or a right click.
import {program} from './program.js';
import {$} from './dom.js';
import {SCREEN_HEIGHT as H, SCREEN_WIDTH as W} from './shared.js';
import {keyArrived} from './sleep.js';
import {status} from './status.js';

const DOWN = 0, MOVE = 1, UP = 2;
const PRIMARY = 0, SECONDARY = 1;

let held = null;    // the pressed pointer: {id, button, at}
let second = null;  // a second finger's pointerId, the secondary button's press

// The screen pixel under the event, at the screen's edge beyond it.
function screenPoint(e) {
  const r = $('screen').getBoundingClientRect();
  const at = (v, size, length) => Math.min(size - 1, Math.max(0, Math.floor(v * size / length)));
  return [at(e.clientX - r.left, W, r.width), at(e.clientY - r.top, H, r.height)];
}

function send(action, button, [x, y]) {
  if (status.state !== 'running') return;  // an ended program takes nothing more
  program.pointer(action, button, x, y);
  keyArrived();  // after the call has returned, as for a key
}

function down(e) {
  const canvas = $('screen');
  const touchBesideHeld = held && e.pointerType === 'touch' && held.type === 'touch' && second === null;
  if ((held && !touchBesideHeld) || (!held && e.button !== 0 && e.button !== 2)) return;
  e.preventDefault();
  canvas.focus();  // the keys after it go to the program
  try { canvas.setPointerCapture(e.pointerId); } catch { /* a made-up event has no pointer to capture */ }
  if (touchBesideHeld) {
    second = e.pointerId;
    send(DOWN, SECONDARY, screenPoint(e));
    return;
  }
  held = {id: e.pointerId, type: e.pointerType, button: e.button === 2 ? SECONDARY : PRIMARY, at: screenPoint(e)};
  send(DOWN, held.button, held.at);
}

function move(e) {
  if (!held || e.pointerId !== held.id) return;
  // Each position the browser saw since the last frame, for a stroke that follows the hand.
  const seen = typeof e.getCoalescedEvents === 'function' ? e.getCoalescedEvents() : [];
  for (const one of seen.length ? seen : [e]) {
    const at = screenPoint(one);
    if (at[0] === held.at[0] && at[1] === held.at[1]) continue;
    held.at = at;
    send(MOVE, held.button, at);
  }
}

function up(e) {
  if (e.pointerId === second) {
    second = null;
    send(UP, SECONDARY, screenPoint(e));
    return;
  }
  if (!held || e.pointerId !== held.id) return;
  // A cancelled press (the browser took the finger) ends where it was last seen.
  const at = e.type === 'pointercancel' ? held.at : screenPoint(e);
  const button = held.button;
  held = null;
  send(UP, button, at);
}

// Whether a press of the primary pointer is under way on the canvas.
export const pointerHeld = () => held !== null;

export function setUpPointer() {
  const canvas = $('screen');
  canvas.addEventListener('pointerdown', down);
  canvas.addEventListener('pointermove', move);
  canvas.addEventListener('pointerup', up);
  canvas.addEventListener('pointercancel', up);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
}

// A mouse's event at the screen pixel (x, y) on the canvas (its middle), as
// ktsuite.keys gives a ptr: token.
export function pressPointer(action, secondary, x, y) {
  const r = $('screen').getBoundingClientRect();
  const clamp = (v, size) => Math.min(size - 1, Math.max(0, v));
  const type = {down: 'pointerdown', move: 'pointermove', up: 'pointerup'}[action];
  $('screen').dispatchEvent(new PointerEvent(type, {
    bubbles: true, cancelable: true, pointerId: 1, pointerType: 'mouse', isPrimary: true,
    button: action === 'move' ? -1 : secondary ? 2 : 0, buttons: action === 'up' ? 0 : secondary ? 2 : 1,
    clientX: r.left + (clamp(x, W) + 0.5) * r.width / W, clientY: r.top + (clamp(y, H) + 0.5) * r.height / H,
  }));
}
