// The bridge between the page and a program's wasm: every call that either
// side makes into the other, named here and nowhere else.
//
// The program calls the page through Module.ktPage, the object that
// connect() hands it before its script loads. The browser backend's imports
// (platform/backends/browser/browser_page.h) reach it through browser_library.js,
// each kt_page_* import to the member of the same name:
//   openScreen(pixels, rgba)   the framebuffer (one colour index a pixel) and the
//                              RGBA copy of it that the backend keeps, as heap addresses
//   closeScreen()
//   present(rects)             those rectangles of the RGBA copy changed: an Int32Array
//                              of top, bottom, left, right (inclusive) for each
//   sleep(untilMs, flags, wakeUp)   the program sleeps until performance.now()
//                              reaches untilMs, or until a key (WAKE_KEY) or the next
//                              animation frame (WAKE_FRAME) when the flags say so;
//                              wakeUp(held) resumes it, never from inside a call into the
//                              wasm: held is the ms the page's pause held it, or STOPPED
//   keyArrived()               a key went into the program's key buffer (the work may change)
//   soundLog(samples)          every sample the speaker makes, as it makes them
//   sound(samples, restart)    samples to play after the last ones, or afresh
//   soundQueued()              samples handed over and not yet played
//   soundLeftMs()              ms until the last sample handed over has been heard
//   soundReady()               whether sound can be handed over yet (asking opens the audio)
//   playsSound()               whether the page takes the speaker's samples at all
//   ended(status)              the program ends with that status
//   keepsCombination(code)     whether a Ctrl or Alt combination whose key code (readKey's)
//                              is code goes to the program; the others are the browser's
//   documentChanged(name, unsaved)   the program's document and whether it has unsaved changes
//   screenWords(part, bytes)   what a part of the screen says (code page 437), as it changes
//   cursorAt(x, y)             where the program's cursor is on its screen
// Samples and rectangles come as views of the heap, good only during the call.
//
// The page calls the program through `program`, below: the backend's
// exports (kt_browser_*) and emscripten's runtime (the heap, the file
// system, the environment, and the run dependencies that hold main back).
import {said} from './said.js';
import {cursorAt, openScreen, present} from './screen.js';
import {KEPT_WORK, SCREEN_PNG} from './shared.js';
import {keyArrived, sleep} from './sleep.js';
import {logSamples, playSamples, playsSound, soundLeftMs, soundQueued, soundReady} from './sound.js';
import {keepsCombination} from './typing.js';
import {documentChanged, inputCame} from './unsaved.js';

let module = null;  // the program's Module, once connect() has made it

// Makes the program's Module from emscripten's settings and the page's side
// of the bridge, where the program's script looks for it.
export function connect(settings, ended) {
  const ktPage = {
    openScreen: (pixels, rgba) => openScreen(pixels, rgba, program.heap),
    closeScreen() {},
    present,
    sleep,
    keyArrived: () => {
      keyArrived();
      inputCame();
    },
    soundLog: logSamples,
    sound: playSamples,
    soundQueued,
    soundLeftMs,
    soundReady,
    playsSound,
    ended,
    keepsCombination,
    documentChanged,
    screenWords: said,
    cursorAt,
  };
  module = Object.assign({ktPage}, settings);
  window.Module = module;  // emscripten's script finds its settings there
  return module;
}

export const program = {
  heap: () => module && module.HEAPU8,
  fs: () => module.FS,
  env: () => module.ENV,
  // Emscripten's script keeps its run dependencies as globals of its own.
  /* global addRunDependency, removeRunDependency */
  holdStart: (id) => addRunDependency(id),
  releaseStart: (id) => removeRunDependency(id),
  keysWaiting: () => module && module._kt_browser_keys_waiting ? module._kt_browser_keys_waiting() : 0,
  // A pointer event into the key buffer (action 0 press, 1 move, 2 release;
  // button 0 primary, 1 secondary; screen pixels).
  pointer: (action, button, x, y) => module && module._kt_browser_pointer && module._kt_browser_pointer(action, button, x, y),
  // The program's unsaved work as the bytes of its file, or null when it has none.
  keptWork: () => module && module._kt_browser_keep_work && module._kt_browser_keep_work()
    ? module.FS.readFile(KEPT_WORK) : null,
  // The screen as the bytes of a PNG file, or null.
  screenPng: () => module && module._kt_browser_screen_png && module._kt_browser_screen_png()
    ? module.FS.readFile(SCREEN_PNG) : null,
};
