"""tuneplay in the page on a short melody: the sound handed to the audio
output is the native recording sample for sample, what the AudioContext
rendered keeps every tone and rest, and from its first sound the page takes
the melody's own time to end."""
import struct
import unittest

import native
import sound_segments
import web_case

# (frequency, duration ms); 10 Hz is a rest. Two tones touch (784, 1568).
NOTES = [(523, 300), (10, 200), (784, 250), (1568, 250), (10, 150), (392, 400), (10, 100),
         (659, 350)]
NAME = "SHORT"
LENGTH_TOLERANCE_MS = 2.0
WALL_TOLERANCE = 0.02

# Times (performance.now()) at which ktsuite.state first took each value.
STATE_MARKS = """(() => {
  const marks = window.__ktStateMarks = {};
  let last;
  const poll = () => {
    const s = typeof ktsuite === 'object' && ktsuite ? ktsuite.state : undefined;
    if (s !== last && s !== undefined && !(s in marks)) marks[s] = performance.now();
    last = s;
    if (s !== 'ended') setTimeout(poll, 1);
  };
  poll();
})();"""

# The page's AudioContext, kept where the test can ask it how its clock
# stands against performance.now().
AUDIO_CONTEXT = """(() => {
  const Base = window.AudioContext;
  if (Base) window.AudioContext = class extends Base {
    constructor(...a) { super(...a); window.__ktAudioContext = this; }
  };
})();"""


def melody_bytes():
    return b"".join(struct.pack("<hhhh", f, ms, 440, 440) for f, ms in NOTES)


class TuneplayPage(unittest.TestCase):
    def setUp(self):
        self.web = web_case.WebPage()

    def tearDown(self):
        self.web.close()

    def test_sound_heard_and_wall_time(self):
        melody = melody_bytes()
        want = native.NativeRun(web_case.BUILD_DIR, "tuneplay", [], args=[NAME],
                                files={"KT%s.SND" % NAME: melody}, snap=False, sound_wav=True)
        try:
            self.assertEqual(want.status, 0, want.stderr)
            want_sound = want.sound()
        finally:
            want.close()
        # The measuring itself, on the native recording: it must find the melody.
        self.assert_lengths(sound_segments.measure(want_sound), "the native recording")

        # The melody goes in through the upload's door, then the player opens it.
        self.assertEqual(self.web.open(web_case.query("tunedit", args="DEMO")), "running")
        self.web.write_file("KT%s.SND" % NAME, melody)
        self.web.page.add_script_on_new_document(STATE_MARKS)
        self.web.page.add_script_on_new_document(AUDIO_CONTEXT)
        self.assertEqual(self.web.open(web_case.query("tuneplay", args=NAME, soundlog=True),
                                       until=["ended"]), "ended")
        self.assertEqual(self.web.exit_status(), 0)
        marks = self.web.page.evaluate("window.__ktStateMarks")
        self.assertIn("running", marks)
        self.assertIn("ended", marks)

        got = self.web.page.evaluate_bytes("ktsuite.sound()")
        self.assertIsNotNone(got, "ktsuite.sound() is null with soundlog=1")
        self.assertEqual(len(got) // 2, len(want_sound) // 2, "samples handed over")
        i = web_case.first_difference(got, want_sound)
        self.assertIsNone(i, "sound() differs from the native recording from sample %s" %
                          (None if i is None else i // 2))

        # What came out lags what went in; let the tail reach the output.
        self.web.page.pump(0.5)
        heard = self.web.page.evaluate_bytes("ktsuite.heard()")
        self.assertIsNotNone(heard, "ktsuite.heard() is null with soundlog=1")
        self.assert_lengths(sound_segments.measure(heard), "heard()")

        # Start-up is navigation to the first sound heard; from there the
        # program must end when the melody has been played, and not later.
        clock = self.web.page.evaluate("(() => { const t = window.__ktAudioContext.getOutputTimestamp();"
                                       " return [t.contextTime, t.performanceTime]; })()")
        first = sound_segments.first_loud(heard)
        startup_ms = clock[1] + (first / sound_segments.RATE - clock[0]) * 1000
        melody_ms = sum(ms for _, ms in NOTES)
        wall_ms = marks["ended"]
        self.assertLessEqual(abs(wall_ms - startup_ms - melody_ms), WALL_TOLERANCE * melody_ms,
                             "the page ended %.1f ms after navigation: %.1f ms of start-up and %.1f"
                             " ms for a melody of %d ms" % (wall_ms, startup_ms, wall_ms - startup_ms,
                                                             melody_ms))

    def assert_lengths(self, measured, what):
        want = sound_segments.expected(NOTES)
        self.assertEqual([m[0] for m in measured], [w[0] for w in want],
                         "%s: tones and rests %s" % (what, [(k, round(ms, 2)) for k, ms, _ in measured]))
        for (kind, ms, hz), (_, want_ms, want_hz) in zip(measured, want):
            self.assertLessEqual(abs(ms - want_ms), LENGTH_TOLERANCE_MS,
                                 "%s: a %s of %.2f ms, not %d" % (what, kind, ms, want_ms))
            if kind == "tone":
                self.assertLess(abs(hz - want_hz), 0.05 * want_hz,
                                "%s: a tone of %.0f Hz, not %.0f" % (what, hz, want_hz))


if __name__ == "__main__":
    web_case.main()
