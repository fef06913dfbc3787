// The speaker's sound: its samples scheduled on an AudioContext's frames
// through the audio worklet, sample-exact, and the logs of what was handed
// over and what was really heard (with &soundlog=1, for the tests).
import {SAMPLE_RATE as RATE} from './shared.js';
import {notice} from './status.js';

const AUDIO_LEAD = RATE * 40 / 1000;  // a new stretch of sound starts this far ahead of now
// Beyond the pacing rule's own lead: the timers that hand samples over come
// late on a busy machine. Each time the player ran dry it grows, up to a limit.
const AUDIO_MARGIN_FIRST = RATE * 30 / 1000, AUDIO_MARGIN_MAX = RATE * 250 / 1000;

let logWanted = false;
const soundLog = [];     // Int16Array chunks handed to the audio output
let heardLog = null;     // Int16Array of what the context rendered, grown as it comes
let heardLength = 0;
let audioWanted = false;  // the program makes sound and the browser has WebAudio
let audioReady = false;   // the player is in, or there will be none: sound need not wait
let audioCtx = null;
let player = null;         // the kt-player node, once the worklet is in
let timelineEnd = 0;       // the context frame after the last sample handed over
let renderAhead = 0;       // how far the player renders ahead of the context's clock, in frames
let audioMargin = AUDIO_MARGIN_FIRST;
let audioNoted = false;

export function keepSoundLogs(wanted) {
  logWanted = wanted;
}

export function audioState() {
  // Before it opens, the sound waits as a suspended one does.
  if (!audioCtx) return audioWanted ? 'suspended' : 'none';
  if (audioCtx.state === 'closed') return 'none';
  return audioCtx.state === 'running' ? 'running' : 'suspended';
}

function concat(chunks) {
  let n = 0;
  for (const c of chunks) n += c.length;
  const out = new Int16Array(n);
  let at = 0;
  for (const c of chunks) { out.set(c, at); at += c.length; }
  return out;
}

export const handedOver = () => logWanted ? concat(soundLog) : null;
export const heard = () => logWanted && heardLog ? heardLog.slice(0, heardLength) : null;

export function logSamples(samples) {
  if (logWanted) soundLog.push(samples.slice());
}

export const playsSound = () => logWanted || audioWanted;

function noteNoSound(why) {
  if (audioNoted) return;
  audioNoted = true;
  notice('Sin sonido: ' + why + '. Los programas siguen en silencio, con sus tiempos.');
}

// The sound of a program that makes one. The AudioContext opens later
// (openAudio): opening it takes tens of milliseconds that the program's
// first frame need not wait for.
export function setUpAudio() {
  if (typeof AudioContext === 'undefined' || typeof AudioWorkletNode === 'undefined') {
    noteNoSound('este navegador no tiene WebAudio');
    return;
  }
  audioWanted = true;
  // A touch counts once the finger is lifted.
  for (const gesture of ['keydown', 'pointerdown', 'touchend'])
    window.addEventListener(gesture, () => { startSound().catch(() => {}); }, true);
}

// Opens the AudioContext and loads its player, once: after the program's
// first frame, or at the first sound or gesture if one comes before.
export function openAudio() {
  if (!audioWanted || audioCtx) return;
  const none = (why) => {
    noteNoSound(why);
    audioReady = true;
  };
  try {
    audioCtx = new AudioContext({sampleRate: RATE, latencyHint: 'interactive'});
  } catch {
    audioWanted = false;
    none('el navegador no abre el audio a ' + RATE + ' Hz');
    return;
  }
  audioCtx.audioWorklet.addModule('audio_worklet.js').then(() => {
    player = new AudioWorkletNode(audioCtx, 'kt-player', {numberOfInputs: 0, outputChannelCount: [1]});
    player.port.onmessage = (e) => { renderAhead = Math.max(renderAhead, e.data - audioFrame()); };
    const tap = new AudioWorkletNode(audioCtx, 'kt-tap', {outputChannelCount: [1]});
    player.connect(tap).connect(audioCtx.destination);
    if (logWanted) {
      tap.port.onmessage = (e) => recordHeard(e.data.start, e.data.data);
      tap.port.postMessage('record');
    }
    audioReady = true;
  }).catch(() => none('el navegador no carga el reproductor de audio'));
}

// Asks for the sound to start, opening the audio first if it is not yet:
// the first key, click or touch calls it (browsers start audio only on a
// gesture). Resolves once it runs (never, while the browser waits for a
// gesture), rejects when it can't.
export function startSound() {
  openAudio();
  if (!audioCtx) return Promise.reject(new Error('no audio'));
  if (audioCtx.state === 'running') return Promise.resolve();
  return audioCtx.resume().then(() => {
    if (audioCtx.state !== 'running') throw new Error('the context did not start');
  }).catch((e) => {
    noteNoSound('el navegador no deja empezar el audio');
    throw e;
  });
}

// Where the audio's clock stands, in ms; it stands still while the sound is held.
export const audioClockMs = () => audioCtx ? audioCtx.currentTime * 1000 : 0;

// The page's pause: the sound held where it is, and let go. Resolves once done.
export function holdSound(held) {
  if (!audioCtx || audioCtx.state === 'closed') return Promise.resolve();
  return (held ? audioCtx.suspend() : audioCtx.resume()).catch(() => {});
}

// Whether the program's first sound can be handed over: the player is in,
// or there will be none. Asking opens the audio.
export function soundReady() {
  if (!audioWanted) return true;
  openAudio();
  return audioReady;
}

function recordHeard(start, data) {
  const end = start + data.length;
  if (!heardLog || end > heardLog.length) {
    const grown = new Int16Array(Math.max(end, heardLog ? heardLog.length * 2 : RATE * 10));
    if (heardLog) grown.set(heardLog.subarray(0, heardLength));
    heardLog = grown;
  }
  for (let i = 0; i < data.length; ++i) {
    const v = Math.round(data[i] * 32768);
    heardLog[start + i] = v > 32767 ? 32767 : v < -32768 ? -32768 : v;
  }
  heardLength = Math.max(heardLength, end);
}

const audioFrame = () => Math.round(audioCtx.currentTime * RATE);
// The first frame that a sample handed over now can still reach.
const reachableFrame = () => audioFrame() + renderAhead;

// Schedules samples on the context's frames, right after the last ones.
export function playSamples(samples, restart) {
  if (!player || audioCtx.state !== 'running') {
    timelineEnd = 0;  // silent, with the timing kept; the next tone starts afresh
    return;
  }
  const now = reachableFrame();
  // A tone after a pause starts a little ahead of now; one that follows
  // the last goes right after it, unless the program fell behind.
  const ranDry = !restart && timelineEnd > 0 && timelineEnd < now + 128;
  if (ranDry) audioMargin = Math.min(AUDIO_MARGIN_MAX, audioMargin * 2);
  const start = (restart || ranDry) ? Math.max(timelineEnd, now + AUDIO_LEAD) : timelineEnd;
  const data = new Float32Array(samples.length);
  for (let i = 0; i < samples.length; ++i) data[i] = samples[i] / 32768;
  timelineEnd = start + data.length;
  player.port.postMessage({start, data}, [data.buffer]);
}

// Samples scheduled and not yet played.
export function soundQueued() {
  if (!player || audioCtx.state !== 'running') return 0;
  return Math.max(0, timelineEnd - reachableFrame() - audioMargin);
}

export function soundLeftMs() {
  if (!player || audioCtx.state !== 'running' || !timelineEnd) return 0;
  const left = (timelineEnd - audioFrame()) / RATE * 1000;
  return left > 0 ? left + (audioCtx.baseLatency || 0) * 1000 + 20 : 0;
}
