// Melodies out as WAV, MIDI and ringtone text, and in from MIDI and ringtone text: the
// converter program itself (ktsuite-convert), built to WebAssembly as a
// module of its own, loaded the first time a conversion is asked for and
// made afresh for each one, its files in memory and its messages kept.
import {melodyFile} from './files.js';
import {MELODY_PREFIX, MELODY_SUFFIX} from './shared.js';
import {compileFrom, instantiateWith} from './wasm.js';

const CONVERTER = 'ktsuite-convert';
export const CONVERTIBLE = /\.(mid|midi|txt|rtttl)$/i;  // what an upload takes through the converter
const FORMATS = {
  wav: {ending: '.wav', type: 'audio/wav'},
  midi: {ending: '.mid', type: 'audio/midi'},
  txt: {ending: '.txt', type: 'text/plain'},
};

let loaded = null;  // a promise of {factory, compiled}

function load() {
  if (loaded) return loaded;
  const script = new Promise((resolve, reject) => {
    const s = document.createElement('script');
    s.src = CONVERTER + '.js';
    s.onload = () => resolve(window.ktsuiteConvert);
    s.onerror = () => reject(new Error('no se pudo cargar ' + CONVERTER + '.js'));
    document.head.appendChild(s);
  });
  loaded = Promise.all([script, compileFrom(CONVERTER + '.wasm')]).then(([factory, compiled]) => ({factory, compiled}));
  loaded.catch(() => { loaded = null; });  // tried again next time
  return loaded;
}

// Runs `ktsuite-convert ...args inName outName` on the bytes of inName;
// resolves to {status, bytes (of outName, or null), messages (its lines on
// standard error and output)}.
async function runConverter(inName, inBytes, outName, args = []) {
  const {factory, compiled} = await load();
  const messages = [];
  let failed;
  const failure = new Promise((resolve, reject) => { failed = reject; });
  const m = await Promise.race([failure, factory({
    noInitialRun: true,
    print: (line) => messages.push(line),
    printErr: (line) => messages.push(line),
    instantiateWasm: instantiateWith(() => Promise.resolve(compiled), failed),
  })]);
  m.FS.mkdir('/work');
  m.FS.chdir('/work');
  m.FS.writeFile(inName, inBytes);
  const status = m.callMain([...args, inName, outName]);
  let bytes = null;
  if (status === 0) {
    try { bytes = m.FS.readFile(outName); } catch { bytes = null; }
  }
  return {status, bytes, messages};
}

// The melody's own name: the file's without KT and .SND.
function melodyName(fileName) {
  let name = fileName;
  if (name.toUpperCase().endsWith(MELODY_SUFFIX)) name = name.slice(0, -MELODY_SUFFIX.length);
  if (name.startsWith(MELODY_PREFIX)) name = name.slice(MELODY_PREFIX.length);
  return name;
}

// A melody file's bytes as a WAV, MIDI or ringtone text file's, named after the melody;
// rejects with the converter's words.
export async function exportMelody(fileName, bytes, format) {
  const f = FORMATS[format];
  if (!f) throw new Error('formato desconocido: ' + format + ' (wav, midi o txt)');
  const base = fileName.slice(fileName.lastIndexOf('/') + 1);  // a recovered melody's too
  const outName = melodyName(base) + f.ending;
  const r = await runConverter(base, bytes, outName);
  if (r.status !== 0 || !r.bytes) throw new Error(r.messages.join(' ') || CONVERTER + ': estado ' + r.status);
  return {name: outName, bytes: r.bytes, type: f.type, messages: r.messages};
}

// The name part an imported file gives its melody: its own name without the
// ending, in letters, digits, _ and - (what a page link can carry).
function importedPart(fileName) {
  const stem = fileName.replace(/\.[^.]*$/, '').replace(/[^A-Za-z0-9_-]/g, '_').slice(0, 64);
  return stem || 'MELODIA';
}

// A MIDI file or ringtone text made into a melody under the first free name
// of KTNAME.SND, KTNAME1.SND, ... (taken(name) says whether one is used);
// resolves to {name, bytes, messages}, name null when it was refused.
export async function importMelody(fileName, bytes, taken) {
  const part = importedPart(fileName);
  let name = melodyFile(part);
  for (let n = 1; taken(name); ++n) name = melodyFile(part + n);
  const r = await runConverter(fileName, bytes, name);
  return {name: r.status === 0 ? name : null, bytes: r.bytes, messages: r.messages};
}
