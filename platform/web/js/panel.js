// The files panel: the melodies in this browser, each to download, delete
// or share as a link; melodies brought in from the disk; and the printout.
import {CONVERTIBLE, exportMelody, importMelody} from './conversions.js';
import {$, download} from './dom.js';
import {MELODY_FILE, MELODY_UPLOAD, fileExists, fileStat, filesReady, listFiles, readFile, removeFile, writeFile}
  from './files.js';
import {melodyLink} from './link.js';
import {printout, setUpPrintout, showPrintout} from './printout.js';
import {focusScreen} from './screen.js';
import {MELODY_PREFIX, MELODY_SUFFIX, RECORD_SIZE} from './shared.js';
import {notice} from './status.js';

let shownFiles = '';

// Stores a file and shows it; resolves once it is in IndexedDB.
export const storeFile = (name, bytes) => writeFile(name, bytes).then(() => refreshPanel());

function button(text, action) {
  const b = document.createElement('button');
  b.type = 'button';
  b.textContent = text;
  b.addEventListener('click', () => { action(); focusScreen(); });
  return b;
}

export function refreshPanel() {
  if (!filesReady()) return;
  const melodies = listFiles().filter((n) => MELODY_FILE.test(n));
  const printed = printout();
  const signature = melodies.map((n) => n + ':' + fileStat(n).mtime).join() +
    '|' + (printed ? printed.length : -1);
  if (signature === shownFiles) return;
  shownFiles = signature;
  const list = $('files');
  list.textContent = '';
  for (const name of melodies) {
    const li = document.createElement('li');
    const label = document.createElement('span');
    label.textContent = name + ' (' + Math.floor(fileStat(name).size / RECORD_SIZE) + ' notas)';
    li.appendChild(label);
    li.appendChild(button('Descargar', () => download(name, readFile(name), 'application/octet-stream')));
    for (const [text, format] of [['WAV', 'wav'], ['MIDI', 'midi']]) li.appendChild(button(text, () => exportFile(name, format)));
    li.appendChild(button('Borrar', () => {
      if (!confirm('¿Borrar ' + name + ' de este navegador?')) return;
      removeFile(name).then(refreshPanel, (e) => notice('No se pudo borrar: ' + e));
    }));
    const link = document.createElement('a');
    link.textContent = 'Enlace';
    link.href = melodyLink(name, readFile(name));
    link.title = 'Un enlace que lleva esta melodía';
    li.appendChild(link);
    list.appendChild(li);
  }
  $('no-files').hidden = melodies.length > 0;
  showPrintout(printed);
}

// A melody downloaded as a WAV or MIDI file, made by the converter; its
// words in the panel when it fails.
function exportFile(name, format) {
  exportMelody(name, readFile(name), format).then((out) => download(out.name, out.bytes, out.type),
    (e) => converterSaid([String(e.message || e)]));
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
  }).catch((e) => tell(f.name + ': no se pudo convertir: ' + e));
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
    if (!MELODY_UPLOAD.test(f.name)) {
      tell(f.name + ': sólo se guardan melodías ' + MELODY_PREFIX + '*' + MELODY_SUFFIX +
        ', ficheros MIDI (.mid) y tonos de teléfono (.txt, .rtttl).');
      continue;
    }
    f.arrayBuffer().then((buf) => {
      const bytes = new Uint8Array(buf);
      if (bytes.length % RECORD_SIZE !== 0) {
        tell(f.name + ': no es una melodía (' + bytes.length + ' bytes no son registros de ' + RECORD_SIZE +
          ' bytes).');
        return;
      }
      if (fileExists(f.name) && !confirm('¿Cambiar ' + f.name + ' por el fichero de tu disco?')) return;
      storeFile(f.name, bytes).then(() => tell(f.name + ' guardado.'),
        (e) => tell(f.name + ': no se pudo guardar: ' + e));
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
