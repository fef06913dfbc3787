"""tunedit in the page on the demo melody: edits, a save and a print give the
native headless run's screen, saved file and printed bytes, and the saved
file is still there after a reload; the first note played as soon as the
program runs is heard whole."""
import struct
import unittest

import native
import sound_segments
import web_case

DEMO = web_case.DEMO
EDITS = ["Right*3", "Up*2", "F1", "d", "Up", "F2", "Right", "a", "f", "Down", "q", "i",
         "End", "Left*2", "F1"]

# S on the canvas as soon as the program asks for its first frame (its main
# has drawn the first screen, which that frame puts on the canvas), and when
# the first picture went on the canvas.
EARLY_S = """(() => {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...a) {
    if (window.__ktFirstPut === undefined) window.__ktFirstPut = performance.now();
    return put.apply(this, a);
  };
  const frame = window.requestAnimationFrame;
  window.requestAnimationFrame = function (f) {
    if (window.__ktEarlyS === undefined && typeof ktsuite === 'object' && ktsuite.state === 'running') {
      window.__ktEarlyS = performance.now();
      // Once the program has gone to sleep: no key may come from inside it.
      queueMicrotask(() => document.getElementById('screen').dispatchEvent(
        new KeyboardEvent('keydown', {key: 's', code: 'KeyS', bubbles: true, cancelable: true})));
    }
    return frame.call(window, f);
  };
})();"""



class TuneditPage(unittest.TestCase):
    def setUp(self):
        self.web = web_case.WebPage()

    def tearDown(self):
        self.web.close()

    def test_edits_save_and_print_equal_the_native_run_and_survive_a_reload(self):
        demo = web_case.demo_bytes()
        want = native.NativeRun(web_case.BUILD_DIR, "tunedit", EDITS, args=["DEMO"],
                                files={DEMO: demo})
        try:
            self.assertEqual(want.status, 3, want.stderr)
            want_px, _ = want.screen()
            want_saved = want.read(DEMO)
            want_printed = want.printed()
        finally:
            want.close()
        self.assertNotEqual(want_saved, demo, "the edits should change the saved melody")
        self.assertTrue(want_printed, "the native run printed nothing")

        url = web_case.query("tunedit", args="DEMO")
        self.assertEqual(self.web.open(url), "running")
        self.assertEqual(self.web.read_file(DEMO), demo, "the page's demo melody is not the demo")
        self.web.type(EDITS)
        self.web.settle()
        got = self.web.screen()
        self.assertTrue(got == want_px, web_case.describe_screen_difference(got, want_px))
        self.assertEqual(self.web.read_file(DEMO), want_saved)
        self.assertEqual(self.web.printed(), want_printed)

        self.web.type(["Esc"])
        self.assertEqual(self.web.wait_state(["ended"]), "ended")
        self.assertEqual(self.web.exit_status(), 0)

        # The reloaded page opens the saved melody, not the demo put back.
        self.assertEqual(self.web.open(url), "running")
        self.assertEqual(self.web.read_file(DEMO), want_saved)
        reopened = native.NativeRun(web_case.BUILD_DIR, "tunedit", [], args=["DEMO"],
                                    files={DEMO: want_saved})
        try:
            want_px, _ = reopened.screen()
        finally:
            reopened.close()
        self.web.settle()
        got = self.web.screen()
        self.assertTrue(got == want_px, web_case.describe_screen_difference(got, want_px))

    def test_a_note_played_before_the_first_frame_is_heard_whole(self):
        # The page opens its audio only after the first frame: an S typed
        # before it waits for the audio, and is heard from its start.
        first = struct.unpack("<hh", web_case.demo_bytes()[:4])
        self.web.page.add_script_on_new_document(EARLY_S)
        self.assertEqual(self.web.open(web_case.query("tunedit", args="DEMO", soundlog=True)), "running")
        self.web.page.wait_for("window.__ktEarlyS !== undefined && window.__ktFirstPut !== undefined",
                               what="the early S and the first frame")
        self.assertLess(self.web.page.evaluate("window.__ktEarlyS"), self.web.page.evaluate("window.__ktFirstPut"),
                        "the S came after the first frame")
        self.web.page.pump(first[1] / 1000 + 0.5)
        heard = self.web.page.evaluate_bytes("ktsuite.heard()")
        self.assertIsNotNone(heard, "ktsuite.heard() is null with soundlog=1")
        measured = sound_segments.measure(heard)
        want = sound_segments.expected([first])
        self.assertEqual(len(measured), 1, "one tone, not %s" % measured)
        kind, ms, hz = measured[0]
        self.assertEqual(kind, "tone")
        self.assertLessEqual(abs(ms - want[0][1]), 2.0, "a tone of %.2f ms, not %d" % (ms, want[0][1]))
        self.assertLess(abs(hz - want[0][2]), 0.05 * want[0][2])

if __name__ == "__main__":
    web_case.main()
