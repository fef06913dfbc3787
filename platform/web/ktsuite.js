// The page around the three programs: the landing page, the canvas, keys,
// sound, the files in IndexedDB, the printout, and window.ktsuite, the
// interface that tests and other checks read the page through.
(function () {
  'use strict';

  const W = 640, H = 480, RATE = 48000;
  const DIR = '/kt/files';              // the programs' current directory, in IndexedDB
  const SEEDED = '/kt/demo-seeded';     // the demo melody was put there once
  const PRINTOUT = 'LPT1.TXT';
  const WAKE_KEY = 1, WAKE_FRAME = 2;
  const AUDIO_LEAD = RATE * 40 / 1000;  // a new stretch of sound starts this far ahead of now
  // Beyond the pacing rule's own lead: the timers that hand samples over come
  // late on a busy machine. Each time the player ran dry it grows, up to a limit.
  const AUDIO_MARGIN_FIRST = RATE * 30 / 1000, AUDIO_MARGIN_MAX = RATE * 250 / 1000;
  const PALETTE = [
    [0x00, 0x00, 0x00], [0x00, 0x00, 0xAA], [0x00, 0xAA, 0x00], [0x00, 0xAA, 0xAA],
    [0xAA, 0x00, 0x00], [0xAA, 0x00, 0xAA], [0xAA, 0x55, 0x00], [0xAA, 0xAA, 0xAA],
    [0x55, 0x55, 0x55], [0x55, 0x55, 0xFF], [0x55, 0xFF, 0x55], [0x55, 0xFF, 0xFF],
    [0xFF, 0x55, 0x55], [0xFF, 0x55, 0xFF], [0xFF, 0xFF, 0x55], [0xFF, 0xFF, 0xFF]];
  // Code page 437 above 127, for showing the printout.
  const CP437_HIGH =
    'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐' +
    '└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0';
  const PROGRAMS = {
    paint: 'Un editor de dibujo: colores, tramas, líneas, círculos, cajas y trazos a mano alzada, todo con el teclado.',
    tunedit: 'El editor de melodías: 600 notas de frecuencia y duración, que se oyen, se graban y se imprimen.',
    tuneplay: 'El reproductor: toca por el altavoz las melodías que se le nombran.',
  };
  const TEST_PROGRAMS = ['keyprobe'];  // part of the site for the tests only
  const SILENT_PROGRAMS = ['paint', 'keyprobe'];  // no sound: the page opens no audio for them

  const params = new URLSearchParams(location.search);
  const app = params.get('app');
  const soundLogWanted = params.get('soundlog') === '1';
  const $ = (id) => document.getElementById(id);

  // --- window.ktsuite ------------------------------------------------------------

  let screenPtr = 0;       // the framebuffer in the program's memory, once the screen is open
  let printedFrom = 0;     // the printout's length when the program started
  const soundLog = [];     // Int16Array chunks handed to the audio output
  let heardLog = null;     // Int16Array of what the context rendered, grown as it comes
  let heardLength = 0;
  let audioCtx = null;

  const ktsuite = {
    state: app ? 'loading' : 'landing',
    exitStatus: null,
    message: '',  // the page's last notice to the user (a refused link, no sound, ...)
    get audio() {
      if (!audioCtx || audioCtx.state === 'closed') return 'none';
      return audioCtx.state === 'running' ? 'running' : 'suspended';
    },
    screen() {
      const out = new Uint8Array(W * H);
      if (screenPtr && window.Module && Module.HEAPU8) out.set(Module.HEAPU8.subarray(screenPtr, screenPtr + W * H));
      return out;
    },
    files() {
      if (!filesReady) return [];
      return FS.readdir(DIR).filter((n) => !n.startsWith('.')).sort();
    },
    readFile(name) {
      if (!filesReady || !plainName(name)) return null;
      try { return FS.readFile(DIR + '/' + name).slice(); } catch (e) { return null; }
    },
    writeFile(name, bytes) {
      if (!filesReady) return Promise.reject(new Error('no files here before a program has started'));
      if (!plainName(name)) return Promise.reject(new Error('not a plain file name: ' + name));
      FS.writeFile(DIR + '/' + name, new Uint8Array(bytes));
      return persist().then(() => refreshPanel());
    },
    printed() {
      const all = ktsuite.readFile(PRINTOUT);
      return all ? all.slice(Math.min(printedFrom, all.length)) : new Uint8Array(0);
    },
    sound() { return soundLogWanted ? concat(soundLog) : null; },
    heard() { return soundLogWanted && heardLog ? heardLog.slice(0, heardLength) : null; },
    keysWaiting() {
      return window.Module && Module._kt_browser_keys_waiting && ktsuite.state === 'running'
        ? Module._kt_browser_keys_waiting() : 0;
    },
  };
  window.ktsuite = ktsuite;

  function concat(chunks) {
    let n = 0;
    for (const c of chunks) n += c.length;
    const out = new Int16Array(n);
    let at = 0;
    for (const c of chunks) { out.set(c, at); at += c.length; }
    return out;
  }

  const plainName = (n) => typeof n === 'string' && n !== '' && n !== '.' && n !== '..' && !n.includes('/');

  function notice(text) {
    ktsuite.message = text;
    const el = $('notice');
    el.textContent = text;
    el.hidden = !text;
  }

  // --- the landing page ---------------------------------------------------------

  function showLanding() {
    $('landing').hidden = false;
    const list = $('programs');
    for (const [name, line] of Object.entries(PROGRAMS)) {
      const args = name === 'paint' ? '' : '&args=DEMO';
      const card = document.createElement('a');
      card.className = 'card';
      card.href = '?app=' + name + args;
      card.innerHTML = '<img alt="" width="320" height="240"><h2></h2><p></p>';
      card.querySelector('img').src = name + '.png';
      card.querySelector('h2').textContent = name;
      card.querySelector('p').textContent = line;
      list.appendChild(card);
    }
  }

  // --- the screen -----------------------------------------------------------------

  let canvas, ctx2d, image, image32, palette32;
  let band = null;  // {top, bottom, left, right} to draw at the next frame
  let framePending = false;
  let sleeper = null;  // the program's current sleep: {flags, wakeUp, timer, done}

  function setUpCanvas() {
    canvas = $('screen');
    ctx2d = canvas.getContext('2d', {alpha: false});
    image = ctx2d.createImageData(W, H);
    image32 = new Uint32Array(image.data.buffer);
    const little = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
    palette32 = new Uint32Array(PALETTE.map(([r, g, b]) =>
      little ? ((0xFF << 24) | (b << 16) | (g << 8) | r) >>> 0 : ((r << 24) | (g << 16) | (b << 8) | 0xFF) >>> 0));
    ctx2d.fillStyle = '#000';
    ctx2d.fillRect(0, 0, W, H);
    fitCanvas();
    window.addEventListener('resize', fitCanvas);
    document.addEventListener('fullscreenchange', fitCanvas);
    canvas.addEventListener('pointerdown', () => canvas.focus());
    canvas.focus();
  }

  // The largest whole scale that fits the stage.
  function fitCanvas() {
    const stage = $('stage');
    const scale = Math.max(1, Math.floor(Math.min(stage.clientWidth / W, stage.clientHeight / H)));
    canvas.style.width = W * scale + 'px';
    canvas.style.height = H * scale + 'px';
  }

  function draw(b) {
    if (!screenPtr) return;
    const fb = Module.HEAPU8.subarray(screenPtr, screenPtr + W * H);
    for (let y = b.top; y <= b.bottom; ++y)
      for (let i = y * W + b.left, end = y * W + b.right; i <= end; ++i) image32[i] = palette32[fb[i] & 15];
    ctx2d.putImageData(image, 0, 0, b.left, b.top, b.right - b.left + 1, b.bottom - b.top + 1);
  }

  function wantFrame() {
    if (framePending) return;
    framePending = true;
    requestAnimationFrame(onFrame);
  }

  function onFrame() {
    framePending = false;
    if (band) {
      const b = band;
      band = null;
      draw(b);
    }
    if (sleeper && (sleeper.flags & WAKE_FRAME)) wake(sleeper);
  }

  // --- what the backend calls (browser_library.js) -----------------------------

  function wake(s) {
    if (s.done) return;
    s.done = true;
    // Cleared before waking: the program runs on inside wakeUp and may
    // start its next sleep there, which must stay.
    if (sleeper === s) sleeper = null;
    clearTimeout(s.timer);
    s.wakeUp();
  }

  window.ktPage = {
    openScreen(ptr) { screenPtr = ptr; },
    closeScreen() {},
    requestPresent(top, bottom, left, right) {
      band = band ? {top: Math.min(top, band.top), bottom: Math.max(bottom, band.bottom),
                     left: Math.min(left, band.left), right: Math.max(right, band.right)}
                  : {top, bottom, left, right};
      wantFrame();
    },
    sleep(untilMs, flags, wakeUp) {
      const s = {flags, wakeUp, timer: 0, done: false};
      sleeper = s;
      if (untilMs !== Infinity) s.timer = setTimeout(() => wake(s), Math.max(0, untilMs - performance.now()));
      if (flags & WAKE_FRAME) wantFrame();
    },
    keyArrived() {
      const s = sleeper;
      // After the key handler has returned: no program code may be on the stack when it resumes.
      if (s && (s.flags & WAKE_KEY)) Promise.resolve().then(() => wake(s));
    },
    soundLog(samples) { if (soundLogWanted) soundLog.push(samples.slice()); },
    sound(samples, restart) { playSamples(samples, restart); },
    soundQueued() { return soundQueued(); },
    soundLeftMs() { return soundLeftMs(); },
    playsSound() { return soundLogWanted || audioCtx !== null; },
    ended(status) { programEnded(status); },
  };

  // --- sound ---------------------------------------------------------------------------

  let player = null;         // the kt-player node, once the worklet is in
  let timelineEnd = 0;       // the context frame after the last sample handed over
  let renderAhead = 0;       // how far the player renders ahead of the context's clock, in frames
  let audioMargin = AUDIO_MARGIN_FIRST;
  let audioNoted = false;

  function noteNoSound(why) {
    if (audioNoted) return;
    audioNoted = true;
    notice('Sin sonido: ' + why + '. Los programas siguen en silencio, con sus tiempos.');
  }

  function setUpAudio() {
    if (typeof AudioContext === 'undefined' || typeof AudioWorkletNode === 'undefined') {
      noteNoSound('este navegador no tiene WebAudio');
      return;
    }
    try {
      audioCtx = new AudioContext({sampleRate: RATE, latencyHint: 'interactive'});
    } catch (e) {
      noteNoSound('el navegador no abre el audio a 48000 Hz');
      return;
    }
    audioCtx.audioWorklet.addModule('audio_worklet.js').then(() => {
      player = new AudioWorkletNode(audioCtx, 'kt-player', {numberOfInputs: 0, outputChannelCount: [1]});
      player.port.onmessage = (e) => { renderAhead = Math.max(renderAhead, e.data - audioFrame()); };
      const tap = new AudioWorkletNode(audioCtx, 'kt-tap', {outputChannelCount: [1]});
      player.connect(tap).connect(audioCtx.destination);
      if (soundLogWanted) {
        tap.port.onmessage = (e) => recordHeard(e.data.start, e.data.data);
        tap.port.postMessage('record');
      }
    }).catch(() => noteNoSound('el navegador no carga el reproductor de audio'));
    // Browsers start audio only on a gesture: the first key or click.
    const start = () => {
      if (audioCtx.state === 'running') return;
      audioCtx.resume().then(() => {
        if (audioCtx.state !== 'running') noteNoSound('el navegador no deja empezar el audio');
      }, () => noteNoSound('el navegador no deja empezar el audio'));
    };
    window.addEventListener('keydown', start, true);
    window.addEventListener('pointerdown', start, true);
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
  function playSamples(samples, restart) {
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
  function soundQueued() {
    if (!player || audioCtx.state !== 'running') return 0;
    return Math.max(0, timelineEnd - reachableFrame() - audioMargin);
  }

  function soundLeftMs() {
    if (!player || audioCtx.state !== 'running' || !timelineEnd) return 0;
    const left = (timelineEnd - audioFrame()) / RATE * 1000;
    return left > 0 ? left + (audioCtx.baseLatency || 0) * 1000 + 20 : 0;
  }

  // --- files ---------------------------------------------------------------------------

  let filesReady = false;
  let restartUrl = null;  // where "start again" goes, when not to this very URL

  function persist() {
    return new Promise((resolve, reject) => FS.syncfs(false, (err) => err ? reject(err) : resolve()));
  }

  function exists(path) {
    try { FS.stat(path); return true; } catch (e) { return false; }
  }

  const sameBytes = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);

  function base64urlDecode(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return null;
    const b64 = text.replace(/-/g, '+').replace(/_/g, '/') + '==='.slice((text.length + 3) % 4);
    try {
      return Uint8Array.from(atob(b64), (ch) => ch.charCodeAt(0));
    } catch (e) {
      return null;
    }
  }

  function base64urlEncode(bytes) {
    let s = '';
    for (const b of bytes) s += String.fromCharCode(b);
    return btoa(s).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  // The melody a link carries, checked before the program starts; null
  // when there is none, {error} when it can't be taken.
  function melodyInLink(args) {
    const m = /^#melody=(.*)$/.exec(location.hash);
    if (!m) return null;
    const name = args[0] || '';
    if (!/^[A-Za-z0-9_-]{1,64}$/.test(name))
      return {error: 'El enlace no dice con qué nombre guardar la melodía (args=NOMBRE, letras y cifras).'};
    const bytes = base64urlDecode(m[1]);
    if (!bytes) return {error: 'El enlace no trae una melodía legible: sus datos no son base64url.'};
    if (bytes.length === 0 || bytes.length % 8 !== 0)
      return {error: 'El enlace no trae una melodía entera: ' + bytes.length + ' bytes no son registros de 8 bytes.'};
    return {name, bytes};
  }

  // Stores a linked melody as KTNAME.SND, or under the first free KTNAME1.SND,
  // KTNAME2.SND, ... when the user has a different KTNAME.SND; returns the
  // name part stored under.
  function storeLinkedMelody(melody) {
    for (let n = 0; ; ++n) {
      const part = melody.name + (n ? String(n) : '');
      const path = DIR + '/KT' + part + '.SND';
      if (exists(path)) {
        if (sameBytes(FS.readFile(path), melody.bytes)) return part;
        continue;
      }
      FS.writeFile(path, melody.bytes);
      return part;
    }
  }

  // Mounts the stored files as the current directory before main runs.
  function mountFiles(args, melody) {
    FS.mkdir('/kt');
    FS.mount(IDBFS, {}, '/kt');
    addRunDependency('kt-files');
    FS.syncfs(true, (err) => {
      if (err) notice('No se pueden leer los ficheros guardados en este navegador: ' + err);
      if (!exists(DIR)) FS.mkdir(DIR);
      // The demo melody only on the first visit; one that can't be fetched is tried next time.
      const demo = exists(SEEDED) ? Promise.resolve(null)
        : fetch('KTDEMO.SND').then((r) => r.ok ? r.arrayBuffer() : null).catch(() => null);
      demo.then((bytes) => filesMounted(args, melody, bytes));
    });
  }

  function filesMounted(args, melody, demo) {
    if (demo) {
      if (!exists(DIR + '/KTDEMO.SND')) FS.writeFile(DIR + '/KTDEMO.SND', new Uint8Array(demo));
      FS.writeFile(SEEDED, '');
    }
    if (melody) {
      const part = storeLinkedMelody(melody);
      args[0] = part;
      // Starting again opens the stored file, not the link again.
      const url = new URL(location.href);
      url.searchParams.set('args', args.join(' '));
      url.hash = '';
      restartUrl = url.href;
    }
    FS.chdir(DIR);
    filesReady = true;
    const printout = ktsuite.readFile(PRINTOUT);
    printedFrom = printout ? printout.length : 0;
    const started = () => {
      refreshPanel();
      removeRunDependency('kt-files');
    };
    if (!demo && !melody) return started();
    persist().catch((e) => notice('No se pudo guardar en este navegador: ' + e)).then(started);
  }

  function download(name, bytes, type) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], {type}));
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }

  function shareLink(name) {
    const part = /^KT(.*)\.SND$/i.exec(name)[1];
    const url = new URL('index.html', location.href);
    url.search = '?app=tunedit&args=' + encodeURIComponent(part);
    url.hash = 'melody=' + base64urlEncode(ktsuite.readFile(name));
    return url.href;
  }

  function button(text, action) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = text;
    b.addEventListener('click', () => { action(); if (canvas) canvas.focus(); });
    return b;
  }

  let shownFiles = '';

  function refreshPanel() {
    if (!filesReady) return;
    const melodies = ktsuite.files().filter((n) => /^KT.*\.SND$/i.test(n));
    const printout = ktsuite.readFile(PRINTOUT);
    const signature = melodies.map((n) => n + ':' + FS.stat(DIR + '/' + n).mtime).join() +
      '|' + (printout ? printout.length : -1);
    if (signature === shownFiles) return;
    shownFiles = signature;
    const list = $('files');
    list.textContent = '';
    for (const name of melodies) {
      const li = document.createElement('li');
      const label = document.createElement('span');
      label.textContent = name + ' (' + Math.floor(FS.stat(DIR + '/' + name).size / 8) + ' notas)';
      li.appendChild(label);
      li.appendChild(button('Descargar', () => download(name, ktsuite.readFile(name), 'application/octet-stream')));
      li.appendChild(button('Borrar', () => {
        if (!confirm('¿Borrar ' + name + ' de este navegador?')) return;
        FS.unlink(DIR + '/' + name);
        persist().then(refreshPanel, (e) => notice('No se pudo borrar: ' + e));
      }));
      const link = document.createElement('a');
      link.textContent = 'Enlace';
      link.href = shareLink(name);
      link.title = 'Un enlace que lleva esta melodía';
      li.appendChild(link);
      list.appendChild(li);
    }
    $('no-files').hidden = melodies.length > 0;
    $('printout').hidden = !printout;
    if (printout) {
      let text = '';
      for (const b of printout) text += b < 128 ? String.fromCharCode(b) : CP437_HIGH[b - 128];
      $('printout-text').textContent = text;
    }
  }

  // Stores melodies from the user's disk under their own names; says in one
  // notice what became of each.
  function takeUploads(fileList) {
    const told = [];
    const tell = (text) => { told.push(text); notice(told.join(' ')); };
    for (const f of fileList) {
      if (!/^KT[^/]*\.SND$/i.test(f.name)) {
        tell(f.name + ': sólo se guardan melodías KT*.SND.');
        continue;
      }
      f.arrayBuffer().then((buf) => {
        const bytes = new Uint8Array(buf);
        if (bytes.length % 8 !== 0) {
          tell(f.name + ': no es una melodía (' + bytes.length + ' bytes no son registros de 8 bytes).');
          return;
        }
        if (exists(DIR + '/' + f.name) && !confirm('¿Cambiar ' + f.name + ' por el fichero de tu disco?')) return;
        ktsuite.writeFile(f.name, bytes).then(() => tell(f.name + ' guardado.'),
          (e) => tell(f.name + ': no se pudo guardar: ' + e));
      });
    }
  }

  function setUpPanel() {
    $('upload').addEventListener('change', (e) => { takeUploads(e.target.files); e.target.value = ''; });
    document.addEventListener('dragover', (e) => e.preventDefault());
    document.addEventListener('drop', (e) => {
      e.preventDefault();
      if (filesReady && e.dataTransfer) takeUploads(e.dataTransfer.files);
    });
    $('printout-download').addEventListener('click', () => {
      download(PRINTOUT, ktsuite.readFile(PRINTOUT), 'text/plain');
      canvas.focus();
    });
    $('picture').addEventListener('click', () => {
      if (Module._kt_browser_screen_png && Module._kt_browser_screen_png()) {
        const stamp = new Date().toISOString().replace(/[-:]/g, '').replace('T', '-').slice(0, 15);
        download(app + '-' + stamp + '.png', FS.readFile('/tmp/screen.png'), 'image/png');
      }
      canvas.focus();
    });
    $('fullscreen').addEventListener('click', () => {
      const stage = $('stage');
      if (!stage.requestFullscreen) return;
      // In full screen the keyboard lock lets the program have Escape and
      // Ctrl+W too (holding Escape still leaves full screen).
      stage.requestFullscreen().then(() => navigator.keyboard && navigator.keyboard.lock()).catch(() => {});
      canvas.focus();
    });
    setInterval(refreshPanel, 1000);
  }

  // --- running a program ---------------------------------------------------------------

  function programEnded(status) {
    ktsuite.exitStatus = status;
    ktsuite.state = 'ended';
    $('ended-text').textContent = app + ' ha terminado (estado de salida ' + status + ').';
    $('ended').hidden = false;
    refreshPanel();
  }

  function consoleLine(text) {
    const out = $('console');
    out.hidden = false;
    out.textContent += text + '\n';
  }

  function runProgram() {
    $('program').hidden = false;
    document.title = app + ' — ktsuite';
    setUpCanvas();
    setUpPanel();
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
    const melody = melodyInLink(args);
    if (melody && melody.error) {
      notice(melody.error + ' No se ha guardado nada.');
      return;
    }
    if (!SILENT_PROGRAMS.includes(app)) setUpAudio();
    // An ExitStatus from a resumed stack is the program's own end, already told.
    const isExit = (e) => e && (e.name === 'ExitStatus' || e instanceof (window.ExitStatus || Error) && 'status' in e);
    window.addEventListener('error', (e) => { if (isExit(e.error)) e.preventDefault(); });
    window.addEventListener('unhandledrejection', (e) => { if (isExit(e.reason)) e.preventDefault(); });

    window.Module = {
      arguments: args,
      thisProgram: app,
      canvas,
      print: consoleLine,
      printErr: consoleLine,
      preRun: [() => {
        if (params.has('seed')) ENV.KT_SEED = params.get('seed');
        mountFiles(args, melody);
      }],
      onRuntimeInitialized() { ktsuite.state = 'running'; },
      onAbort(what) {
        notice('El programa se ha detenido por un error: ' + what);
        ktsuite.state = 'ended';
      },
    };
    const script = document.createElement('script');
    script.src = app + '.js';
    script.onerror = () => notice('No se pudo cargar ' + app + '.js.');
    document.body.appendChild(script);
  }

  function start() {
    // A link that differs only after the # does not load the page again by itself.
    window.addEventListener('hashchange', () => location.reload());
    if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
    if (!app) {
      showLanding();
      return;
    }
    if (!(app in PROGRAMS) && !TEST_PROGRAMS.includes(app)) {
      ktsuite.state = 'landing';
      showLanding();
      notice('No hay ningún programa llamado «' + app + '».');
      return;
    }
    runProgram();
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
})();
