"""The on-screen keys for everyone: a click with no pointer before it (switch
access) presses a key once, a held arrow speeds up in steps while a tap is
one move, a press vibrates unless the help panel's setting says not, which
also makes the keys larger or puts them on the left; each program's help
lists its on-screen keys, and the landing page says the programs take a
keyboard or the on-screen keys and shows its three cards on a phone. Every
key stays in reach, whatever notice shows above the keys, on every screen."""
import json
import unittest

import web_case

PRINTED_KEYS = "(() => { const p = ktsuite.printed(); return p ? p.length : 0; })()"
# Each keydown the canvas gets, with its time.
KEYDOWNS = """(() => { window.__ktKeydowns = [];
  document.addEventListener('keydown', (e) => { if (e.target.id === 'screen') window.__ktKeydowns.push(e.timeStamp); },
                            true); })();"""
VIBRATIONS = """(() => { window.__ktVibrations = [];
  Object.defineProperty(navigator, 'vibrate', {configurable: true,
    value: (ms) => { window.__ktVibrations.push(ms); return true; }}); })();"""
# Each key's box, and whether a finger at its middle lands on it; the pad's, the notice's and the window's boxes.
REACH = """(() => {
  const box = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
  const n = document.getElementById('notice');
  return {pad: box(document.getElementById('pad')), notice: n.hidden ? null : box(n), window: [0, 0, innerWidth, innerHeight],
          keys: Array.from(document.querySelectorAll('#keys button'), k => { const [l, t, r, b] = box(k);
            const hit = document.elementFromPoint((l + r) / 2, (t + b) / 2);
            return [k.dataset.key || k.dataset.page, [l, t, r, b], !!hit && hit.closest('button') === k]; })}; })()"""
# The paths of the work the editors keep while it is unsaved, read apart from the page's own code.
KEPT = """new Promise((resolve) => { const open = indexedDB.open('/kt'); open.onsuccess = () => {
  const r = open.result.transaction('FILE_DATA').objectStore('FILE_DATA')
    .getAllKeys(IDBKeyRange.bound('/kt/unsaved/', '/kt/unsaved/\\uffff'));
  r.onsuccess = () => { open.result.close(); resolve(r.result.map(String)); }; }; })"""
# The offer of kept work comes last of all that the program's start waits for,
# and the keys are measured at the first frame the program runs in, before any
# observer of sizes has had that frame.
SLOW_OFFER = """(() => { const query = LockManager.prototype.query;
  LockManager.prototype.query = function () { return new Promise((r) => setTimeout(r, 1500)).then(() => query.call(this)); };
  const probe = () => { if (window.ktsuite && ktsuite.state === 'running') window.__ktAtStart = %s;
    else requestAnimationFrame(probe); };
  requestAnimationFrame(probe); })();""" % REACH
# An edit of each editor, and the screen its page opens first.
EDITS = {"tunedit": (["F1"], "landscape"), "paint": (["Enter", "F4", "Right", "Esc", "F5", "Enter", "Right*9", "Enter"], "small")}


class OnScreenKeys(unittest.TestCase):
    def setUp(self):
        self.web = web_case.WebPage()

    def tearDown(self):
        self.web.close()

    def probe(self, profile="portrait", script=None):
        if script:
            self.web.page.add_script_on_new_document(script)
        self.web.emulate(profile)
        self.assertEqual(self.web.open(web_case.query("keyprobe")), "running")

    def presses(self, action, token):
        before = self.web.page.evaluate(PRINTED_KEYS)
        action("[data-key=%s]" % json.dumps(token))
        self.web.page.pump(0.3)
        self.web.settle()
        return self.web.printed()[before:]

    def test_a_click_alone_presses_the_key_once(self):
        for profile in web_case.TOUCH_PROFILES:
            self.probe(profile)
            for token in ("Right", "F1", "S"):
                one = self.presses(self.web.touch, token)
                self.assertTrue(one, "a tap gave nothing")
                for how, action in (("click alone", self.web.click), ("mouse", self.web.mouse_click),
                                    ("touch", self.web.touch)):
                    with self.subTest(profile=profile, key=token, how=how):
                        self.assertEqual(self.presses(action, token), one)

    def test_a_held_arrow_speeds_up_and_stops_when_let_go(self):
        self.probe(script=KEYDOWNS)
        self.web.touch("[data-key=Right]", hold=2.5)
        self.web.page.pump(0.3)
        self.web.settle()
        times = self.web.page.evaluate("window.__ktKeydowns")
        self.assertEqual(self.web.printed(), b"0\n77\n" * len(times), "every press reached the program, once")
        start = times[0]
        per_half = [sum(1 for t in times if k * 500 <= t - start < (k + 1) * 500) for k in range(5)]
        # 400 ms, then 20 a second: 3 at most in the first half second.
        self.assertLessEqual(per_half[0], 4, per_half)
        self.assertGreater(per_half[0], 1, per_half)
        for slower, faster in zip(per_half[1:], per_half[2:]):
            self.assertGreater(faster, slower, "no step up: %s" % per_half)
        # At 8 a frame the last half second moves far more than 20 a second would.
        self.assertGreater(per_half[4], 10 * per_half[0], per_half)

    def test_a_press_vibrates_unless_the_help_says_not(self):
        self.probe(script=VIBRATIONS)
        vibrations = "window.__ktVibrations.length"
        self.web.tap_keys(["F1"])
        self.assertEqual(self.web.page.evaluate(vibrations), 1)
        self.web.touch("[data-page=help]")
        self.web.touch("label.setting:has(input[name=vibrate])")
        self.web.touch("#help-close")
        self.web.tap_keys(["F1", "F2"])
        self.assertEqual(self.web.page.evaluate(vibrations), 1, "it vibrates with the setting off")
        self.probe()  # the setting is kept
        self.web.tap_keys(["F1"])
        self.assertEqual(self.web.page.evaluate(vibrations), 0)
        self.assertFalse(self.web.page.evaluate("document.querySelector('input[name=vibrate]').checked"))

    def layout(self):
        return self.web.page.evaluate("""(() => {
            const box = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
            const keys = Array.from(document.querySelectorAll('#keys button')).map(box);
            const s = document.scrollingElement;
            return {keys, canvas: box(document.getElementById('screen')),
                    font: parseFloat(getComputedStyle(document.querySelector('#keys b')).fontSize),
                    scrolls: s.scrollWidth > innerWidth || s.scrollHeight > innerHeight}; })()""")

    def test_larger_keys_and_keys_on_the_left(self):
        for profile in ("landscape", "portrait"):
            with self.subTest(profile=profile):
                self.web.close()
                self.web = web_case.WebPage()
                self.probe(profile)
                before = self.layout()
                self.web.touch("[data-page=help]")
                self.web.touch("label.setting:has(input[name=bigKeys])")
                self.web.touch("label.setting:has(input[name=leftKeys])")
                self.web.touch("#help-close")
                self.web.page.pump(0.2)
                got = self.layout()
                self.assertFalse(got["scrolls"])
                smallest = lambda keys: min(min(r - l, b - t) for l, t, r, b in keys)
                self.assertGreaterEqual(smallest(got["keys"]), 56)
                self.assertGreater(got["font"], before["font"])
                if profile == "landscape":  # upright, the keys already take all the room under the canvas
                    self.assertGreater(smallest(got["keys"]), smallest(before["keys"]))
                cl, ct, cr, cb = got["canvas"]
                for l, t, r, b in got["keys"]:
                    self.assertFalse(l < cr and r > cl and t < cb and b > ct, "a key lies over the canvas")
                    if profile == "landscape":
                        self.assertLessEqual(r, cl + 0.5, "a key is not left of the canvas")

    def leave_work(self, app):
        """A tab that edits in the program and is closed: the next visit offers its work back."""
        tab = self.web.another_tab()
        tab.emulate("portrait")
        self.assertEqual(tab.open(web_case.query(app, args="DEMO" if app == "tunedit" else None, seed=1)), "running")
        tab.tap_keys(EDITS[app][0])
        tab.page.wait_for("%s.then(k => k.some(p => p.startsWith('/kt/unsaved/%s ')))" % (KEPT, app), what="the work kept")
        self.web.browser.close_page(tab.page)
        tab.close()

    def set_big_keys_on_the_left(self, tab, on):
        tab.touch("[data-page=help]")
        for name in ("bigKeys", "leftKeys"):
            if tab.page.evaluate("document.querySelector('input[name=%s]').checked" % name) != on:
                tab.touch("label.setting:has(input[name=%s])" % name)
        tab.touch("#help-close")

    def test_every_key_is_in_reach_whatever_the_notice(self):
        for app in EDITS:
            self.leave_work(app)
        for app, (_, first) in EDITS.items():
            tab = self.web.another_tab()
            tab.page.add_script_on_new_document(SLOW_OFFER)
            tab.emulate(first)
            self.assertEqual(tab.open(web_case.query(app, args="DEMO" if app == "tunedit" else None, seed=1)), "running")
            # The offer is up, and the keys have made room for it, when the program starts: no tap lands on a key that moves.
            self.assertTrue(tab.page.evaluate("ktsuite.message.startsWith('Hay trabajo sin grabar de %s')" % app))
            with self.subTest(app=app, profile=first, at="the start"):
                self.assert_in_reach(tab.page.evaluate("window.__ktAtStart"), True)
            # The notice and the settings change under the keys, and the screen turns, in one visit.
            for notice, big in ((True, False), (True, True), (False, True), (False, False)):
                if big != tab.page.evaluate("document.body.classList.contains('big-keys')"):
                    self.set_big_keys_on_the_left(tab, big)
                if not notice and not tab.page.evaluate("document.getElementById('notice').hidden"):
                    tab.touch("#notice-close")
                for profile in (first,) + tuple(p for p in web_case.TOUCH_PROFILES if p != first):
                    with self.subTest(app=app, profile=profile, notice=notice, big_keys_on_the_left=big):
                        tab.emulate(profile)
                        tab.page.pump(0.2)
                        self.assert_in_reach(tab.page.evaluate(REACH), notice)
            tab.close()

    def assert_in_reach(self, got, notice):
        self.assertEqual(got["notice"] is not None, notice)
        self.assertGreater(len(got["keys"]), 20)
        for name, box, hit in got["keys"]:
            where = "%s at %s, the pad at %s, the notice at %s" % (name, box, got["pad"], got["notice"])
            self.assertTrue(web_case.inside(box, got["window"]) and web_case.inside(box, got["pad"]),
                            where + " is cut")
            self.assertFalse(notice and web_case.overlaps(box, got["notice"]), where + " is under the notice")
            self.assertTrue(hit, where + ": a finger on it lands elsewhere")
            self.assertGreaterEqual(min(box[2] - box[0], box[3] - box[1]), 44, where + " is too small")

    def test_each_programs_help_lists_its_on_screen_keys(self):
        for app in ("paint", "tunedit"):
            with self.subTest(app=app):
                self.web.emulate("portrait")
                self.assertEqual(self.web.open(web_case.query(app, args="DEMO" if app == "tunedit" else None,
                                                              seed=1)), "running")
                keys = self.web.page.evaluate("""Array.from(document.querySelectorAll('#keys button'),
                    b => [b.querySelector('b').textContent, b.dataset.key || null])""")
                listed = self.web.page.evaluate("""(() => {
                    const h = Array.from(document.querySelectorAll('#help-body h4'))
                        .find(e => e.textContent === 'Teclas en pantalla');
                    return Array.from(h.nextElementSibling.tBodies[0].rows, r => [r.cells[0].textContent,
                                                                                  r.cells[1].textContent]); })()""")
                self.assertEqual([label for label, _ in listed], [label for label, _ in keys])
                for (label, token), (_, key) in zip(keys, listed):
                    self.assertTrue(key, label + " says no key")
                    if token and (len(token) == 1 or token.startswith(("F", "Ctrl+"))):
                        self.assertEqual(key, token)

    def test_the_landing_says_how_and_shows_its_three_cards(self):
        for profile in web_case.PROFILES:
            with self.subTest(profile=profile):
                self.web.emulate(profile)
                self.assertEqual(self.web.open(web_case.query(), until=["landing"]), "landing")
                text = self.web.page.evaluate("document.querySelector('#landing > p').textContent")
                self.assertIn("teclado", text)
                self.assertIn("teclas en pantalla", text)
                bottoms = self.web.page.evaluate(
                    "Array.from(document.querySelectorAll('.card'), c => c.getBoundingClientRect().bottom)")
                self.assertEqual(len(bottoms), 3)
                if profile in ("portrait", "small"):
                    self.assertLessEqual(max(bottoms), self.web.page.evaluate("innerHeight"), "a card is below the fold")


if __name__ == "__main__":
    web_case.main()
