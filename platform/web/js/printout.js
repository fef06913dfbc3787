// The printer's output: what the programs print goes to LPT1.TXT among
// their files, shown in the panel as text in code page 437, downloadable and
// printable through the browser.
import {$, download} from './dom.js';
import {readFile} from './files.js';
import {focusScreen} from './screen.js';
import {CP437_HIGH, PRINTOUT} from './shared.js';

let printedFrom = 0;  // the printout's length when the program started

export const printout = () => readFile(PRINTOUT);

export function markPrintStart() {
  const all = printout();
  printedFrom = all ? all.length : 0;
}

// The bytes printed since the program started.
export function printed() {
  const all = printout();
  return all ? all.slice(Math.min(printedFrom, all.length)) : new Uint8Array(0);
}

export function showPrintout(bytes) {
  $('printout').hidden = !bytes;
  if (!bytes) return;
  let text = '';
  for (const b of bytes) text += b < 128 ? String.fromCharCode(b) : CP437_HIGH[b - 128];
  $('printout-text').textContent = text;
}

export function setUpPrintout() {
  $('printout-download').addEventListener('click', () => {
    download(PRINTOUT, printout(), 'text/plain');
    focusScreen();
  });
  // The browser's own print dialog, to a printer or a PDF; the print style
  // sheet shows the listing alone.
  $('printout-print').addEventListener('click', () => {
    window.print();
    focusScreen();
  });
}
