// What the page tells the user when something fails: a short Spanish line,
// with the technical reason in the console only.
import {notice} from './status.js';

// Why a write to the browser's storage failed, in plain words.
export function storageReason(e) {
  const name = e && (e.name || (e.target && e.target.error && e.target.error.name));
  if (name === 'QuotaExceededError' || /quota/i.test(String(e))) return 'el almacenamiento del navegador está lleno';
  return 'el navegador no deja guardar ahora';
}

// Tells the user text; the error goes to the console.
export function fail(text, e) {
  if (e !== undefined) console.error('ktsuite: ' + text, e);
  notice(text);
}
