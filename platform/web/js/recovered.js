// The panel's list of recovery files ("Recuperadas"): what a program kept
// of unsaved work when it ended, tunedit's melodies and paint's pictures.
// Each can be opened (a copy goes among the melodies or the pictures, and
// its program opens it), downloaded or deleted.
import {$, download} from './dom.js';
import {MELODY_FILE, RECOVERED, RECOVERED_DIR, persist, readFile, recoveredFiles, storeMelodyBeside,
  storePictureBeside} from './files.js';
import {fail, storageReason} from './messages.js';
import {button, deleteButton, fileLabel} from './panel_items.js';
import {PICTURE_FILE, pictureLink} from './pictures.js';
import {RECORD_SIZE} from './shared.js';
import {notice} from './status.js';
import {onStored} from './store.js';

let shown = '';
let said = '';  // what the page last said of Recuperadas, for the end of the program
let failedToKeep = false;

// The notice line says where unsaved work went when a program kept it (its
// end, tunedit's o), and says so when it could not be kept.
export function sayWhatWasKept() {
  onStored(({paths, failed}) => {
    const here = paths.filter((p) => p.startsWith(RECOVERED_DIR + '/')).map((p) => p.slice(RECOVERED_DIR.length + 1));
    if (failed && here.length) {
      said = 'No se pudieron guardar los cambios en Recuperadas: ' + storageReason(failed) + '.';
      failedToKeep = true;
      fail(said, failed);
    } else if (!failed && here.some((name) => recoveredFiles().includes(name))) {
      said = 'Cambios guardados en Recuperadas.';
      failedToKeep = false;
      notice(said);
    }
  });
}

// What became of the unsaved work when the program ended ('' when it had none).
export const whatWasKept = () => said;
export const keepingFailed = () => failedToKeep;

function open(name) {
  const bytes = readFile(RECOVERED + '/' + name);
  let link;
  if (PICTURE_FILE.test(name)) {
    link = pictureLink(storePictureBeside(name, bytes));
  } else {
    const found = MELODY_FILE.exec(name);
    link = '?app=tunedit&args=' + encodeURIComponent(storeMelodyBeside({name: found ? found[1] : 'RECUPERADA', bytes}));
  }
  persist().then(() => { location.href = link; },
    (e) => fail('No se puede abrir ' + name + ': ' + storageReason(e) + '.', e));
}

export function showRecovered() {
  const names = recoveredFiles();
  const signature = names.join('/');
  if (signature === shown) return;
  shown = signature;
  const list = $('recovered-files');
  list.textContent = '';
  for (const name of names) {
    const bytes = readFile(RECOVERED + '/' + name);
    const picture = PICTURE_FILE.test(name);
    const li = document.createElement('li');
    const label = fileLabel(name, picture ? Math.ceil(bytes.length / 1024) + ' KB'
                                          : Math.floor(bytes.length / RECORD_SIZE) + ' notas');
    li.append(label, button('Abrir', () => open(name)),
      button('Descargar', () => download(name, readFile(RECOVERED + '/' + name),
                                         picture ? 'image/png' : 'application/octet-stream')),
      deleteButton(RECOVERED + '/' + name, name, showRecovered));
    list.appendChild(li);
  }
  $('recovered').hidden = names.length === 0;
}
