"""tunedit in the page on the demo melody: edits, a save and a print give the
native headless run's screen, saved file and printed bytes, and the saved
file is still there after a reload."""
import unittest

import native
import web_case

DEMO = "KTDEMO.SND"
EDITS = ["Right*3", "Up*2", "F1", "d", "Up", "F2", "Right", "a", "f", "Down", "q", "i",
         "End", "Left*2", "F1"]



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


if __name__ == "__main__":
    web_case.main()
