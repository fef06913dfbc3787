// window.ktsuite, the interface that tests and other checks read the page
// through (docs/automation.md, "The page's automation interface"). Its state, exitStatus
// and message are the page's status record itself.
import {program} from './bridge.js';
import {exportMelody} from './conversions.js';
import {listFiles, readFile} from './files.js';
import {storeFile} from './panel.js';
import {printed} from './printout.js';
import {screenIndices} from './screen.js';
import {waitingForKey} from './sleep.js';
import {audioState, handedOver, heard} from './sound.js';
import {status} from './status.js';

export function publish() {
  const ktsuite = Object.defineProperty(status, 'audio', {get: audioState, enumerable: true});
  Object.assign(ktsuite, {
    screen: screenIndices,
    files: listFiles,
    readFile,
    writeFile: storeFile,
    printed,
    // A melody among the files as the bytes of a WAV or MIDI file or of ringtone text ('wav', 'midi', 'txt').
    convert: (name, format) => {
      const bytes = readFile(name);
      if (!bytes) return Promise.reject(new Error('no such file: ' + name));
      return exportMelody(name, bytes, format).then((out) => out.bytes);
    },
    sound: handedOver,
    heard,
    keysWaiting: () => status.state === 'running' ? program.keysWaiting() : 0,
    waitingForKey: () => status.state === 'running' && waitingForKey(),
  });
  window.ktsuite = ktsuite;
}
