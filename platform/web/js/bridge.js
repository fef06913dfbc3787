// The bridge between the page and a program's wasm: every call the program
// makes into the page, named here and nowhere else (the page's calls into the
// program are program.js's).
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
// The page calls the program through `program` (program.js): the backend's
// exports and emscripten's runtime.
import {said} from './said.js';
import {cursorAt, openScreen, present} from './screen.js';
import {attach, program} from './program.js';
import {keyArrived, sleep} from './sleep.js';
import {logSamples, playSamples, playsSound, soundLeftMs, soundQueued, soundReady} from './sound.js';
import {keepsCombination} from './typing.js';
import {documentChanged, inputCame} from './unsaved.js';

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
  const module = Object.assign({ktPage}, settings);
  attach(module);
  window.Module = module;  // emscripten's script finds its settings there
  return module;
}
