"""The pointer in the page: real touch events (Input.dispatchTouchEvent) on the
canvas of a phone held either way give paint and tunedit what the native run
of the same ptr: tokens gives, pixel for pixel and byte for byte;
ktsuite.keys takes the tokens as the page's own events; a finger on the
canvas neither scrolls nor zooms the page nor opens a menu; a second finger is
the secondary button; keysWaiting counts pointer events, and a program that
reads keys alone passes over them."""
import json
import re
import unittest

import native
import web_case

POINTER = re.compile(r"^(ptr2?):(down|move|up):(\d+),(\d+)$")

# A line by a drag and one by two taps, a rectangle dragged below the canvas
# (over the keys: taken at the screen's edge), a colour chosen on its button
# and the pen's stroke on the picture, which closes the panel.
PAINT = ["Enter", "F4", "Right", "Esc", "F5",
         "ptr:down:200,100", "ptr:move:260,150", "ptr:move:330,200", "ptr:up:330,200",
         "ptr:down:90,380", "ptr:up:90,380", "ptr:down:500,60", "ptr:up:500,60",
         "Esc", "F4", "Right", "Right", "Right", "Esc", "F5",
         "ptr:down:420,300", "ptr:move:600,479", "ptr:up:600,479", "Esc",
         "F4", "Left", "Left", "Left", "Left", "Esc",
         "ptr:down:15,70", "ptr:up:15,70",
         "ptr:down:150,250", "ptr:move:190,230", "ptr:move:230,290", "ptr:up:230,290"]
DEMO = web_case.DEMO
TUNEDIT = ["D", "ptr:down:45,430", "ptr:move:300,431", "ptr:move:600,428", "ptr:up:600,428", "F",
           "ptr:down:100,300", "ptr:move:100,250", "ptr:move:180,120", "ptr:move:260,400", "ptr:up:262,400",
           "ptr:down:160,4", "ptr:up:160,4", "Q"]


class PointerPage(unittest.TestCase):
    def setUp(self):
        self.web = web_case.WebPage()
        self.fingers = {}  # the touch points down, by id

    def tearDown(self):
        self.web.close()

    def css(self, x, y):
        """The middle of screen pixel (x, y) on the page."""
        r = self.web.page.evaluate("(() => { const r = document.getElementById('screen').getBoundingClientRect();"
                                   " return [r.left, r.top, r.width, r.height]; })()")
        return {"x": r[0] + (x + 0.5) * r[2] / 640, "y": r[1] + (y + 0.5) * r[3] / 480}

    def finger(self, token):
        """A ptr: token as a finger on the canvas: ptr2: a second finger."""
        kind, action, x, y = POINTER.match(token).groups()
        fid = 1 if kind == "ptr2" else 0
        kinds = {"down": "touchStart", "move": "touchMove", "up": "touchEnd"}
        point = dict(self.css(int(x), int(y)), id=fid)
        if action == "up":
            # DevTools lifts the points a touchEnd names.
            self.fingers.pop(fid, None)
            points = [point]
        else:
            self.fingers[fid] = point
            points = list(self.fingers.values())
        self.web.page.call("Input.dispatchTouchEvent", type=kinds[action], touchPoints=points)

    def by_touch(self, tokens):
        for t in tokens:
            if POINTER.match(t):
                self.finger(t)
            else:
                self.web.tap_keys([t])

    def native_run(self, program, tokens, **run):
        r = native.NativeRun(web_case.BUILD_DIR, program, tokens, **run)
        self.addCleanup(r.close)
        self.assertEqual(r.status, 3, r.stderr)
        return r

    def expect_native(self, profile, query, give, want):
        """The page on the profile (None: the desktop's), given its input by
        give(), shows the screen want once settled."""
        if profile:
            self.web.emulate(profile)
        self.assertEqual(self.web.open(query), "running")
        give()
        self.web.settle()
        got = self.web.screen()
        self.assertTrue(got == want, web_case.describe_screen_difference(got, want))

    def test_paint_by_finger_is_the_native_run(self):
        want = self.native_run("paint", PAINT, seed=5).screen()[0]
        for profile in ("portrait", "landscape"):
            with self.subTest(profile=profile):
                self.expect_native(profile, web_case.query("paint", seed=5), lambda: self.by_touch(PAINT), want)

    def test_tunedit_by_finger_saves_the_native_melody(self):
        demo = web_case.demo_bytes()
        run = self.native_run("tunedit", TUNEDIT, args=["DEMO"], files={DEMO: demo})
        want_saved = run.read(DEMO)
        self.assertNotEqual(want_saved, demo)
        self.expect_native("portrait", web_case.query("tunedit", args="DEMO"), lambda: self.by_touch(TUNEDIT),
                           run.screen()[0])
        self.assertEqual(self.web.read_file(DEMO), want_saved)

    def test_tunedits_keys_of_undo_insert_and_delete_by_taps(self):
        taps = ["Right", "Ins", "Right", "Right", "Backspace", "Up", "Ctrl+Z", "Ctrl+Z", "Ctrl+Y", "Q"]
        demo = web_case.demo_bytes()
        run = self.native_run("tunedit", taps, args=["DEMO"], files={DEMO: demo})
        self.assertNotEqual(run.read(DEMO), demo)
        self.expect_native("portrait", web_case.query("tunedit", args="DEMO"), lambda: self.web.tap_keys(taps),
                           run.screen()[0])
        self.assertEqual(self.web.read_file(DEMO), run.read(DEMO))

    def test_ktsuite_keys_gives_the_native_run(self):
        script = ["x"] + PAINT[1:] + ["ptr2:down:5,5", "ptr2:up:5,5", "Right*3"]
        want = self.native_run("paint", script, seed=5).screen()[0]
        self.expect_native(None, web_case.query("paint", seed=5),
                           lambda: self.web.page.evaluate("ktsuite.keys(%s)" % json.dumps(" ".join(script))), want)

    def test_a_second_finger_is_escape(self):
        tokens = ["Enter", "F4", "Right", "Esc", "F5", "ptr:down:200,200", "ptr2:down:400,300", "ptr2:up:400,300",
                  "ptr:move:250,250", "ptr:up:250,250", "F1"]
        want = self.native_run("paint", tokens, seed=2).screen()[0]
        self.expect_native("landscape", web_case.query("paint", seed=2), lambda: self.by_touch(tokens), want)

    def test_the_canvas_keeps_the_finger(self):
        self.web.emulate("portrait")
        self.assertEqual(self.web.open(web_case.query("tunedit", args="DEMO")), "running")
        self.web.page.evaluate("""(() => { window.menus = [];
            window.addEventListener('contextmenu', (e) => menus.push(e.defaultPrevented)); return 1; })()""")
        self.assertEqual(self.web.page.evaluate("getComputedStyle(document.getElementById('screen')).touchAction"),
                         "none")
        self.web.page.evaluate("document.getElementById('screen').blur()")
        # A drag down and across, a pinch, and a long press.
        for token in ("ptr:down:300,100", "ptr:move:300,300", "ptr:move:100,470", "ptr:up:100,470"):
            self.finger(token)
        self.finger("ptr:down:200,200")
        self.finger("ptr2:down:220,220")
        self.finger("ptr2:move:400,400")
        self.finger("ptr2:up:400,400")
        self.finger("ptr:up:200,200")
        self.finger("ptr:down:320,240")
        self.web.page.pump(1.2)
        self.finger("ptr:up:320,240")
        self.web.settle()
        got = self.web.page.evaluate("[scrollX, scrollY, visualViewport.scale, document.scrollingElement.scrollTop]")
        self.assertEqual(got, [0, 0, 1, 0], "the page moved or zoomed")
        self.assertEqual(self.web.page.evaluate("document.activeElement.id"), "screen",
                         "the keys after a touch on the canvas would not go to the program")
        self.web.page.evaluate("document.getElementById('screen').dispatchEvent("
                               "new MouseEvent('contextmenu', {bubbles: true, cancelable: true}))")
        self.assertTrue(self.web.page.evaluate("menus.length > 0 && menus.every((p) => p)"),
                        "a menu was let open over the canvas")

    def test_keys_waiting_counts_pointer_events_and_a_key_reader_passes_over_them(self):
        self.assertEqual(self.web.open(web_case.query("keyprobe")), "running")
        waiting = self.web.page.evaluate(
            "(() => { ktsuite.keys('ptr:down:5,5 ptr:move:6,6 a ptr:up:6,6'); return ktsuite.keysWaiting(); })()")
        self.assertEqual(waiting, 4)
        self.web.page.wait_for("ktsuite.printed().length >= 3", timeout=10, what="the probe's bytes")
        self.web.settle()
        self.assertEqual(self.web.printed(), b"97\n")
        self.assertEqual(self.web.page.evaluate("ktsuite.keysWaiting()"), 0)


if __name__ == "__main__":
    web_case.main()
