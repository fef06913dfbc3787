// window.ktsuite, the interface that tests and other checks read the page
// through (docs/automation.md, "The page's automation interface"). Its state, exitStatus
// and message are the page's status record itself.
import {program} from './program.js';
import {exportMelody} from './conversions.js';
import {listFiles, readFile, writeFile} from './files.js';
import {pressPointer} from './pointer.js';
import {printed} from './printout.js';
import {screenIndices} from './screen.js';
import {waitingForKey} from './sleep.js';
import {audioState, handedOver, heard} from './sound.js';
import {status} from './status.js';
import {pressKey} from './typing.js';

const BACKLOG = 64;  // key bytes and pointer events waiting, at most, before the next token
const POINTER_TOKEN = /^(ptr2?):(down|move|up):(-?\d+),(-?\d+)$/i;

// Key-script tokens, as the headless KT_KEYS takes them: the names of keys
// (with Ctrl+, Alt+, Shift+) and single letters, TOKEN*N, and ptr:down:X,Y,
// ptr:move:X,Y, ptr:up:X,Y (ptr2: for the secondary button), each the
// page's own event on the canvas: a keydown, as an on-screen key gives it,
// or a mouse's pointer event at that screen pixel. A Promise that resolves
// once every token is in the program's key buffer.
async function typeScript(script) {
  for (const token of script.split(/\s+/).filter((t) => t)) {
    const repeat = /^(.+)\*(\d+)$/.exec(token);
    const [one, times] = repeat ? [repeat[1], Number(repeat[2])] : [token, 1];
    const p = POINTER_TOKEN.exec(one);
    for (let i = 0; i < times; ++i) {
      while (status.state === 'running' && program.keysWaiting() >= BACKLOG) await new Promise((r) => setTimeout(r, 1));
      if (p) pressPointer(p[2].toLowerCase(), p[1].toLowerCase() === 'ptr2', Number(p[3]), Number(p[4]));
      else pressKey(one);
    }
  }
}

export function publish() {
  const ktsuite = Object.defineProperty(status, 'audio', {get: audioState, enumerable: true});
  Object.assign(ktsuite, {
    screen: screenIndices,
    files: listFiles,
    readFile,
    writeFile,
    printed,
    // A melody among the files as the bytes of a WAV or MIDI file or of ringtone text ('wav', 'midi', 'txt').
    convert: (name, format) => {
      const bytes = readFile(name);
      if (!bytes) return Promise.reject(new Error('no such file: ' + name));
      return exportMelody(name, bytes, format).then((out) => out.bytes);
    },
    sound: handedOver,
    heard,
    keys: typeScript,
    keysWaiting: () => status.state === 'running' ? program.keysWaiting() : 0,
    waitingForKey: () => status.state === 'running' && waitingForKey(),
  });
  window.ktsuite = ktsuite;
}
