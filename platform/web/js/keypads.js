// The on-screen keys of each program, as they sit on the screen: rows of
// four, each key its key-script token, its label (the program's own words
// where it has them), the name of the key on a keyboard, and whether it
// repeats while held. The first row is the page's own: help, hiding the
// keys, the menu with the files; Esc is the programs' way out. The
// magnifier (the page's too) shows the screen larger round the cursor.
// The page's keys say what they do, for the help.
const HELP = {page: 'help', label: '?', hint: 'Ayuda', does: 'esta ayuda'};
const HIDE = {page: 'hide', label: 'Ocultar', hint: 'teclas', does: 'oculta las teclas en pantalla'};
const MENU = {page: 'menu', label: 'Menú', hint: 'ficheros', does: 'los ficheros y la impresora'};
const ZOOM = {page: 'zoom', label: 'Lupa', hint: 'Alt+Z', does: 'Alt+Z: la pantalla 2 o 3 veces mayor alrededor del cursor'};
const key = (token, label, hint = '', repeat = false) => ({token, label, hint, repeat});
const move = (token, label, hint = '') => key(token, label, hint, true);

export const KEYPADS = {
  paint: [
    [HELP, HIDE, MENU, key('Esc', 'Esc')],
    [move('Home', '↖', 'Inicio'), move('Up', '↑'), move('PgUp', '↗', 'Re Pág'), key('F1', 'Color', 'F1')],
    [move('Left', '←'), key('Enter', 'Intro', 'punto'), move('Right', '→'), key('F2', 'Trama', 'F2')],
    [move('End', '↙', 'Fin'), move('Down', '↓'), move('PgDn', '↘', 'Av Pág'), key('F3', 'Grosor', 'F3')],
    [key('Ins', 'Bajar pluma', 'Insert'), key('Del', 'Levantar pluma', 'Supr'), key('F5', 'Dibujar', 'F5'),
      key('F4', 'Objeto', 'F4')],
    [key('F6', 'Guardar', 'F6'), key('Ctrl+Z', 'Deshacer', 'Ctrl+Z'), key('Ctrl+Y', 'Rehacer', 'Ctrl+Y'), ZOOM],
  ],
  tunedit: [
    [HELP, HIDE, MENU, key('Esc', 'Salir', 'Esc')],
    [key('Home', '⇤ Primera', 'Inicio'), move('Left', '← Anterior'), move('Right', 'Siguiente →'),
      key('End', 'Última ⇥', 'Fin')],
    [move('Up', '↑ +20'), key('F1', '+1', 'F1'), key('F2', '−1', 'F2'), move('Down', '↓ −20')],
    [key('F', 'Frecuencia', 'F'), key('D', 'Duración', 'D'), key('A', 'Copiar anterior', 'A'),
      key('S', 'Tocar nota', 'S')],
    [key('C', 'Tocar todo', 'C'), key('Q', 'Grabar', 'Q'), key('I', 'Imprimir', 'I'), key('o', 'Nueva', 'o')],
    [key('Ins', 'Insertar', 'Insert'), key('Backspace', 'Borrar', '⌫'), key('Ctrl+Z', 'Deshacer', 'Ctrl+Z'),
      key('Ctrl+Y', 'Rehacer', 'Ctrl+Y')],
    [ZOOM],
  ],
  // tuneplay has no keys: the page's own row alone.
  tuneplay: [[HELP, HIDE, MENU]],
};

// The keys of a program that has them (its keypads, in turn, each key once).
export function keysOf(names) {
  const seen = new Map();
  for (const row of names.flatMap((name) => KEYPADS[name] || []))
    for (const k of row) if (!seen.has(k.page || k.token)) seen.set(k.page || k.token, k);
  return [...seen.values()];
}
