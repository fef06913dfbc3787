// Melodies in links: index.html?app=tunedit&args=NAME#melody=DATA, DATA the
// melody file's bytes in base64url; with app=tuneplay, a link to listen to it.
import {MELODY_FILE} from './files.js';
import {NOTE_SLOTS, RECORD_SIZE} from './shared.js';

// Whether the editor takes a melody file whole: no more notes than it has
// slots (the bytes after the last whole record are ignored).
export const melodyFits = (bytes) => Math.floor(bytes.length / RECORD_SIZE) <= NOTE_SLOTS;

// The name part a link carries as args: letters, figures, _ and -.
const LINK_PART = /^[A-Za-z0-9_-]{1,64}$/;

// Whether the melody file of that name and size can go in a link that opens it again.
export function linkable(name, size) {
  const m = MELODY_FILE.exec(name);
  return !!m && LINK_PART.test(m[1]) && Math.floor(size / RECORD_SIZE) <= NOTE_SLOTS;
}

function base64urlDecode(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return null;
  const b64 = text.replace(/-/g, '+').replace(/_/g, '/') + '==='.slice((text.length + 3) % 4);
  try {
    return Uint8Array.from(atob(b64), (ch) => ch.charCodeAt(0));
  } catch {
    return null;
  }
}

function base64urlEncode(bytes) {
  let s = '';
  for (const b of bytes) s += String.fromCharCode(b);
  return btoa(s).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// The melody the page's link carries, checked before the program starts;
// null when there is none, {error} when it can't be taken, else {name, bytes}.
export function melodyInLink(args) {
  const m = /^#melody=(.*)$/.exec(location.hash);
  if (!m) return null;
  const name = args[0] || '';
  if (!LINK_PART.test(name))
    return {error: 'El enlace no dice con qué nombre guardar la melodía (args=NOMBRE, letras y cifras).'};
  const bytes = base64urlDecode(m[1]);
  if (!bytes) return {error: 'El enlace no trae una melodía legible: sus datos no son base64url.'};
  if (bytes.length === 0 || bytes.length % RECORD_SIZE !== 0)
    return {error: 'El enlace no trae una melodía entera: ' + bytes.length + ' bytes no son registros de ' +
      RECORD_SIZE + ' bytes.'};
  if (!melodyFits(bytes))
    return {error: 'El enlace trae ' + bytes.length / RECORD_SIZE + ' notas, y una melodía tiene ' + NOTE_SLOTS +
      ' como mucho.'};
  return {name, bytes};
}

// A link that carries the melody file of that name and these bytes, to open
// in the editor or (app tuneplay) to listen to.
export function melodyLink(name, bytes, app = 'tunedit') {
  const part = MELODY_FILE.exec(name)[1];
  const url = new URL('index.html', location.href);
  url.search = '?app=' + app + '&args=' + encodeURIComponent(part);
  url.hash = 'melody=' + base64urlEncode(bytes);
  return url.href;
}
