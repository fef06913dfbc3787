// The files panel: the melodies in this browser, each to download, delete
// or share as a link; melodies brought in from the disk; and the printout.
import {$, download} from './dom.js';
import {MELODY_FILE, MELODY_UPLOAD, fileExists, fileStat, filesReady, listFiles, readFile, removeFile, writeFile}
  from './files.js';
import {melodyFits, melodyLink} from './link.js';
import {fail, storageReason} from './messages.js';
import {printout, setUpPrintout, showPrintout} from './printout.js';
import {showRecovered} from './recovered.js';
import {focusScreen} from './screen.js';
import {MELODY_PREFIX, MELODY_SUFFIX, NOTE_SLOTS, RECORD_SIZE} from './shared.js';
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
  showRecovered(button);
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
    li.appendChild(button('Borrar', () => {
      if (!confirm('¿Borrar ' + name + ' de este navegador?')) return;
      removeFile(name).then(refreshPanel, (e) => fail('No se puede borrar ' + name + ': ' + storageReason(e) + '.', e));
    }));
    // A link only for a melody the editor takes whole.
    const bytes = readFile(name);
    if (melodyFits(bytes)) {
      const link = document.createElement('a');
      link.textContent = 'Enlace';
      link.href = melodyLink(name, bytes);
      link.title = 'Un enlace que lleva esta melodía';
      li.appendChild(link);
    }
    list.appendChild(li);
  }
  $('no-files').hidden = melodies.length > 0;
  showPrintout(printed);
}

// Stores melodies from the user's disk under their own names; says in one
// notice what became of each.
function takeUploads(fileList) {
  const told = [];
  const tell = (text) => { told.push(text); notice(told.join(' ')); };
  for (const f of fileList) {
    if (!MELODY_UPLOAD.test(f.name)) {
      tell(f.name + ': sólo se guardan melodías ' + MELODY_PREFIX + '*' + MELODY_SUFFIX + '.');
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
      if (fileExists(f.name) && !confirm('¿Cambiar ' + f.name + ' por el fichero de tu disco?')) return;
      storeFile(f.name, bytes).then(() => tell(f.name + ' guardado.'), (e) => {
        console.error('ktsuite: ' + f.name, e);
        tell('No se puede guardar ' + f.name + ': ' + storageReason(e) + '.');
      });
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
