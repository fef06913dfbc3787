// What the player plays, on its page: the melody's name, the note sounding
// and its place in the melody, followed on the program's own sound log
// (KT_SOUND_LOG: a "delay" line as each note starts). And where the browser
// keeps the sound shut until a gesture, a "Toca para oír" cover that holds
// the program back until it is tapped, so that the melody starts from its
// first note with the sound on; its buttons pause and go on, or stop, and
// once it has ended play the melodies again.
import {program} from './program.js';
import {$} from './dom.js';
import {melodyFile, readFile} from './files.js';
import {RECORD_SIZE, SILENT_UP_TO_HZ} from './shared.js';
import {holdProgram, stopProgram} from './sleep.js';
import {audioClockMs, audioState, holdSound, startSound} from './sound.js';
import {status} from './status.js';

const LOG = '/tmp/kt-sound.log';
const TRY_WITHOUT_GESTURE_MS = 300;  // the browser may let the sound start at once

let plan = [];     // the melodies that play, in turn: {name, notes: [[hz, ms], ...]}
let logRead = 0;   // bytes of the log taken
let partial = '';  // a line not yet ended
let played = 0;    // notes started, over all the melodies

// Before main: the log, and the melodies the program will find.
export function watchPlayer(args) {
  program.env().KT_SOUND_LOG = LOG;
  plan = [];
  for (const part of args) {
    const name = melodyFile(part);
    const bytes = readFile(name);
    if (!bytes) continue;  // the program says it does not exist
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const notes = [];
    for (let at = 0; at + RECORD_SIZE <= bytes.length; at += RECORD_SIZE)
      notes.push([view.getUint16(at, true), view.getUint16(at + 2, true)]);
    if (notes.length) plan.push({name, notes});
  }
  $('playing').hidden = false;
  $('cover-name').textContent = plan.map((m) => m.name).join(', ');
  show();
  requestAnimationFrame(follow);
  setUpControls();
}

function setUpControls() {
  const pause = $('player-pause');
  let paused = false;
  let audioAt = 0;
  pause.addEventListener('click', () => {
    paused = !paused;
    pause.textContent = paused ? 'Seguir' : 'Pausa';
    pause.setAttribute('aria-pressed', String(paused));
    // The sound goes on first, then the program that feeds it.
    if (paused) {
      audioAt = audioClockMs();
      holdProgram(true);
      holdSound(true);
    } else {
      holdSound(false).then(() => holdProgram(false, audioClockMs() - audioAt));
    }
  });
  $('player-stop').addEventListener('click', () => {
    holdSound(true);
    stopProgram();
  });
  $('restart').textContent = 'Tocar otra vez';
}

function takeLog() {
  const FS = program.fs();
  let size;
  try { size = FS.stat(LOG).size; } catch { return; }
  if (size <= logRead) return;
  const bytes = new Uint8Array(size - logRead);
  const stream = FS.open(LOG, 'r');
  try { FS.read(stream, bytes, 0, bytes.length, logRead); } finally { FS.close(stream); }
  logRead = size;
  const lines = (partial + String.fromCharCode.apply(null, bytes)).split('\n');
  partial = lines.pop();
  for (const line of lines) if (line.startsWith('delay ')) ++played;
}

// The melody and note of the count'th note started, 1 the first; the last
// note past the end, note 0 of the first before the start.
function placeOf(count) {
  if (count === 0) return {melody: 0, note: 0};
  for (let i = 0; i < plan.length; ++i) {
    if (count <= plan[i].notes.length) return {melody: i, note: count};
    count -= plan[i].notes.length;
  }
  return {melody: plan.length - 1, note: plan[plan.length - 1].notes.length};
}

function show() {
  if (!plan.length) {
    $('playing-name').textContent = 'Ninguna melodía que tocar';
    return;
  }
  const place = placeOf(played);
  const m = plan[place.melody];
  $('playing-name').textContent = m.name + (plan.length > 1 ? ' (' + (place.melody + 1) + ' de ' + plan.length + ')' : '');
  let text = m.notes.length + ' notas';
  if (status.state === 'ended') {
    text = 'Fin';
    $('player-controls').hidden = true;
  } else if (place.note > 0) {
    const [hz, ms] = m.notes[place.note - 1];
    text = 'Nota ' + place.note + ' de ' + m.notes.length + ': ' + (hz > SILENT_UP_TO_HZ ? hz + ' Hz' : 'silencio') + ', ' + ms + ' ms';
  }
  $('playing-note').textContent = text;
  $('playing-bar').style.width = (100 * place.note / m.notes.length) + '%';
}

function follow() {
  const before = played;
  takeLog();
  if (played !== before || status.state === 'ended') show();
  if (status.state !== 'ended') requestAnimationFrame(follow);
}

// Holds the program back until the sound runs: at once where the browser
// lets it, else from a tap on the cover.
export function holdForSound() {
  if (audioState() !== 'suspended') return;
  program.holdStart('kt-sound');
  let released = false;
  const release = () => {
    if (released) return;
    released = true;
    $('cover').hidden = true;
    program.releaseStart('kt-sound');
  };
  startSound().then(release, release);
  setTimeout(() => { if (!released) $('cover').hidden = false; }, TRY_WITHOUT_GESTURE_MS);
  $('cover').addEventListener('click', () => startSound().then(release, release));
}
