"""The page on a phone: each on-screen key gives the program the bytes of
its physical key, paint draws and tunedit edits and saves by taps alone as
the native run of the same keys does, and the layout fits a phone held
either way, with the keys shown on touch screens only."""
import json
import unittest

import keys
import native
import web_case

PAINT_SEED = 11
# Enter ends the demonstration and does nothing in the menu; then a line, a
# box and a stroke of the pen, with every kind of key the pad has.
PAINT_TAPS = ["Enter", "F4", "Right", "Esc", "F5", "Enter", "Right*12", "PgDn*6", "Enter", "Esc",
              "F1", "Down*3", "Esc", "F4", "Right*4", "Esc", "F5", "Home*4", "Enter", "Left*9", "End*5",
              "Enter", "Esc", "F2", "Up", "Esc", "F3", "Left", "Esc", "F4", "Left*5", "Esc", "F5", "Ins",
              "PgUp*7", "Del", "Up*3", "Esc"]
DEMO = web_case.DEMO
TUNEDIT_TAPS = ["Right*3", "Up*2", "F1", "D", "Up", "F2", "Right", "A", "F", "Down", "Q", "I", "End",
                "Left*2", "F1", "Home", "S"]

# The bytes of each key, one a line, as the key probe prints them.
PRINTED = "(() => { const p = ktsuite.printed(); return p ? p.length : 0; })()"



class TouchPage(unittest.TestCase):
    def setUp(self):
        self.web = web_case.WebPage()

    def tearDown(self):
        self.web.close()

    def wait_printed(self, length, what):
        self.web.page.wait_for("%s >= %d" % (PRINTED, length), timeout=10, what=what)

    def test_each_key_gives_the_bytes_of_its_physical_key(self):
        self.web.emulate("portrait")
        self.assertEqual(self.web.open(web_case.query("keyprobe")), "running")
        tokens = self.web.page.evaluate("Array.from(document.querySelectorAll('[data-key]'), b => b.dataset.key)")
        # The keys of both editors, Escape last: it ends the probe.
        for token in ("Up", "PgDn", "Enter", "F6", "Ctrl+Z", "Ctrl+Y", "Ins", "F", "o", "S"):
            self.assertIn(token, tokens)
        tokens.remove("Esc")
        for token in tokens + ["Esc"]:
            with self.subTest(key=token):
                before = len(self.web.printed())
                self.web.touch("[data-key=%s]" % json.dumps(token))
                self.web.page.wait_for("%s > %d" % (PRINTED, before), timeout=10, what="the bytes of " + token)
                self.web.settle()
                tapped = self.web.printed()[before:]
                if token == "Esc":
                    self.assertEqual(tapped, b"27\n")
                    break
                self.web.page.send_key(keys.parse_token(token))
                self.wait_printed(before + 2 * len(tapped), "the bytes of the physical " + token)
                self.web.settle()
                self.assertEqual(self.web.printed()[before + len(tapped):], tapped,
                                 "the tapped %s is not the physical key" % token)
                self.web.touch("#screen")  # the physical key hid the keys
        self.assertEqual(self.web.wait_state(["ended"]), "ended")

    def test_a_held_arrow_repeats_and_a_tap_does_not(self):
        self.web.emulate("portrait")
        self.assertEqual(self.web.open(web_case.query("keyprobe")), "running")
        # 400 ms, then 20 a second until the repeat speeds up at 500 ms.
        for token, hold, fewest, most in (("Right", 0, 1, 1), ("Right", 0.43, 2, 3), ("F1", 1.0, 1, 1)):
            with self.subTest(key=token, hold=hold):
                before = len(self.web.printed())
                self.web.touch("[data-key=%s]" % json.dumps(token), hold=hold)
                self.web.page.pump(0.2)
                self.web.settle()
                presses = self.web.printed()[before:].split(b"\n").count(b"0")  # each press begins with a 0
                self.assertGreaterEqual(presses, fewest)
                self.assertLessEqual(presses, most)

    def test_paint_draws_by_taps_as_the_native_run(self):
        want = native.NativeRun(web_case.BUILD_DIR, "paint", PAINT_TAPS, seed=PAINT_SEED)
        try:
            self.assertEqual(want.status, 3, want.stderr)
            want_px, _ = want.screen()
        finally:
            want.close()
        for profile in ("portrait", "landscape"):
            with self.subTest(profile=profile):
                self.web.emulate(profile)
                self.assertEqual(self.web.open(web_case.query("paint", seed=PAINT_SEED)), "running")
                self.web.tap_keys(PAINT_TAPS)
                self.web.settle()
                got = self.web.screen()
                self.assertTrue(got == want_px, web_case.describe_screen_difference(got, want_px))

    def test_tunedit_edits_and_saves_by_taps_as_the_native_run(self):
        demo = web_case.demo_bytes()
        want = native.NativeRun(web_case.BUILD_DIR, "tunedit", TUNEDIT_TAPS, args=["DEMO"], files={DEMO: demo})
        try:
            self.assertEqual(want.status, 3, want.stderr)
            want_px, _ = want.screen()
            want_saved, want_printed = want.read(DEMO), want.printed()
        finally:
            want.close()
        self.assertNotEqual(want_saved, demo, "the taps should change the saved melody")
        self.web.emulate("portrait")
        self.assertEqual(self.web.open(web_case.query("tunedit", args="DEMO")), "running")
        self.web.tap_keys(TUNEDIT_TAPS)
        self.web.settle()
        got = self.web.screen()
        self.assertTrue(got == want_px, web_case.describe_screen_difference(got, want_px))
        self.assertEqual(self.web.read_file(DEMO), want_saved)
        self.assertEqual(self.web.printed(), want_printed)
        self.web.tap_keys(["Esc"])
        self.assertEqual(self.web.wait_state(["ended"]), "ended")

    def layout(self):
        return self.web.page.evaluate("""(() => {
            const box = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
            const keys = Array.from(document.querySelectorAll('[data-key], [data-page]'))
                .filter(b => b.getClientRects().length).map(b => [b.dataset.key || b.dataset.page, box(b)]);
            const c = document.getElementById('screen');
            const [l, t, r, b] = box(c);
            // Each corner of the canvas is the canvas, not something over it.
            const corners = [[l + 1, t + 1], [r - 1, t + 1], [l + 1, b - 1], [r - 1, b - 1]]
                .every(([x, y]) => document.elementFromPoint(x, y) === c);
            const s = document.scrollingElement;
            return {keys, canvas: [l, t, r, b], corners, width: innerWidth, height: innerHeight,
                    scroll: [s.scrollWidth, s.scrollHeight], on: document.body.classList.contains('keys-on')};
        })()""")

    def test_the_layout_fits_a_phone_either_way_and_the_desktop_has_no_keys(self):
        for app, args in (("paint", None), ("tunedit", "DEMO")):
            for profile in ("portrait", "landscape", "desktop"):
                with self.subTest(app=app, profile=profile):
                    self.web.emulate(profile)
                    self.assertEqual(self.web.open(web_case.query(app, args=args, seed=1)), "running")
                    self.web.page.pump(0.3)  # paint's demonstration never settles
                    got = self.layout()
                    w, h = got["width"], got["height"]
                    self.assertLessEqual(got["scroll"][0], w, "the page scrolls sideways")
                    self.assertLessEqual(got["scroll"][1], h, "the page scrolls down")
                    l, t, r, b = got["canvas"]
                    self.assertTrue(l >= 0 and t >= 0 and r <= w + 0.5 and b <= h + 0.5, "the canvas is cut: %s" % got)
                    self.assertTrue(got["corners"], "something covers the canvas")
                    self.assertAlmostEqual((r - l) / (b - t), 4 / 3, places=2)
                    if profile == "desktop":
                        self.assertFalse(got["on"])
                        self.assertEqual(got["keys"], [], "keys show on the desktop")
                        self.assertEqual((r - l) % 640, 0, "the desktop's canvas is not a whole scale")
                        continue
                    self.assertTrue(got["on"])
                    if profile == "portrait":
                        self.assertAlmostEqual(r - l, w, delta=0.5, msg="the canvas does not fill the width")
                    else:
                        self.assertAlmostEqual(b - t, h, delta=0.5, msg="the canvas is not whole in height")
                    self.assertGreater(len(got["keys"]), 10)
                    for name, (kl, kt, kr, kb) in got["keys"]:
                        self.assertGreaterEqual(min(kr - kl, kb - kt), 44, "%s is %.0f x %.0f" % (name, kr - kl, kb - kt))
                        self.assertTrue(kl >= 0 and kt >= 0 and kr <= w + 0.5 and kb <= h + 0.5, name + " is cut")
                        self.assertFalse(kl < r and kr > l and kt < b and kb > t, name + " lies over the canvas")

    def test_the_help_opens_over_the_keys(self):
        self.web.emulate("portrait")
        self.assertEqual(self.web.open(web_case.query("tunedit", args="DEMO")), "running")
        self.web.touch("[data-page=help]")
        got = self.web.page.evaluate("""(() => {
            const box = (id) => { const r = document.getElementById(id).getBoundingClientRect();
                                  return [r.left, r.top, r.right, r.bottom].map(Math.round); };
            const c = document.getElementById('screen').getBoundingClientRect();
            return {help: box('help'), pad: box('pad'), hidden: document.getElementById('help').hidden,
                    canvas: document.elementFromPoint(c.left + c.width / 2, c.top + c.height / 2).id,
                    title: document.getElementById('help-title').textContent};
        })()""")
        self.assertFalse(got["hidden"])
        self.assertEqual(got["help"], got["pad"], "the help is not over the keys")
        self.assertEqual(got["canvas"], "screen", "the help covers the canvas")
        self.assertEqual(got["title"], "Ayuda: tunedit")
        self.web.touch("#help-close")
        self.assertTrue(self.web.page.evaluate("document.getElementById('help').hidden"))

    def test_a_physical_key_hides_the_keys_until_the_next_touch(self):
        self.web.emulate("portrait")
        self.assertEqual(self.web.open(web_case.query("keyprobe")), "running")
        shown = "document.body.classList.contains('keys-on')"
        self.assertTrue(self.web.page.evaluate(shown))
        self.web.type(["q"])
        self.assertFalse(self.web.page.evaluate(shown))
        self.web.touch("#screen")
        self.assertTrue(self.web.page.evaluate(shown))
        # By hand: hidden with the keys' own button, shown with the panel's.
        self.web.touch("[data-page=hide]")
        self.assertFalse(self.web.page.evaluate(shown))
        self.web.touch("#keys-toggle")
        self.assertTrue(self.web.page.evaluate(shown))
        self.assertEqual(self.web.printed(), b"113\n", "the page's buttons gave the program keys")


if __name__ == "__main__":
    web_case.main()
