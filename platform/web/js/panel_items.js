// What the files panel's lists are made of: their buttons, each file's
// label, and the deletion that asks first.
import {removeFile} from './files.js';
import {fail, storageReason} from './messages.js';
import {focusScreen} from './screen.js';

// A button that does action, and gives the keys back to the program.
export function button(text, action) {
  const b = document.createElement('button');
  b.type = 'button';
  b.textContent = text;
  b.addEventListener('click', () => { action(); focusScreen(); });
  return b;
}

// The file's name with what it holds beside it ("12 notas", "3 KB").
export function fileLabel(name, holds) {
  const label = document.createElement('span');
  label.textContent = name + ' (' + holds + ')';
  return label;
}

// "Borrar": the file at path (shown as name) removed once the user agrees, then after().
export function deleteButton(path, name, after) {
  return button('Borrar', () => {
    if (!confirm('¿Borrar ' + name + ' de este navegador?')) return;
    removeFile(path).then(after, (e) => fail('No se puede borrar ' + name + ': ' + storageReason(e) + '.', e));
  });
}
