"""tuneplay's page shows what it plays: each melody's name and each note as
it sounds, in order; and where the browser keeps the sound shut until a
gesture, a "Toca para oír" cover holds the melody back until it is tapped,
and then the melody is heard from its first note."""
import struct
import unittest

import native
import sound_segments
import web_case

ONE = [(523, 400), (10, 300)]
TWO = [(784, 400)]
# KTNONE.SND is missing: the player says so and goes on.
ARGS = "ONE NONE TWO"
SHOWN = [
    ["KTONE.SND (1 de 2)", "Nota 1 de 2: 523 Hz, 400 ms"],
    ["KTONE.SND (1 de 2)", "Nota 2 de 2: silencio, 300 ms"],
    ["KTTWO.SND (2 de 2)", "Nota 1 de 1: 784 Hz, 400 ms"],
    ["KTTWO.SND (2 de 2)", "Fin"],
]

# Every change of what the page shows of the player, in order.
WATCH_PLAYING = """(() => {
  window.__ktShown = [];
  document.addEventListener('DOMContentLoaded', () => {
    const el = (id) => document.getElementById(id);
    const take = () => {
      const now = [el('playing-name').textContent, el('playing-note').textContent];
      const last = window.__ktShown[window.__ktShown.length - 1];
      if (!last || last[0] !== now[0] || last[1] !== now[1]) window.__ktShown.push(now);
    };
    new MutationObserver(take).observe(el('playing'), {subtree: true, childList: true, characterData: true});
  });
})();"""


def melody(notes):
    return b"".join(struct.pack("<hhhh", f, ms, 440, 440) for f, ms in notes)


class PlayerPage(unittest.TestCase):
    def setUp(self):
        self.web = None

    def tearDown(self):
        if self.web:
            self.web.close()

    def put_melodies(self):
        self.assertEqual(self.web.open(web_case.query("tunedit", args="DEMO")), "running")
        self.web.write_file("KTONE.SND", melody(ONE))
        self.web.write_file("KTTWO.SND", melody(TWO))

    def test_the_page_shows_each_melody_and_note_as_it_plays(self):
        self.web = web_case.WebPage()
        self.put_melodies()
        self.web.page.add_script_on_new_document(WATCH_PLAYING)
        self.assertEqual(self.web.open(web_case.query("tuneplay", args=ARGS.replace(" ", "%20")), until=["ended"]), "ended")
        self.web.page.pump(0.1)
        shown = [s for s in self.web.page.evaluate("window.__ktShown") if s[1] != "2 notas"]
        self.assertEqual(shown, SHOWN)
        self.assertFalse(self.web.page.evaluate("document.getElementById('playing').hidden"))
        self.assertTrue(self.web.page.evaluate("document.getElementById('cover').hidden"))

    def test_a_tap_on_the_cover_starts_the_melody_from_its_first_note(self):
        want = native.NativeRun(web_case.BUILD_DIR, "tuneplay", [], args=ARGS.split(),
                                files={"KTONE.SND": melody(ONE), "KTTWO.SND": melody(TWO)},
                                snap=False, sound_wav=True)
        try:
            want_sound = want.sound()
        finally:
            want.close()
        self.web = web_case.WebPage(autoplay=False)
        self.put_melodies()
        self.web.emulate("portrait")
        self.web.page.navigate(self.web.server.url(web_case.query("tuneplay", args=ARGS.replace(" ", "%20"), soundlog=True)))
        self.web.page.wait_for("!document.getElementById('cover').hidden", what="the cover")
        self.web.page.pump(0.5)
        self.assertEqual(self.web.state(), "loading", "the player started before the tap")
        self.assertEqual(self.web.page.evaluate("ktsuite.audio"), "suspended")
        self.assertEqual(len(self.web.page.evaluate_bytes("ktsuite.sound()")), 0, "sound before the tap")
        # The cover names what it will play.
        self.assertEqual(self.web.page.evaluate("document.getElementById('cover').innerText").split("\n"),
                         ["Toca para oír", "KTONE.SND, KTTWO.SND"])

        self.web.touch("#cover")
        self.assertEqual(self.web.wait_state(["ended"]), "ended")
        self.assertTrue(self.web.page.evaluate("document.getElementById('cover').hidden"))
        self.assertEqual(self.web.page.evaluate_bytes("ktsuite.sound()"), want_sound)
        self.web.page.pump(0.5)  # the last samples reach the output
        heard = sound_segments.measure(self.web.page.evaluate_bytes("ktsuite.heard()"))
        want_heard = sound_segments.expected(ONE + TWO)
        self.assertEqual([k for k, _, _ in heard], [k for k, _, _ in want_heard], heard)
        for (_, ms, _), (_, want_ms, _) in zip(heard, want_heard):
            self.assertLessEqual(abs(ms - want_ms), 2.0, "heard %s, not %s" % (heard, want_heard))


if __name__ == "__main__":
    web_case.main()
