"""The page's keys: real key events reach a program as the DOS byte stream,
and the keys the programs use stay with the page (F5 does not reload it)."""
import unittest

import web_case

# The key as a user presses it, and the bytes a program must read.
CASES = [
    ("F1", [0, 59]),
    ("Alt+F2", [0, 105]),
    ("Ctrl+Left", [0, 115]),
    ("Ctrl+F4", [0, 97]),
    ("Q", [81]),
    ("ñ", [164]),
    ("F5", [0, 63]),
    ("Esc", [27]),
]

# Whether the page kept each keydown for itself, looked at once every
# handler has run.
WATCH_DEFAULTS = """(() => {
  window.__ktKept = [];
  window.addEventListener('keydown', e => {
    setTimeout(() => window.__ktKept.push([e.key, e.defaultPrevented]), 0);
  }, true);
  window.__ktPageId = Math.random();
})();"""


class KeysPage(unittest.TestCase):
    def setUp(self):
        self.web = web_case.WebPage()

    def tearDown(self):
        self.web.close()

    def test_each_key_gives_its_bytes_and_stays_with_the_page(self):
        self.web.page.add_script_on_new_document(WATCH_DEFAULTS)
        self.assertEqual(self.web.open(web_case.query("keyprobe")), "running")
        page_id = self.web.page.evaluate("window.__ktPageId")
        for token, codes in CASES:
            with self.subTest(key=token):
                before = len(self.web.printed())
                self.web.type([token])
                want = b"".join(b"%d\n" % c for c in codes)
                self.web.page.wait_for(
                    "(() => { const p = ktsuite.printed(); return p && p.length >= %d; })()"
                    % (before + len(want)), timeout=10, what="the bytes of " + token)
                self.web.settle()
                self.assertEqual(self.web.printed()[before:], want)
        self.assertEqual(self.web.page.evaluate("window.__ktPageId"), page_id,
                         "the page was loaded again")
        navigations = [e for e in self.web.page.events if e["method"] == "Page.frameNavigated"
                       and "parentId" not in e["params"]["frame"]]
        self.assertEqual(len(navigations), 1, "the page navigated after its load")
        kept = dict((k, prevented) for k, prevented in self.web.page.evaluate("window.__ktKept"))
        for key in ("F1", "F2", "ArrowLeft", "F5", "Escape"):
            self.assertTrue(kept.get(key), "the page left %s to the browser" % key)


if __name__ == "__main__":
    web_case.main()
