// The programs of the site, by name: the line on each one's card on the
// landing page and the arguments the card starts it with, and whether it is
// silent (the page opens no audio for it).
export const PROGRAMS = {
  paint: {
    card: 'Un editor de dibujo: colores, tramas, líneas, círculos, cajas y trazos a mano alzada, todo con el teclado.',
    silent: true,
  },
  tunedit: {
    card: 'El editor de melodías: 600 notas de frecuencia y duración, que se oyen, se graban y se imprimen.',
    args: 'DEMO',
  },
  tuneplay: {card: 'El reproductor: toca por el altavoz las melodías que se le nombran.', args: 'DEMO'},
};
