// The program's sleeps. Each blocking call of the program (a key read, a
// wait, a pause to let the page draw) sleeps here until its time, or until
// a key or the next animation frame when it asked for them.
import {wantFrame, watchFrames} from './screen.js';
import {WAKE_FRAME, WAKE_KEY} from './shared.js';

let sleeper = null;  // the program's current sleep: {untilMs, flags, wakeUp, timer, done}

function wake(s) {
  if (s.done) return;
  s.done = true;
  // Cleared before waking: the program runs on inside wakeUp and may
  // start its next sleep there, which must stay.
  if (sleeper === s) sleeper = null;
  clearTimeout(s.timer);
  s.wakeUp();
}

watchFrames(() => {
  if (sleeper && (sleeper.flags & WAKE_FRAME)) wake(sleeper);
});

export function sleep(untilMs, flags, wakeUp) {
  const s = {untilMs, flags, wakeUp, timer: 0, done: false};
  sleeper = s;
  if (untilMs !== Infinity) s.timer = setTimeout(() => wake(s), Math.max(0, untilMs - performance.now()));
  if (flags & WAKE_FRAME) wantFrame();
}

export function keyArrived() {
  const s = sleeper;
  // After the key handler has returned: no program code may be on the stack when it resumes.
  if (s && (s.flags & WAKE_KEY)) Promise.resolve().then(() => wake(s));
}

// Whether the program sleeps until a key comes, with nothing else to do
// before it (no time, no frame): it has finished all it was given.
export const waitingForKey = () => !!sleeper && sleeper.flags === WAKE_KEY && sleeper.untilMs === Infinity;
