// What the program's screen says only in pixels (its status line, the
// current note, the chosen colour and tool), in words for a screen reader:
// a polite live region, a line for each part of the screen, changed as the
// program changes it.
import {$} from './dom.js';
import {fromCp437} from './printout.js';

export function said(part, bytes) {
  const region = $('said');
  let line = region.querySelector('[data-part="' + part + '"]');
  if (!line) {
    line = region.appendChild(document.createElement('p'));
    line.dataset.part = part;
  }
  line.textContent = fromCp437(bytes);
}
