"""paint in the page: the same seed and keys as real key events give the
native headless run's screen, pixel for pixel, and the canvas shows it."""
import unittest

import native
import web_case

# Each case: a seed, the keys after which the screens are compared, and the
# tool in force then (Left that many times in the tool selector wraps round to
# tool 8, and closing the selector there ends paint).
CASES = [
    (7, ["x"], 1),
    (11, ["x", "F4", "Right", "Esc", "F5", "Enter", "Right*100", "Down*40", "Enter", "Esc"], 2),
    (3, ["F1", "Right*3", "Esc", "F2", "Right*2", "Esc", "F4", "Right*5", "Esc", "F5",
         "Enter", "Right*60", "Down*50", "Enter", "Esc", "F3", "Right", "Esc"], 6),
]


def exit_keys(tool):
    return ["F4", "Left*%d" % tool, "Esc"]


class PaintPage(unittest.TestCase):
    def setUp(self):
        self.web = web_case.WebPage()

    def tearDown(self):
        self.web.close()

    def test_screen_and_canvas_equal_the_native_run(self):
        for seed, tokens, tool in CASES:
            with self.subTest(seed=seed, keys=" ".join(tokens)):
                want = native.NativeRun(web_case.BUILD_DIR, "paint", tokens, seed=seed)
                try:
                    self.assertEqual(want.status, 3, want.stderr)  # the script ended after the snap
                    want_px, palette = want.screen()
                finally:
                    want.close()
                self.assertEqual(self.web.open(web_case.query("paint", seed=seed)), "running")
                self.web.type(tokens)
                self.web.settle()
                got = self.web.screen()
                self.assertTrue(got == want_px, web_case.describe_screen_difference(got, want_px))

                size, rgba = self.web.canvas_rgba()
                self.assertEqual(size, [640, 480])
                wrong = [i for i in range(640 * 480)
                         if tuple(rgba[4 * i:4 * i + 3]) != palette[want_px[i]] or rgba[4 * i + 3] != 255]
                self.assertEqual(len(wrong), 0, "%d canvas pixels are not the screen's colours; first at (%d, %d)"
                                 % (len(wrong), wrong[0] % 640, wrong[0] // 640) if wrong else "")

                self.web.type(exit_keys(tool))
                self.assertEqual(self.web.wait_state(["ended"]), "ended")
                self.assertEqual(self.web.exit_status(), 0)


if __name__ == "__main__":
    web_case.main()
