// Files that come from outside the page: opened with the installed app (the
// manifest's file_handlers: ?opened=1, the files in window.launchQueue), or
// shared to it from another app (its share_target: ?shared=1, a POST that
// the service worker takes and hands to the page it opens). They are stored
// as an upload's are, under a free name when theirs is taken by other
// bytes, and the first is opened: a melody in tunedit, a picture in paint.
import {CONVERTIBLE, importMelody} from './conversions.js';
import {MELODY_FILE, fileExists, persist, storeMelodyBeside, storePictureBeside, writeFile} from './files.js';
import {melodyFits} from './link.js';
import {fail, storageReason} from './messages.js';
import {PICTURE_FILE, isPng, pictureLink, pictureName} from './pictures.js';
import {RECORD_SIZE} from './shared.js';
import {notice} from './status.js';

const WAIT_MS = 5000;  // a launch or a share that brings nothing in this time brings nothing

// The files the page was opened with, as a promise of File objects; null
// when it was opened plainly.
export function launchedFiles(params) {
  if (!params.has('opened') && !params.has('shared')) return null;
  return new Promise((resolve) => {
    setTimeout(() => resolve([]), WAIT_MS);
    if (params.has('opened')) {
      if (window.launchQueue)
        launchQueue.setConsumer((p) => Promise.all(p.files.map((h) => h.getFile())).then(resolve, () => resolve([])));
      return;
    }
    if (!navigator.serviceWorker) return resolve([]);
    navigator.serviceWorker.addEventListener('message', (e) => { if (e.data && e.data.shared) resolve(e.data.shared); });
    navigator.serviceWorker.ready.then((r) => r.active.postMessage('shared'));
  });
}

// A melody's name part as the command line and a link can carry it.
const plainPart = (part) => part.replace(/[^A-Za-z0-9_-]/g, '_') || 'MELODIA';

// One file stored; gives ['tunedit', name part] or ['paint', picture name], or null.
async function store(f) {
  const bytes = new Uint8Array(await f.arrayBuffer());
  if (PICTURE_FILE.test(f.name) && isPng(bytes)) return ['paint', storePictureBeside(pictureName(f.name), bytes)];
  if (/\.snd$/i.test(f.name) && bytes.length % RECORD_SIZE === 0 && melodyFits(bytes)) {
    const m = MELODY_FILE.exec(f.name);
    return ['tunedit', storeMelodyBeside({name: plainPart(m ? m[1] : f.name.slice(0, -4)), bytes})];
  }
  if (CONVERTIBLE.test(f.name)) {
    const r = await importMelody(f.name, bytes, fileExists);
    if (r.name) {
      await writeFile(r.name, r.bytes);
      return ['tunedit', MELODY_FILE.exec(r.name)[1]];
    }
  }
  notice(f.name + ': no es una melodía ni un dibujo que estos programas abran.');
  return null;
}

// Stores the files and opens the first: in this program, whose command line
// args then names it, or in the other, where the page goes. The link the
// page was opened by becomes the plain one of what it opened.
export async function takeLaunched(app, files, args) {
  let first = null;
  for (const f of files) {
    const got = await store(f).catch((e) => { fail(f.name + ': no se pudo guardar.', e); return null; });
    first = first || got;
  }
  await persist().catch((e) => fail('No se puede guardar: ' + storageReason(e) + '.', e));
  if (!first) return;
  const [program, name] = first;
  if (program !== app) {
    location.replace(program === 'paint' ? pictureLink(name) : '?app=tunedit&args=' + encodeURIComponent(name));
    return new Promise(() => {});  // the program of this page never starts
  }
  args[0] = name;
  history.replaceState(null, '', '?app=' + app + '&args=' + encodeURIComponent(name));
}
