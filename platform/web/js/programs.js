// The programs of the site, by name: the line on each one's card on the
// landing page and the arguments the card starts it with, whether it is
// silent (the page opens no audio for it) or a player (the page shows what
// it plays), and the key codes it acts on (readKey's: the character, or the
// scan code of an extended key): a Ctrl or Alt combination that gives one of
// them stays with the program, the others go to the browser. Its on-screen
// keys are keypads.js's of the same name.
export const PROGRAMS = {
  paint: {
    card: 'Un editor de dibujo: colores, tramas, líneas, círculos, cajas y trazos a mano alzada, todo con el teclado.',
    silent: true,
    // Enter, Esc, F1 to F6, the cursor keys, Ins, Del; Ctrl+Y and Ctrl+Z (25, 26) redo and undo.
    commandCodes: [13, 25, 26, 27, 59, 60, 61, 62, 63, 64, 71, 72, 73, 75, 77, 79, 80, 81, 82, 83],
  },
  tunedit: {
    card: 'El editor de melodías: 600 notas de frecuencia y duración, que se oyen, se graban y se imprimen.',
    args: 'DEMO',
    // Esc, F1, F2, the cursor keys and their letters, and the command letters
    // in both cases (Ctrl+F4 is "a", Alt+F10 "q", Ctrl+Left "s", ...);
    // Backspace (8, Ctrl+H) deletes a note, Ctrl+Y and Ctrl+Z (25, 26; Alt+P,
    // Alt+[) redo and undo, Ins (82, "R") and "r" insert.
    commandCodes: [8, 25, 26, 27, 59, 60, 65, 67, 68, 70, 71, 72, 73, 75, 77, 79, 80, 81, 82, 83, 97, 99, 100, 102,
      105, 111, 113, 114, 115],
  },
  tuneplay: {card: 'El reproductor: toca por el altavoz las melodías que se le nombran.', args: 'DEMO', player: true,
    commandCodes: []},
};
