"""The program's screen stays readable on phones and tablets: with the
on-screen keys hidden the canvas is the largest that fits, no control a
finger uses is under 44 CSS px, notices keep off the canvas and go, the
landing's pictures are at whole device-pixel scales, no key's label touches
its edge, the magnifier shows the part round the cursor larger, a phone
held upright hints once that sideways is larger, and full screen on a phone
asks for landscape."""
import json
import struct
import unittest

import web_case

# What a finger can work: buttons, links, the upload's and the settings' labels.
CONTROLS = "button, a, label.upload, label.setting"
MIN_PX = 44

CANVAS = """(() => { const c = document.getElementById('screen'); const r = c.getBoundingClientRect();
  const corners = [[r.left + 1, r.top + 1], [r.right - 1, r.top + 1], [r.left + 1, r.bottom - 1],
                   [r.right - 1, r.bottom - 1]].every(([x, y]) => document.elementFromPoint(x, y) === c);
  const s = document.scrollingElement;
  return {box: [r.left, r.top, r.right, r.bottom], corners, width: innerWidth, height: innerHeight,
          scrolls: s.scrollWidth > innerWidth || s.scrollHeight > innerHeight}; })()"""

# Each label's text and the key it sits on, for every key that shows.
LABELS = """Array.from(document.querySelectorAll('#keys button')).filter(b => b.getClientRects().length).map(b => {
  const k = b.getBoundingClientRect();
  return Array.from(b.children).filter(t => t.textContent).map(t => {
    const range = document.createRange(); range.selectNodeContents(t); const r = range.getBoundingClientRect();
    return {key: b.dataset.key || b.dataset.page, text: t.textContent, clipped: t.scrollWidth > t.clientWidth,
            inset: Math.min(r.left - k.left, k.right - r.right, r.top - k.top, k.bottom - r.bottom)};
  });
}).flat()"""

# The calls the page makes to lock the screen's orientation.
LOCKS = """(() => { window.__ktLocks = [];
  if (screen.orientation) screen.orientation.lock = (o) => { window.__ktLocks.push(o); return Promise.resolve(); };
})();"""


def melody(notes):
    return b"".join(struct.pack("<hhhh", f, ms, 440, 440) for f, ms in notes)


class ReadablePage(unittest.TestCase):
    def setUp(self):
        self.web = web_case.WebPage()

    def tearDown(self):
        self.web.close()

    def open(self, app, profile, **query):
        self.web.emulate(profile, query.pop("pixel_ratio", 1))
        args = {"tunedit": "DEMO"}.get(app)
        self.assertEqual(self.web.open(web_case.query(app, args=args, seed=query.pop("seed", 1))), "running")

    def assert_fingers_fit(self, where):
        for name, (l, t, r, b) in self.web.boxes(CONTROLS):
            self.assertGreaterEqual(min(r - l, b - t), MIN_PX - 0.5, "%s: %s is %.1f x %.1f" % (where, name, r - l, b - t))

    def test_with_the_keys_hidden_the_canvas_is_the_largest_that_fits(self):
        for app in ("paint", "tunedit"):
            for profile in web_case.TOUCH_PROFILES:
                with self.subTest(app=app, profile=profile):
                    self.open(app, profile)
                    shown = self.web.page.evaluate(CANVAS)
                    self.web.touch("[data-page=hide]")
                    self.web.page.pump(0.2)
                    got = self.web.page.evaluate(CANVAS)
                    w, h = got["width"], got["height"]
                    fits = min(w / 640, h / 480)
                    scale = int(fits) if fits >= 1 else fits
                    l, t, r, b = got["box"]
                    self.assertAlmostEqual(r - l, 640 * scale, delta=1, msg="%s x %s: canvas %s" % (w, h, got["box"]))
                    self.assertGreaterEqual(r - l, shown["box"][2] - shown["box"][0] - 0.5)
                    self.assertTrue(got["corners"], "something covers the canvas")
                    self.assertFalse(got["scrolls"], "the page scrolls")
                    self.assert_fingers_fit("keys hidden")

    def test_every_control_is_big_enough_for_a_finger(self):
        for profile in web_case.TOUCH_PROFILES:
            with self.subTest(profile=profile, page="landing"):
                self.web.emulate(profile)
                self.assertEqual(self.web.open(web_case.query(), until=["landing"]), "landing")
                self.assert_fingers_fit("the landing")
                self.web.touch("#landing .help-button")
                self.assert_fingers_fit("the landing's help")
            with self.subTest(profile=profile, page="tunedit"):
                self.open("tunedit", profile)
                self.web.touch("[data-page=help]")
                self.assert_fingers_fit("the help")
                self.web.touch("#help-close")
                self.web.touch("[data-page=menu]")
                self.assert_fingers_fit("the menu")
                self.web.touch("#menu-close")
                self.web.tap_keys(["Esc"])
                self.assertEqual(self.web.wait_state(["ended"]), "ended")
                self.assertGreater(len(self.web.boxes("#ended button, #ended a")), 1)
                self.assert_fingers_fit("the end")

    def test_notices_keep_off_the_canvas_and_go(self):
        cases = [(p, False) for p in web_case.PROFILES] + [("landscape", True), ("portrait", True)]
        for n, (profile, keys_hidden) in enumerate(cases):
            with self.subTest(profile=profile, keys_hidden=keys_hidden):
                name = "KTSONG%d.SND" % n
                self.open("tunedit", profile)
                if keys_hidden:
                    self.web.touch("[data-page=hide]")
                self.web.upload({name: melody([(440, 100)])})
                self.web.page.wait_for("ktsuite.message === '%s guardado.' && "
                                       "!document.getElementById('notice').hidden" % name, what="the upload's notice")
                canvas = self.web.page.evaluate(CANVAS)
                self.assertTrue(canvas["corners"], "something covers the canvas")
                (name, box), = self.web.boxes("#notice")
                self.assertFalse(web_case.overlaps(box, canvas["box"]), "the notice %s lies over the canvas %s" % (box, canvas["box"]))
                self.assertTrue(all(0 <= v for v in box) and box[2] <= canvas["width"] + 0.5)
                self.web.type(["Right"])
                self.assertTrue(self.web.page.evaluate("document.getElementById('notice').hidden"),
                                "the next key leaves the notice")
        # By itself after a few seconds, or closed.
        self.web.upload({"KTSONGA.SND": melody([(880, 100)])})
        self.web.page.wait_for("!document.getElementById('notice').hidden", what="the notice")
        self.web.page.wait_for("document.getElementById('notice').hidden", timeout=10, what="the notice to go")
        self.web.upload({"KTSONGB.SND": melody([(660, 100)])})
        self.web.page.wait_for("!document.getElementById('notice').hidden", what="the notice")
        self.web.click("#notice-close")
        self.assertTrue(self.web.page.evaluate("document.getElementById('notice').hidden"))

    def test_the_landing_pictures_are_at_whole_scales_or_smooth(self):
        for profile in web_case.PROFILES:
            for ratio in (1, 2, 3):
                with self.subTest(profile=profile, pixel_ratio=ratio):
                    self.web.emulate(profile, ratio)
                    self.assertEqual(self.web.open(web_case.query(), until=["landing"]), "landing")
                    pictures = self.web.page.evaluate("""Array.from(document.querySelectorAll('.card img'), i => {
                        const r = i.getBoundingClientRect(), c = i.closest('.card').getBoundingClientRect();
                        return {width: r.width, height: r.height, inside: r.right <= c.right + 0.5,
                                rendering: getComputedStyle(i).imageRendering}; })""")
                    self.assertEqual(len(pictures), 3)
                    for p in pictures:
                        times = p["width"] * ratio / 640
                        self.assertAlmostEqual(p["height"] * ratio / 480, times, places=2)
                        self.assertTrue(p["inside"], p)
                        if times > 0.999:
                            self.assertAlmostEqual(times, round(times), places=3, msg=p)
                            self.assertEqual(p["rendering"], "pixelated")
                        else:
                            self.assertEqual(p["rendering"], "auto", "a picture shrunk below 1x is not smoothed")

    def test_no_label_is_cut_or_touches_its_key(self):
        for app in ("paint", "tunedit"):
            for profile in web_case.TOUCH_PROFILES:
                with self.subTest(app=app, profile=profile):
                    self.open(app, profile)
                    labels = self.web.page.evaluate(LABELS)
                    self.assertGreater(len(labels), 20)
                    for label in labels:
                        self.assertFalse(label["clipped"], label)
                        self.assertGreaterEqual(label["inset"], 3, label)

    def cursor_in_frame(self, x, y):
        """Where the screen's pixel (x, y) shows, as a share of the canvas's frame (0..1 each way)."""
        return self.web.page.evaluate("""(() => {
            const c = document.getElementById('screen').getBoundingClientRect();
            const f = document.getElementById('frame').getBoundingClientRect();
            const px = c.left + (%d + 0.5) * c.width / 640, py = c.top + (%d + 0.5) * c.height / 480;
            return [(px - f.left) / f.width, (py - f.top) / f.height, c.width / (f.width - 8)]; })()""" % (x, y))

    def test_the_magnifier_follows_the_cursor(self):
        for profile in web_case.TOUCH_PROFILES:
            with self.subTest(profile=profile):
                self.magnify_and_move(profile)

    def magnify_and_move(self, profile):
        self.open("paint", profile)
        typed = ["Enter", "F5"]
        self.web.tap_keys(typed)
        x, y = 66 + 280, 1 + 196  # the cursor in drawing mode, on the screen
        for how, times, moves in (("key", 2, ["Right*20"]), ("Alt+Z", 3, ["PgUp*30"]), ("Alt+Z", 1, ["Left*5"]),
                                  ("key", 2, ["End*40"])):
            with self.subTest(how=how, times=times):
                if how == "key":
                    self.web.touch("[data-page=zoom]")
                else:
                    self.web.type(["Alt+Z"])
                self.web.tap_keys(moves)
                typed += moves
                for m in moves:
                    name, n = m.split("*")
                    dx, dy = {"Right": (1, 0), "Left": (-1, 0), "PgUp": (1, -1), "End": (-1, 1)}[name]
                    x, y = x + dx * int(n), y + dy * int(n)
                self.web.settle()
                fx, fy, got_times = self.cursor_in_frame(x, y)
                self.assertAlmostEqual(got_times, times, delta=0.05)
                self.assertTrue(0 < fx < 1 and 0 < fy < 1, "the cursor (%d, %d) is out of sight: %s" % (x, y, (fx, fy)))
                if times > 1:  # the cursor in the middle, away from the screen's edges
                    self.assertAlmostEqual(fx, 0.5, delta=0.05)
                    self.assertAlmostEqual(fy, 0.5, delta=0.05)
        want = web_case.native_screen("paint", typed, seed=1)
        got = self.web.screen()
        self.assertTrue(got == want, web_case.describe_screen_difference(got, want))

    def test_alt_z_is_the_pages_and_a_double_tap_does_not_magnify(self):
        self.open("keyprobe", "portrait")
        self.web.type(["Alt+Z", "Alt+Z", "Alt+Z"])  # 2, 3, 1 times
        self.web.touch("#screen")
        self.web.touch("#screen")
        self.web.page.pump(0.3)
        self.assertEqual(self.cursor_in_frame(320, 240)[2], 1.0)
        self.assertEqual(self.web.printed(), b"", "Alt+Z reached the program")

    def test_a_phone_held_upright_hints_once_that_sideways_is_larger(self):
        hint = "Con el teléfono de lado, la pantalla del programa se ve más grande."
        for profile, first, again in (("portrait", hint, ""), ("small", hint, ""), ("landscape", "", ""),
                                      ("tablet", "", ""), ("desktop", "", "")):
            with self.subTest(profile=profile):
                self.web.close()
                self.web = web_case.WebPage()
                for want in (first, again):
                    self.open("tunedit", profile)
                    self.assertEqual(self.web.page.evaluate("ktsuite.message"), want)

    def test_full_screen_on_a_phone_asks_for_landscape(self):
        for profile, want in (("portrait", ["landscape"]), ("desktop", [])):
            with self.subTest(profile=profile):
                self.web.page.add_script_on_new_document(LOCKS)
                self.open("paint", profile)
                if profile != "desktop":
                    self.web.touch("[data-page=menu]")
                    self.web.touch("#fullscreen")
                else:
                    self.web.mouse_click("#fullscreen")
                self.web.page.wait_for("!!document.fullscreenElement", what="full screen")
                self.web.page.pump(0.2)
                self.assertEqual(self.web.page.evaluate("window.__ktLocks"), want)
                self.web.page.evaluate("document.exitFullscreen()")
        manifest = json.loads(open(web_case.SITE_DIR + "/manifest.webmanifest").read())
        self.assertEqual(manifest["orientation"], "any")


if __name__ == "__main__":
    web_case.main()
