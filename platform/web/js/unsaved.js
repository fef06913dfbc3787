// The program's document: while it holds unsaved changes, leaving or
// reloading the page asks first (the browser's own question).
let unsaved = false;

function ask(e) {
  e.preventDefault();
  e.returnValue = '';  // the browsers that ask only when it is set
}

// name: the document's file name, which the page does not show.
export function documentChanged(name, changed) {
  if (changed === unsaved) return;
  unsaved = changed;
  if (unsaved) window.addEventListener('beforeunload', ask);
  else window.removeEventListener('beforeunload', ask);
}

// An ended program holds nothing more: what it did not save it has kept or dropped.
export const documentClosed = () => documentChanged('', false);
