// The printer's output: what the programs print goes to LPT1.TXT among
// their files in code page 437, as the program wrote it; shown in the panel
// as text, downloaded in UTF-8 and printable through the browser.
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

export function fromCp437(bytes) {
  let text = '';
  for (const b of bytes) text += b < 128 ? String.fromCharCode(b) : CP437_HIGH[b - 128];
  return text;
}

export function showPrintout(bytes) {
  $('printout').hidden = !bytes;
  // What the browser's own Print gives: the listing, else the screen.
  document.body.classList.toggle('printed', !!bytes);
  if (bytes) $('printout-text').textContent = fromCp437(bytes);
}

export function setUpPrintout() {
  $('printout-download').addEventListener('click', () => {
    // The mark first says UTF-8 to what opens the file from the disk.
    download(PRINTOUT, '\ufeff' + fromCp437(printout()), 'text/plain;charset=utf-8');
    focusScreen();
  });
  // The browser's own print dialog, to a printer or a PDF; the print style
  // sheet shows the listing alone.
  $('printout-print').addEventListener('click', () => {
    window.print();
    focusScreen();
  });
}
