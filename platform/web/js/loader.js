// Loading a program and running it: its script, its wasm and the demo
// melody asked for as soon as the page script runs; then its Module, with
// the files mounted before main, and its end.
import {connect} from './bridge.js';
import {$} from './dom.js';
import {fetchDemo, mountFiles, readAllFiles} from './files.js';
import {setUpHelp, toggleHelp} from './help.js';
import {UNSAVED, keepFor, offerKeptWork} from './kept_work.js';
import {launchedFiles, takeLaunched} from './launch.js';
import {melodyInLink} from './link.js';
import {fail} from './messages.js';
import {registerWorker} from './offline.js';
import {refreshPanel, setUpPanel} from './panel.js';
import {holdForSound, watchPlayer} from './player_view.js';
import {markPrintStart} from './printout.js';
import {pointerHeld, setUpPointer} from './pointer.js';
import {program} from './program.js';
import {PROGRAMS} from './programs.js';
import {keepingFailed, sayWhatWasKept, whatWasKept} from './recovered.js';
import {afterFirstFrame, holdStillWhile, setUpCanvas} from './screen.js';
import {openAudio, setUpAudio} from './sound.js';
import {notice, status} from './status.js';
import {askToKeepAtFirstSave, checkStorageLasts} from './storage.js';
import {setUpTools} from './tools.js';
import {setUpTouchKeys} from './touch_keys.js';
import {setUpTyping} from './typing.js';
import {storedUnder} from './store.js';
import {documentClosed} from './unsaved.js';
import {compileFrom, instantiateWith} from './wasm.js';
import {hintLandscape, nextZoom, setUpZoom} from './zoom.js';

const early = {};

// A first visit waits on the network: the program's script, its wasm and
// the demo melody are asked for at once, side by side, before the page is
// set up. (The melody is used only if the files have never had it.)
export function loadEarly(app) {
  const preload = document.createElement('link');
  preload.rel = 'preload';
  preload.as = 'script';
  preload.href = app + '.js';
  document.head.appendChild(preload);
  const wasm = fetch(app + '.wasm', {credentials: 'same-origin'});
  // Compiled as it arrives, while the page sets up and the script loads.
  early.module = typeof WebAssembly.compileStreaming === 'function'
    ? WebAssembly.compileStreaming(wasm) : Promise.reject(new Error('no streaming'));
  early.module.catch(() => {});
  early.demo = fetchDemo();
}

function programEnded(app, exitStatus) {
  documentClosed(keepingFailed());
  status.exitStatus = exitStatus;
  status.state = 'ended';
  // An ordinary end says where the unsaved work went, if there was any; another, its status.
  $('ended-text').textContent = app + ' ha terminado' + (exitStatus ? ' (estado de salida ' + exitStatus + ')' : '') +
    '. ' + whatWasKept();
  $('ended').hidden = false;
  refreshPanel();
  registerWorker();
}

function consoleLine(text) {
  const out = $('console');
  out.hidden = false;
  out.textContent += text + '\n';
}

// The program's page around the canvas: its keys, panels and tools.
function setUpProgramPage(app) {
  $('program').hidden = false;
  document.title = app + ' — ktsuite';
  setUpCanvas();
  setUpPointer();
  holdStillWhile(pointerHeld);
  setUpTyping(app);
  setUpTouchKeys(app, {help: toggleHelp, zoom: nextZoom});
  setUpZoom();
  setUpHelp(app);
  setUpPanel();
  sayWhatWasKept();
  setUpTools(app);
  keepFor(app);
}

// Why the program's files can't be opened here, or null: a name with a
// folder in it (../../tmp/x.png would be written where nothing keeps or
// lists it).
function whyNotOpened(args) {
  const foldered = args.find((a) => a.includes('/'));
  if (foldered === undefined) return null;
  return '«' + foldered + '»: los programas de la página sólo abren ficheros de su carpeta, por su nombre, ' +
    'sin «/». No se ha abierto nada.';
}

// An ExitStatus from a resumed stack is the program's own end, already told.
function swallowExitThrows() {
  const isExit = (e) => e && (e.name === 'ExitStatus' || e instanceof (window.ExitStatus || Error) && 'status' in e);
  window.addEventListener('error', (e) => { if (isExit(e.error)) e.preventDefault(); });
  window.addEventListener('unhandledrejection', (e) => { if (isExit(e.reason)) e.preventDefault(); });
}

// What follows the files' mounting. The linked melody went under this name
// part: the program opens it, and starting again (restartAt) opens the
// stored file, not the link again.
function afterMounting(app, args, launched, restartAt) {
  return (part) => {
    if (part !== null) {
      args[0] = part;
      const url = new URL(location.href);
      url.searchParams.set('args', args.join(' '));
      url.hash = '';
      restartAt(url.href);
    }
    markPrintStart();
    checkStorageLasts();
    // Offered before the program starts: the keys make room for the notice before they are first tapped.
    program.holdStart('kt-kept');
    storedUnder(UNSAVED).then((entries) => offerKeptWork(app, entries)).finally(() => program.releaseStart('kt-kept'));
    if (launched) {
      // What comes in is stored beside the files there are: all of them read first.
      program.holdStart('kt-launch');
      launched.then((files) => readAllFiles().then(() => takeLaunched(app, files, args))).finally(() => {
        if (PROGRAMS[app].player) watchPlayer(args);
        program.releaseStart('kt-launch');
      });
    } else if (PROGRAMS[app].player) {
      watchPlayer(args);
    }
  };
}

// The program's Module, its files mounted before main, and its script.
function startModule(app, args, params, melody, mounted) {
  const cantLoad = 'No se puede cargar ' + app + ': compruebe la conexión y vuelva a cargar la página.';
  const stopped = (text, why) => {
    fail(text, why);
    status.state = 'ended';
    registerWorker();
  };
  connect({
    arguments: args,
    thisProgram: app,
    canvas: $('screen'),
    print: consoleLine,
    // The programs' lines on standard error are technical, and in English.
    printErr: (text) => console.warn(text),
    preRun: [() => {
      if (params.has('seed')) program.env().KT_SEED = params.get('seed');
      mountFiles(early.demo, melody, args, {mounted, started: askToKeepAtFirstSave, allRead() {
        status.filesRead = true;
        refreshPanel();
      }});
      if (PROGRAMS[app].player) holdForSound();
    }],
    onRuntimeInitialized() { status.state = 'running'; },
    onAbort(what) { stopped('El programa se ha detenido por un error.', what); },
    // The wasm compiled from the start; from its bytes where the server
    // does not say application/wasm.
    instantiateWasm: instantiateWith(() => early.module.catch(() => compileFrom(app + '.wasm')),
      (e) => stopped(cantLoad, e)),
  }, (exitStatus) => programEnded(app, exitStatus));
  const script = document.createElement('script');
  script.src = app + '.js';
  script.onerror = () => notice(cantLoad);
  document.body.appendChild(script);
}

export function runProgram(app, params) {
  setUpProgramPage(app);
  let restartUrl = null;  // where "start again" goes, when not to this very URL
  $('restart').addEventListener('click', () => {
    if (restartUrl) location.href = restartUrl;
    else location.reload();
  });
  if (typeof WebAssembly !== 'object') {
    notice('Este navegador no puede ejecutar WebAssembly, y los programas lo necesitan. ' +
      'Pruebe con un navegador actual (Firefox, Chrome, Edge o Safari).');
    return;
  }
  const args = (params.get('args') || '').split(' ').filter((a) => a !== '');
  const notOpened = whyNotOpened(args);
  const launched = notOpened ? null : launchedFiles(params);  // files opened with the app or shared to it
  const melody = notOpened ? null : melodyInLink(args);
  if (notOpened || melody && melody.error) {
    notice(notOpened || melody.error + ' No se ha guardado nada.');
    registerWorker();
    return;
  }
  if (!PROGRAMS[app].silent) {
    setUpAudio();
    afterFirstFrame(openAudio);
  }
  hintLandscape();  // before the keys are first tapped: they move no more
  swallowExitThrows();
  startModule(app, args, params, melody, afterMounting(app, args, launched, (url) => { restartUrl = url; }));
}
