// The files panel: the melodies in this browser, each to download, delete,
// open or listen to by a link, or share; paint's pictures, each to open,
// download, delete or share;
// melodies and pictures brought in from the disk; and the printout.
import {CONVERTIBLE, exportMelody, importMelody} from './conversions.js';
import {$, download} from './dom.js';
import {MELODY_FILE, MELODY_UPLOAD, fileExists, fileStat, filesReady, programFiles, readFile, writeFile}
  from './files.js';
import {linkable, melodyFits, melodyLink} from './link.js';
import {storageReason} from './messages.js';
import {button, deleteButton, fileLabel} from './panel_items.js';
import {PICTURE_FILE, isPng, pictureLink, pictureName} from './pictures.js';
import {printout, setUpPrintout, showPrintout} from './printout.js';
import {showRecovered} from './recovered.js';
import {shareButtons} from './share.js';
import {MELODY_PREFIX, MELODY_SUFFIX, NOTE_SLOTS, RECORD_SIZE} from './shared.js';
import {notice} from './status.js';

let shownFiles = '';

// Stores a file and shows it; resolves once it is in IndexedDB.
export const storeFile = (name, bytes) => writeFile(name, bytes).then(() => refreshPanel());

export function refreshPanel() {
  if (!filesReady()) return;
  showRecovered();
  const files = programFiles();
  const melodies = files.filter((n) => MELODY_FILE.test(n));
  const pictures = files.filter((n) => PICTURE_FILE.test(n));
  const printed = printout();
  const signature = melodies.concat(pictures).map((n) => n + ':' + fileStat(n).mtime.getTime()).join() +
    '|' + (printed ? printed.length : -1);
  if (signature === shownFiles) return;
  shownFiles = signature;
  const list = $('files');
  list.textContent = '';
  for (const name of melodies) {
    const li = document.createElement('li');
    li.appendChild(fileLabel(name, Math.floor(fileStat(name).size / RECORD_SIZE) + ' notas'));
    li.appendChild(button('Descargar', () => download(name, readFile(name), 'application/octet-stream')));
    for (const [text, format] of [['WAV', 'wav'], ['MIDI', 'midi'], ['Tono', 'txt']]) {
      li.appendChild(button(text, () => exportFile(name, format)));
    }
    li.appendChild(deleteButton(name, name, refreshPanel));
    // A link only for a melody the editor takes whole, under a name a link can carry.
    const bytes = readFile(name);
    const links = linkable(name, bytes);
    if (links) {
      li.appendChild(linkTo('Enlace', melodyLink(name, bytes), 'Un enlace que lleva esta melodía a tunedit'));
      li.appendChild(linkTo('Oír', melodyLink(name, bytes, 'tuneplay'), 'Un enlace para oír esta melodía'));
    }
    li.append(...shareButtons(name, 'application/octet-stream',
      links ? () => melodyLink(name, readFile(name), 'tuneplay') : null));
    list.appendChild(li);
  }
  $('no-files').hidden = melodies.length > 0;
  showPictures(pictures);
  showPrintout(printed);
}

function linkTo(text, href, title) {
  const a = document.createElement('a');
  a.textContent = text;
  a.href = href;
  a.title = title;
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
    return storeFile(r.name, r.bytes).then(() => tell(f.name + ' guardado como ' + r.name + '.'));
  }).catch((e) => {
    console.error('ktsuite: ' + f.name, e);
    tell(f.name + ': no se pudo convertir.');
  });
}

// Stores a file from the user's disk under name, asking first when that would
// replace one; tells what became of it.
function storeUpload(name, bytes, tell) {
  if (fileExists(name) && !confirm('¿Cambiar ' + name + ' por el fichero de tu disco?')) return;
  storeFile(name, bytes).then(() => tell(name + ' guardado.'), (e) => {
    console.error('ktsuite: ' + name, e);
    tell('No se puede guardar ' + name + ': ' + storageReason(e) + '.');
  });
}

function showPictures(pictures) {
  const list = $('pictures');
  list.textContent = '';
  for (const name of pictures) {
    const li = document.createElement('li');
    li.appendChild(fileLabel(name, Math.ceil(fileStat(name).size / 1024) + ' KB'));
    li.appendChild(linkTo('Abrir', pictureLink(name), 'Abrir el dibujo en paint'));
    li.appendChild(button('Descargar', () => download(name, readFile(name), 'image/png')));
    li.appendChild(deleteButton(name, name, refreshPanel));
    li.append(...shareButtons(name, 'image/png', null));
    list.appendChild(li);
  }
  $('no-pictures').hidden = pictures.length > 0;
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
  setInterval(refreshPanel, 1000);
}
