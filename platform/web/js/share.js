// Sharing a file of the panel: where the browser has the Web Share API,
// "Compartir" hands the file (and a melody's link to listen to it) to the
// system's share sheet; elsewhere a melody's "Copiar enlace" puts that link
// on the clipboard.
import {readFile} from './files.js';
import {fail} from './messages.js';
import {button} from './panel_items.js';
import {notice} from './status.js';

const canShareFiles = (files) => !!navigator.canShare && navigator.canShare({files});

function share(name, type, link) {
  const file = new File([readFile(name)], name, {type});
  const data = {title: name, files: [file]};
  if (link) data.url = link;
  // A browser that shares links but not files, or not both together.
  if (!navigator.canShare || !navigator.canShare(data)) delete data.files;
  navigator.share(data).catch((e) => { if (e.name !== 'AbortError') fail('No se pudo compartir ' + name + '.', e); });
}

function copyLink(name, link) {
  const done = () => notice('Enlace de ' + name + ' copiado.');
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(link).then(done, () => prompt('Copie el enlace de ' + name + ':', link));
  } else {
    prompt('Copie el enlace de ' + name + ':', link);
  }
}

// The buttons for a file of that name and MIME type; link() makes the
// melody's link, or is null where there is none.
export function shareButtons(name, type, link) {
  if (navigator.share && (link || canShareFiles([new File([], name, {type})])))
    return [button('Compartir', () => share(name, type, link && link()))];
  return link ? [button('Copiar enlace', () => copyLink(name, link()))] : [];
}
