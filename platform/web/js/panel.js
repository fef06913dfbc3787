// The files panel: the melodies in this browser, each to download, delete,
// open or listen to by a link, or share; paint's pictures, each to open,
// download, delete or share;
// melodies and pictures brought in from the disk; and the printout.
import {CONVERTIBLE, exportMelody, importMelody} from './conversions.js';
import {$, download} from './dom.js';
import {FOLDER, MELODY_FILE, MELODY_UPLOAD, RECOVERED, fileExists, fileStat, filesReady, persist, programFiles, readFile,
  writeFile} from './files.js';
import {linkable, melodyFits, melodyLink} from './link.js';
import {storageReason} from './messages.js';
import {button, deleteButton, fileLabel} from './panel_items.js';
import {PICTURE_FILE, isPng, pictureLink, pictureName} from './pictures.js';
import {printout, setUpPrintout, showPrintout} from './printout.js';
import {showRecovered} from './recovered.js';
import {shareButtons} from './share.js';
import {MELODY_PREFIX, MELODY_SUFFIX, NOTE_SLOTS, PRINTOUT, RECORD_SIZE} from './shared.js';
import {notice} from './status.js';
import {onStored} from './store.js';

const rows = new Map();  // a melody's or picture's name -> its row in the panel
let shownPrintout = -1;  // the printout's length as shown

// The whole panel, as the files are now.
export function refreshPanel() {
  if (!filesReady()) return;
  for (const li of rows.values()) li.remove();
  rows.clear();
  for (const name of programFiles()) showFile(name);
  showPrintoutNow();
  showRecovered();
  showEmpty();
}

function showEmpty() {
  $('no-files').hidden = $('files').children.length > 0;
  $('no-pictures').hidden = $('pictures').children.length > 0;
}

function showPrintoutNow() {
  const printed = printout();
  shownPrintout = printed ? printed.length : -1;
  showPrintout(printed);
}

// The row of one file, made again, put in its list in name order, or taken away.
function showFile(name) {
  const old = rows.get(name);
  rows.delete(name);
  if (old) old.remove();
  if (!fileExists(name)) return;
  const [list, li] = MELODY_FILE.test(name) ? [$('files'), melodyRow(name)]
    : PICTURE_FILE.test(name) ? [$('pictures'), pictureRow(name)] : [null, null];
  if (!li) return;
  li.dataset.name = name;
  let lo = 0;
  let hi = list.children.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (list.children[mid].dataset.name > name) hi = mid;
    else lo = mid + 1;
  }
  list.insertBefore(li, list.children[lo] || null);
  rows.set(name, li);
}

const base = (path) => path.slice(path.lastIndexOf('/') + 1);

// Only the rows of what was stored (here, or by another tab) are made again.
function showStored({paths}) {
  if (!filesReady()) return;
  let recovered = false;
  for (const path of paths) {
    const at = path.lastIndexOf('/');
    const folder = path.slice(0, at);
    const name = path.slice(at + 1);
    if (folder === FOLDER && name === PRINTOUT) showPrintoutNow();
    else if (folder === FOLDER) showFile(name);
    else if (folder.endsWith('/' + RECOVERED)) recovered = true;
  }
  if (recovered) showRecovered();
  showEmpty();
}

function melodyRow(name) {
  const li = document.createElement('li');
  li.appendChild(fileLabel(name, Math.floor(fileStat(name).size / RECORD_SIZE) + ' notas'));
  li.appendChild(button('Descargar', () => download(name, readFile(name), 'application/octet-stream')));
  for (const [text, format] of [['WAV', 'wav'], ['MIDI', 'midi'], ['Tono', 'txt']]) {
    li.appendChild(button(text, () => exportFile(name, format)));
  }
  li.appendChild(deleteButton(name, name, () => {}));
  // A link only for a melody the editor takes whole, under a name a link can carry.
  const links = linkable(name, fileStat(name).size);
  if (links) {
    li.appendChild(linkTo('Enlace', () => melodyLink(name, readFile(name)), 'Un enlace que lleva esta melodía a tunedit'));
    li.appendChild(linkTo('Oír', () => melodyLink(name, readFile(name), 'tuneplay'), 'Un enlace para oír esta melodía'));
  }
  li.append(...shareButtons(name, 'application/octet-stream',
    links ? () => melodyLink(name, readFile(name), 'tuneplay') : null));
  return li;
}

// A link made by make() when it is about to be followed or copied: a melody's
// carries its bytes, which a thousand rows need not make at once.
function linkTo(text, make, title) {
  const a = document.createElement('a');
  a.textContent = text;
  a.href = typeof make === 'string' ? make : '#';
  a.title = title;
  if (typeof make !== 'string') {
    for (const e of ['pointerdown', 'focus', 'mouseover', 'contextmenu']) a.addEventListener(e, () => { a.href = make(); });
  }
  return a;
}

// A melody downloaded as a WAV or MIDI file or as ringtone text ("Tono"),
// made by the converter; its words in the panel.
function exportFile(name, format) {
  exportMelody(name, readFile(name), format).then((out) => {
    converterSaid(out.messages);
    download(out.name, out.bytes, out.type);
  }, (e) => converterSaid([String(e.message || e)]));
}

// The converter's own lines, in the panel under the upload.
function converterSaid(lines) {
  const out = $('converter-messages');
  out.textContent = lines.join('\n');
  out.hidden = lines.length === 0;
}

// A MIDI file or ringtone text from the disk, made into a melody named
// after it (KTNAME.SND, or KTNAME1.SND and on when that is taken).
function takeConversion(f, tell) {
  f.arrayBuffer().then((buf) => importMelody(f.name, new Uint8Array(buf), fileExists)).then((r) => {
    converterSaid(r.messages);
    if (!r.name) return tell(f.name + ': no se pudo convertir.');
    return writeFile(r.name, r.bytes).then(() => tell(f.name + ' guardado como ' + r.name + '.'));
  }).catch((e) => {
    console.error('ktsuite: ' + f.name, e);
    tell(f.name + ': no se pudo convertir.');
  });
}

// Stores a file from the user's disk under name, asking first when that would
// replace one; tells what became of it.
function storeUpload(name, bytes, tell) {
  if (fileExists(name) && !confirm('¿Cambiar ' + name + ' por el fichero de tu disco?')) return;
  writeFile(name, bytes).then(() => tell(name + ' guardado.'), (e) => {
    console.error('ktsuite: ' + name, e);
    tell('No se puede guardar ' + name + ': ' + storageReason(e) + '.');
  });
}

function pictureRow(name) {
  const li = document.createElement('li');
  li.appendChild(fileLabel(name, Math.ceil(fileStat(name).size / 1024) + ' KB'));
  li.appendChild(linkTo('Abrir', pictureLink(name), 'Abrir el dibujo en paint'));
  li.appendChild(button('Descargar', () => download(name, readFile(name), 'image/png')));
  li.appendChild(deleteButton(name, name, () => {}));
  li.append(...shareButtons(name, 'image/png', null));
  return li;
}

// A PNG from the disk, stored under its name (blanks made "_") as it is.
function takePicture(f, tell) {
  const name = pictureName(f.name);
  f.arrayBuffer().then((buf) => {
    const bytes = new Uint8Array(buf);
    if (!isPng(bytes)) {
      tell(f.name + ': no es un dibujo PNG.');
      return;
    }
    storeUpload(name, bytes, tell);
  });
}

// Stores melodies from the user's disk under their own names; says in one
// notice what became of each.
function takeUploads(fileList) {
  const told = [];
  const tell = (text) => { told.push(text); notice(told.join(' ')); };
  converterSaid([]);
  for (const f of fileList) {
    // The folder's listing leaves out dot files (the programs' temporary files among them).
    if (f.name.startsWith('.')) {
      tell(f.name + ': no se guarda, un nombre que empieza por un punto quedaría oculto.');
      continue;
    }
    if (CONVERTIBLE.test(f.name)) {
      takeConversion(f, tell);
      continue;
    }
    if (PICTURE_FILE.test(f.name)) {
      takePicture(f, tell);
      continue;
    }
    if (!MELODY_UPLOAD.test(f.name)) {
      tell(f.name + ': sólo se guardan melodías ' + MELODY_PREFIX + '*' + MELODY_SUFFIX +
        ', ficheros MIDI (.mid), tonos de teléfono (.txt, .rtttl) y dibujos PNG.');
      continue;
    }
    f.arrayBuffer().then((buf) => {
      const bytes = new Uint8Array(buf);
      if (!melodyFits(bytes)) {
        tell(f.name + ': no se guarda, tiene ' + Math.floor(bytes.length / RECORD_SIZE) + ' notas y una melodía tiene ' +
          NOTE_SLOTS + ' como mucho.');
        return;
      }
      if (bytes.length % RECORD_SIZE !== 0) {
        tell(f.name + ': no es una melodía (' + bytes.length + ' bytes no son registros de ' + RECORD_SIZE +
          ' bytes).');
        return;
      }
      storeUpload(f.name, bytes, tell);
    });
  }
}

export function setUpPanel() {
  $('upload').addEventListener('change', (e) => { takeUploads(e.target.files); e.target.value = ''; });
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    if (filesReady() && e.dataTransfer) takeUploads(e.dataTransfer.files);
  });
  setUpPrintout();
  onStored(showStored);
  // A save over what another tab stored since went beside it.
  onStored(({setAside}) => {
    if (setAside.length) {
      notice(setAside.map(([from, to]) => base(from) + ' cambió en otra pestaña: lo de esta se ha grabado en ' +
        base(to) + '.').join(' '));
    }
  });
  // What a program wrote without a flush (the printer's lines) is stored and shown within a second.
  setInterval(() => {
    if (!filesReady()) return;
    const printed = fileExists(PRINTOUT) ? fileStat(PRINTOUT).size : -1;
    if (printed !== shownPrintout) showPrintoutNow();
    persist().catch((e) => console.warn('ktsuite: no se pudo guardar:', e));
  }, 1000);
}
