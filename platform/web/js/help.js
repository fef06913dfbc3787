// The help panel: the keys of the running program, as the manual gives
// them, and the words of its screen. Opened by the "?" buttons and, on the
// landing page, by F1 (for all three programs); on a phone it lies over the
// on-screen keys.
import {$} from './dom.js';
import {keysOf} from './keypads.js';
import {PROGRAMS} from './programs.js';
import {focusScreen} from './screen.js';
import {settingsSection} from './settings.js';

// The keyboard's name of an on-screen key's token, where it is not the token itself.
const KEY_NAMES = {Up: '↑', Down: '↓', Left: '←', Right: '→', Enter: 'Intro', Esc: 'Esc', Home: 'Inicio',
  End: 'Fin', PgUp: 'Re Pág', PgDn: 'Av Pág', Ins: 'Insert', Del: 'Supr'};

const HELP = {
  paint: {
    intro: 'Un editor de dibujo que se maneja con el teclado, o tocando la pantalla como lo harían las teclas. ' +
      'Al empezar dibuja figuras al azar: cualquier tecla lo para y es la primera orden.',
    keys: [
      ['menú', 'F1 / F2 / F3 / F4', 'abre el panel de color / trama / grosor / objeto'],
      ['menú', 'F5', 'dibuja con el objeto elegido hasta Esc'],
      ['menú', 'F6', 'guarda el dibujo (uno de otro programa que paint no puede guardar tal cual, en un ' +
        'DIBUJOnn.PNG nuevo)'],
      ['menú', 'F7', 'abre otro dibujo guardado: su nombre se escribe en la línea de estado (Retroceso borra, ' +
        'Intro abre, Esc deja); lo no guardado del de antes queda en «Recuperadas»'],
      ['menú', 'F8', 'guarda el dibujo con otro nombre, escrito igual (sin extensión, se añade .PNG)'],
      ['menú', 'Ctrl+Z / Ctrl+Y', 'deshace / rehace'],
      ['panel', '↑, ← / ↓, →', 'botón anterior / siguiente, dando la vuelta en los extremos'],
      ['panel', 'Esc', 'cierra el panel (cerrar el de objetos en «Salir al SO» termina paint)'],
      ['dibujo', 'flechas', 'mueven el cursor un punto'],
      ['dibujo', 'Inicio, Re Pág, Fin, Av Pág', 'lo mueven en diagonal: ↖ ↗ ↙ ↘'],
      ['dibujo', 'Intro', 'confirma un punto'],
      ['dibujo', 'Esc', 'deja la figura y el objeto'],
      ['pluma', 'Insert / Supr', 'baja / levanta la pluma'],
      ['dibujo', 'Ctrl+Z', 'con una figura a medias o la pluma bajada, las deja como Esc'],
      ['menú', 'tocar Color … Dibujar', 'como F1 … F5'],
      ['menú, panel', 'tocar un botón', 'lo elige (abre su panel); tocar el elegido o fuera del panel lo cierra'],
      ['dibujo', 'tocar, arrastrar', 'el cursor va allí y toma el punto; al soltar en otro punto, toma el siguiente; ' +
        'la pluma dibuja por donde pasa el dedo'],
      ['todo', 'dos dedos, botón derecho', 'como Esc'],
    ],
    words: [
      ['Color, Trama, Grosor, Objeto, Dibujar', 'el menú, de F1 a F5: color, relleno, grosor de línea, herramienta'],
      ['Salir al SO', 'el último objeto: termina paint'],
      ['Primer punto..., Segundo punto...', 'los extremos de una línea'],
      ['Primera esquina..., Segunda esquina...', 'las esquinas de un rectángulo o una caja'],
      ['Centro..., Radio..., Radio horizontal..., Radio vertical...', 'los puntos de un círculo o una elipse'],
      ['SUPR Levantar Pluma, INSERT Bajar Pluma', 'la mano alzada: sólo dibuja con la pluma bajada'],
      ['Abrir dibujo:, Grabar como:', 'el nombre que se escribe, tras F7 o F8'],
      ['No se pudo abrir, No se pudo grabar', 'no se abrió o no se guardó, y por qué; el dibujo sigue como estaba'],
    ],
  },
  tunedit: {
    intro: 'El editor de melodías: 600 notas, cada una con su frecuencia y su duración.',
    keys: [
      ['→, ← (M, K)', 'nota siguiente, anterior'],
      ['Fin, Inicio (O, G)', 'última, primera nota'],
      ['↑, ↓ (H, P)', 'valor + 20, − 20'],
      ['F1, F2 (;, <)', 'valor + 1, − 1'],
      ['F / D, F10', 'modo frecuencia (10..8570 Hz) / modo duración (0..8560 ms)'],
      ['A, F7', 'copia el valor de la nota anterior'],
      ['S, Supr', 'toca la nota'],
      ['C, F9', 'toca la melodía; cualquier tecla la para y se hace después'],
      ['Q, Av Pág', 'graba la melodía'],
      ['I, Re Pág', 'la imprime (panel Impresora)'],
      ['o', 'una melodía nueva con un nombre al azar'],
      ['Insert (R, r) / ⌫', 'inserta una copia de la nota delante de ella / borra la nota'],
      ['Ctrl+Z / Ctrl+Y', 'deshace / rehace el último cambio de la melodía'],
      ['Esc', 'sale sin grabar'],
      ['tocar una columna', 'esa nota es la actual (en el dibujo o en la barra de debajo)'],
      ['arrastrar en el dibujo', 'cada nota por la que pasa toma el valor de la altura del dedo en la escala'],
      ['tocar Frecuencia, Duración', 'cambia de modo, como F y D'],
    ],
    note: 'Las letras valen en mayúscula o minúscula, salvo o (nueva) y O (última), y M K G H P, ' +
      'que sólo valen en mayúscula. Lo que no se grabó al salir o con o queda en «Recuperadas».',
    words: [
      ['Nota, Frecuencia, Duración, Fichero', 'la cabecera: la nota, sus valores y la melodía'],
      ['Herz, mseg', 'hercios, milisegundos'],
      ['Inicio de programa', 'el editor acaba de empezar'],
      ['Modo frecuencia, Modo duración', 'el valor que cambian las flechas y F1, F2'],
      ['Frecuencia mínima / máxima, Duración mínima / máxima', 'el valor ha llegado a su límite'],
      ['Copiar frecuencia anterior, Copiar duración anterior', 'la nota toma el valor de la anterior'],
      ['Cambiar de fichero', 'una melodía nueva'],
      ['Imprimir datos', 'la lista de notas va a la impresora'],
      ['No se pudo grabar, No se pudo imprimir', 'ha fallado; el editor sigue'],
      ['Insertar nota, Borrar nota', 'una nota insertada, borrada'],
      ['Ya hay 600 notas', 'no cabe otra: no se ha movido ninguna'],
      ['Deshacer, Rehacer, Nada que deshacer, Nada que rehacer', 'un cambio deshecho, rehecho; no había ninguno'],
    ],
  },
  tuneplay: {
    intro: 'El reproductor: toca, una tras otra, las melodías que se le nombran (args=NOMBRE NOMBRE...). ' +
      'No tiene teclas.',
    keys: [],
    words: [['El fichero KTNOMBRE.SND no existe.', 'no hay melodía con ese nombre en este navegador']],
  },
};

function table(rows, head) {
  const t = document.createElement('table');
  t.innerHTML = '<thead><tr></tr></thead><tbody></tbody>';
  for (const h of head) t.tHead.rows[0].appendChild(document.createElement('th')).textContent = h;
  for (const row of rows) {
    const tr = t.tBodies[0].insertRow();
    for (const cell of row) tr.insertCell().textContent = cell;
  }
  return t;
}

function section(app, whole) {
  const h = HELP[app];
  const s = document.createElement('section');
  if (whole) s.appendChild(document.createElement('h3')).textContent = app;
  s.appendChild(document.createElement('p')).textContent = h.intro;
  if (h.keys.length) {
    const head = h.keys[0].length === 3 ? ['dónde', 'tecla', 'qué hace'] : ['tecla', 'qué hace'];
    s.appendChild(table(h.keys, head));
  }
  if (h.note) s.appendChild(document.createElement('p')).textContent = h.note;
  s.appendChild(document.createElement('h4')).textContent = 'En la pantalla';
  s.appendChild(table(h.words, ['dice', 'quiere decir']));
  return s;
}

// The program's on-screen keys by their labels, with the keyboard's key of
// each (the page's own: what it does), and the keys' settings.
function onScreenKeys(s, app) {
  const keys = keysOf(PROGRAMS[app].keypads || [app]);
  s.appendChild(document.createElement('h4')).textContent = 'Teclas en pantalla';
  s.appendChild(table(keys.map((k) => [k.label, k.page ? k.does : KEY_NAMES[k.token] || k.token]),
    ['en pantalla', 'tecla o qué hace']));
  s.appendChild(settingsSection());
}

let onScreen = false;  // a program runs: the keys go back to it

// Over the on-screen keys where they show; else where the style puts it.
function placeHelp() {
  const pad = document.body.classList.contains('keys-on') && $('pad').getBoundingClientRect();
  for (const side of ['top', 'left', 'width', 'height']) $('help').style[side] = pad ? pad[side] + 'px' : '';
}

export function toggleHelp() {
  const help = $('help');
  help.hidden = !help.hidden;
  placeHelp();
  if (onScreen) focusScreen();
}

// app: the running program, or null on the landing page (all of them).
export function setUpHelp(app) {
  const apps = app && HELP[app] ? [app] : app ? [] : Object.keys(HELP);
  $('help-title').textContent = app ? 'Ayuda: ' + app : 'Ayuda';
  const body = $('help-body');
  for (const a of apps) body.appendChild(section(a, !app));
  if (!apps.length) body.appendChild(document.createElement('p')).textContent = 'Este programa no tiene ayuda.';
  if (app) onScreenKeys(body, app);
  onScreen = !!app;
  $('help-close').addEventListener('click', toggleHelp);
  for (const b of document.querySelectorAll('.help-button')) b.addEventListener('click', toggleHelp);
  const watch = new ResizeObserver(placeHelp);
  watch.observe(document.body);
  watch.observe($('pad'));
  if (!app) {
    window.addEventListener('keydown', (e) => {
      if (e.key !== 'F1' && !(e.key === 'Escape' && !$('help').hidden)) return;
      e.preventDefault();  // F1: the browser's own help
      toggleHelp();
    });
  }
}
