"""The programs' words for a screen reader: the page's polite live region
says what the screen shows only in pixels, and changes as it changes:
tunedit's current note and message line, paint's status line and chosen
colour, pattern, thickness and tool. Each line is held against the text read
off the page's screen with the programs' own font, and the screen against
the native run of the same keys."""
import re
import unittest

import screen_text
import web_case

SAID = """(() => { const r = document.getElementById('said');
  return {polite: r.getAttribute('aria-live'),
          lines: Object.fromEntries(Array.from(r.children, p => [p.dataset.part, p.textContent]))}; })()"""

# Keys typed in turn; after each, the words against the screen.
TUNEDIT_STEPS = [[], ["Right*3"], ["Up*2"], ["d"], ["F1"], ["Down"], ["End"], ["Home"], ["f"], ["Up*5"]]

PAINT_SEED = 4
# (keys, the choice in words once they are typed): the colour buttons are
# numbered 1..16 from black, white (16) first chosen; each panel wraps.
PAINT_STEPS = [
    (["Enter"], "Color: blanco, trama 1, grosor fino, objeto: lápiz"),
    (["F1", "Down*3"], "Color: verde, trama 1, grosor fino, objeto: lápiz"),  # as it changes, before Esc
    (["Esc", "F2", "Right*2", "Esc"], "Color: verde, trama 3, grosor fino, objeto: lápiz"),
    (["F3", "Right", "Esc"], "Color: verde, trama 3, grosor grueso, objeto: lápiz"),
    (["F4", "Right*2"], "Color: verde, trama 3, grosor grueso, objeto: círculo"),
    (["Left*3"], "Color: verde, trama 3, grosor grueso, objeto: salir al SO"),
    (["Left*6", "Esc", "F5"], "Color: verde, trama 3, grosor grueso, objeto: línea"),
    (["Esc", "F1", "Up*6", "Esc"], "Color: rojo claro, trama 3, grosor grueso, objeto: línea"),
]


class ScreenWords(unittest.TestCase):
    def setUp(self):
        self.web = web_case.WebPage()

    def tearDown(self):
        self.web.close()

    def said(self):
        got = self.web.page.evaluate(SAID)
        self.assertEqual(got["polite"], "polite")
        return got["lines"]

    def same_as_native(self, program, typed, **run):
        want = web_case.native_screen(program, typed, **run)
        got = self.web.screen()
        self.assertTrue(got == want, web_case.describe_screen_difference(got, want))
        return got

    def test_tunedit_says_its_note_and_message_as_the_screen_shows_them(self):
        self.assertEqual(self.web.open(web_case.query("tunedit", args="DEMO")), "running")
        typed = []
        for step in TUNEDIT_STEPS:
            with self.subTest(typed=" ".join(typed + step)):
                self.web.type(step)
                typed += step
                self.web.settle()
                screen = self.same_as_native("tunedit", typed, args=["DEMO"], files={web_case.DEMO: web_case.demo_bytes()})
                shown = [screen_text.read(screen, x, 2, 14, cells) for x, cells in ((95, 6), (251, 6), (401, 8))]
                said = self.said()
                self.assertEqual(re.findall(r"-?\d+", said["note"]), shown, said)
                self.assertTrue(said["note"].startswith("Nota: ") and "Frecuencia: " in said["note"]
                                and "Duración: " in said["note"], said)
                self.assertEqual(said["status"], screen_text.read(screen, 50, 465, 3, 73))

    def test_paint_says_its_status_line_and_choices_as_they_change(self):
        self.assertEqual(self.web.open(web_case.query("paint", seed=PAINT_SEED)), "running")
        typed = []
        for step, choice in PAINT_STEPS:
            with self.subTest(typed=" ".join(typed + step)):
                self.web.type(step)
                typed += step
                self.web.settle()
                screen = self.same_as_native("paint", typed, seed=PAINT_SEED)
                said = self.said()
                self.assertEqual(said["choice"], choice)
                self.assertEqual(said["status"], screen_text.read(screen, 5, 464, 0, 79))
                self.assertTrue(said["status"], "the status line says nothing")


if __name__ == "__main__":
    web_case.main()
