// The program's sleeps. Each blocking call of the program (a key read, a
// wait, a pause to let the page draw) sleeps here until its time, or until
// a key or the next animation frame when it asked for them. The page's
// pause holds the program in its sleep, which then answers how long it was
// held; its Stop answers STOPPED, and the program ends.
import {wantFrame, watchFrames} from './screen.js';
import {STOPPED, WAKE_FRAME, WAKE_KEY} from './shared.js';

let sleeper = null;  // the program's current sleep: {untilMs, flags, wakeUp, timer, done}
let heldSince = 0;   // performance.now() when the pause began; 0 while the program runs
let stopped = false;

function wake(s, answer = 0) {
  if (s.done) return;
  s.done = true;
  // Cleared before waking: the program runs on inside wakeUp and may
  // start its next sleep there, which must stay.
  if (sleeper === s) sleeper = null;
  clearTimeout(s.timer);
  s.wakeUp(answer);
}

// Woken from plain JavaScript, never inside a call into the wasm.
const wakeSoon = (s, answer) => Promise.resolve().then(() => wake(s, answer));

watchFrames(() => {
  if (sleeper && !heldSince && (sleeper.flags & WAKE_FRAME)) wake(sleeper);
});

export function sleep(untilMs, flags, wakeUp) {
  const s = {untilMs, flags, wakeUp, timer: 0, done: false};
  sleeper = s;
  if (stopped) {
    wakeSoon(s, STOPPED);
    return;
  }
  if (heldSince) return;  // until the pause ends
  if (untilMs !== Infinity) s.timer = setTimeout(() => wake(s), Math.max(0, untilMs - performance.now()));
  if (flags & WAKE_FRAME) wantFrame();
}

export function keyArrived() {
  const s = sleeper;
  // After the key handler has returned: no program code may be on the stack when it resumes.
  if (s && !heldSince && (s.flags & WAKE_KEY)) wakeSoon(s);
}

// The pause: held, the program stays in its sleep; let go, the sleep ends
// with the time it was held, which the program's clock adds to its wait.
// played: the ms of the program's sound that went on playing meanwhile
// (the audio stops a moment after the program, and starts before it), which
// its clock had counted.
export function holdProgram(held, played = 0) {
  if (held === !!heldSince) return;
  if (held) {
    heldSince = performance.now();
    if (sleeper) clearTimeout(sleeper.timer);
    return;
  }
  const ms = Math.max(0, performance.now() - heldSince - played);
  heldSince = 0;
  if (sleeper) wakeSoon(sleeper, ms);
}

// Ends the program at its sleep, as closing its window would.
export function stopProgram() {
  stopped = true;
  heldSince = 0;
  if (sleeper) wakeSoon(sleeper, STOPPED);
}

// Whether the program sleeps until a key comes, with nothing else to do
// before it (no time, no frame): it has finished all it was given.
export const waitingForKey = () => !!sleeper && sleeper.flags === WAKE_KEY && sleeper.untilMs === Infinity;
