// The program's document: while it holds unsaved changes, leaving or
// reloading the page asks first (the browser's own question).
let unsaved = false;
let document_ = '';  // the program's document, a file name

function ask(e) {
  e.preventDefault();
  e.returnValue = '';  // the browsers that ask only when it is set
}

export function documentChanged(name, changed) {
  document_ = name;
  if (changed === unsaved) return;
  unsaved = changed;
  if (unsaved) window.addEventListener('beforeunload', ask);
  else window.removeEventListener('beforeunload', ask);
}

export const openDocument = () => document_;

// An ended program holds nothing more: what it did not save it has kept or dropped.
export const documentClosed = () => documentChanged('', false);
