"""The keyboard as on the web: Tab moves the focus off the canvas and back,
the Ctrl and Alt combinations no program uses are the browser's while those
the program uses stay with it, a key typed after a click beside the canvas
reaches the program, and leaving a page with unsaved edits asks first."""
import json
import unittest

import keys
import web_case

# Whether the page kept each keydown from the browser, looked at once every
# handler has run.
WATCH_DEFAULTS = """(() => {
  window.__ktKept = [];
  window.addEventListener('keydown', e => {
    setTimeout(() => window.__ktKept.push([e.ctrlKey, e.altKey, e.key, e.defaultPrevented]), 0);
  }, true);
})();"""

# (program, arguments, combination, whether the page keeps it from the browser)
COMBINATIONS = [
    ("tunedit", "DEMO", "Ctrl+R", False),  # reload
    ("tunedit", "DEMO", "Ctrl+L", False),  # the address bar
    ("tunedit", "DEMO", "Ctrl+F", False),  # find
    ("tunedit", "DEMO", "Ctrl+W", False),  # close
    ("tunedit", "DEMO", "Ctrl+T", False),
    ("tunedit", "DEMO", "Alt+Left", False),  # back
    ("tunedit", "DEMO", "Ctrl+F4", True),  # copy the note before
    ("tunedit", "DEMO", "Alt+F2", True),  # print
    ("tunedit", "DEMO", "Ctrl+Left", True),  # play the note
    ("paint", None, "Ctrl+R", False),
    ("paint", None, "Ctrl+F4", False),
    ("paint", None, "Ctrl+Z", True),  # undo
    ("paint", None, "Ctrl+Y", True),  # redo
]


class KeyboardPage(unittest.TestCase):
    def setUp(self):
        self.web = web_case.WebPage()

    def tearDown(self):
        self.web.close()

    def focused(self):
        return self.web.page.evaluate("document.activeElement ? document.activeElement.id || "
                                      "document.activeElement.tagName : null")

    def test_tab_leaves_the_canvas_and_shift_tab_comes_back(self):
        self.assertEqual(self.web.open(web_case.query("keyprobe")), "running")
        self.assertEqual(self.focused(), "screen")
        ring = "getComputedStyle(document.getElementById('frame')).borderTopColor"
        self.assertEqual(self.web.page.evaluate(ring), "rgb(85, 255, 255)", "no focus ring round the canvas")
        self.web.type(["Tab"])
        self.assertNotIn(self.focused(), ("screen", "BODY"), "Tab left the focus on the canvas")
        self.assertEqual(self.web.page.evaluate(ring), "rgba(0, 0, 0, 0)", "the ring stays without the focus")
        self.web.type(["Shift+Tab"])
        self.assertEqual(self.focused(), "screen")
        self.web.type(["q"])
        self.web.page.wait_for("ktsuite.printed().length > 0", timeout=10, what="q's byte")
        self.web.settle()
        self.assertEqual(self.web.printed(), b"113\n", "Tab or Shift+Tab reached the program")

    def test_combinations_no_program_uses_go_to_the_browser(self):
        self.web.page.add_script_on_new_document(WATCH_DEFAULTS)
        opened = None
        for app, args, token, kept in COMBINATIONS:
            with self.subTest(app=app, key=token):
                if opened != app:
                    self.assertEqual(self.web.open(web_case.query(app, args=args, seed=1)), "running")
                    opened = app
                self.web.page.evaluate("window.__ktKept.length = 0")
                k = keys.parse_token(token)
                self.web.page.send_key(k)
                self.web.page.wait_for("window.__ktKept.some(k => k[2] === %s)" % json.dumps(k.key),
                                       what="the key's event seen after its handlers")
                seen = [p for c, a, key, p in self.web.page.evaluate("window.__ktKept") if key == k.key]
                self.assertEqual(seen, [kept], "%s: %s" % (token, "kept from" if not kept else "left to"))
                self.assertEqual(self.web.state(), "running")

    def test_a_key_after_a_click_beside_the_canvas_reaches_the_program(self):
        self.assertEqual(self.web.open(web_case.query("keyprobe")), "running")
        # A click on the panel where it holds nothing takes the focus off the canvas.
        x, y = self.web.page.evaluate("(() => { const r = document.getElementById('panel').getBoundingClientRect();"
                                      " return [r.left + r.width / 2, r.bottom - 8]; })()")
        for kind in ("mousePressed", "mouseReleased"):
            self.web.page.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)
        self.assertEqual(self.focused(), "BODY")
        self.web.type(["q", "F1"])
        self.web.page.wait_for("ktsuite.printed().length >= 9", timeout=10, what="the keys' bytes")
        self.web.settle()
        self.assertEqual(self.web.printed(), b"113\n0\n59\n")
        self.assertEqual(self.focused(), "screen", "the focus did not go back to the canvas")

    def test_the_help_shows_the_keys_by_f1_on_the_landing_page_and_by_its_button(self):
        self.web.page.add_script_on_new_document(WATCH_DEFAULTS)
        self.assertEqual(self.web.open(web_case.query(), until=["landing"]), "landing")
        shown = "!document.getElementById('help').hidden"
        self.assertFalse(self.web.page.evaluate(shown))
        self.web.type(["F1"])
        self.assertTrue(self.web.page.evaluate(shown))
        self.assertEqual(self.web.page.evaluate("window.__ktKept.map(k => k[3])"), [True], "F1 left to the browser")
        sections = self.web.page.evaluate("Array.from(document.querySelectorAll('#help h3'), h => h.textContent)")
        self.assertEqual(sections, ["paint", "tunedit", "tuneplay"])
        self.web.type(["F1"])
        self.assertFalse(self.web.page.evaluate(shown))

        # A program's own: its keys as the manual gives them, and the keys still go to it.
        self.assertEqual(self.web.open(web_case.query("tunedit", args="DEMO")), "running")
        self.web.page.evaluate("document.querySelector('#panel .help-button').click()")
        self.assertTrue(self.web.page.evaluate(shown))
        rows = self.web.page.evaluate("Array.from(document.querySelectorAll('#help tbody tr'), r => r.cells[0].textContent)")
        for key in ("Q, Av Pág", "C, F9", "Esc", "Herz, mseg"):
            self.assertIn(key, rows)
        self.assertEqual(self.focused(), "screen", "the help took the keys from the program")

    def reload_asks(self):
        """Reloads the page; True when the browser asked first (the question is
        then answered "stay"), False when it just reloaded."""
        self.web.page.evaluate("window.__ktPageId = Math.random()")
        before = len(self.web.page.events)
        self.web.page.call("Page.reload")
        for _ in range(50):
            self.web.page.pump(0.1)
            for e in self.web.page.events[before:]:
                if e["method"] == "Page.javascriptDialogOpening":
                    self.assertEqual(e["params"]["type"], "beforeunload")
                    self.web.page.call("Page.handleJavaScriptDialog", accept=False)
                    self.web.page.pump(0.2)
                    self.assertIsNotNone(self.web.page.evaluate("window.__ktPageId"), "left after all")
                    return True
                if e["method"] == "Page.frameNavigated":
                    return False
        self.fail("the reload neither asked nor reloaded")

    def test_a_reload_with_unsaved_edits_asks_first(self):
        url = web_case.query("tunedit", args="DEMO")
        self.assertEqual(self.web.open(url), "running")
        self.assertFalse(self.reload_asks(), "asked with nothing to lose")
        self.web.wait_state(["running"])
        self.web.type(["d", "Up"])
        self.web.settle()
        self.assertTrue(self.reload_asks(), "the reload did not ask with an unsaved edit")
        self.assertEqual(self.web.state(), "running")
        self.web.type(["q"])  # saved: nothing to lose
        self.web.settle()
        self.assertFalse(self.reload_asks(), "asked after the save")
        self.web.wait_state(["running"])
        self.web.type(["Down", "Esc"])  # an edit kept in a recovery file as the editor ends
        self.web.wait_state(["ended"])
        self.assertFalse(self.reload_asks(), "asked once the editor had ended")


if __name__ == "__main__":
    web_case.main()
