// The page's calls into the running program: the browser backend's exports
// (kt_browser_*) and emscripten's runtime (the heap, the file system, the
// environment, and the run dependencies that hold main back). The program's
// calls into the page are bridge.js's; the two together are every call
// between the page and the wasm. This half imports nothing of the page's, so
// every module may take it.
import {KEPT_WORK, SCREEN_PNG} from './shared.js';

let module = null;  // the program's Module, once bridge.js's connect() has made it

export const attach = (m) => { module = m; };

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
