"""Two tabs on the same stored files: a save stores only what its program
wrote, so what the other tab stored stays; each tab's files panel lists
what the other stored; and when both edit one melody, the later save finds
the stored file changed since its tab read it and goes beside it, under the
next free name, saying so."""
import json
import unittest

import native
import web_case

DEMO = web_case.DEMO
EDITS_A = ["Right*3", "Up*2", "F1"]
EDITS_B = ["Right", "Down*3", "F2"]
PICTURE = b"\x89PNG\r\n\x1a\n" + bytes(40)  # stored as it is: nothing here opens it

# What IndexedDB holds of the programs' folder, read apart from the page's own code.
STORED = """new Promise((resolve, reject) => {
  const open = indexedDB.open('/kt');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const s = open.result.transaction('FILE_DATA').objectStore('FILE_DATA');
    const range = IDBKeyRange.bound('/kt/files/', '/kt/files/\\uffff');
    const keys = s.getAllKeys(range), values = s.getAll(range);
    values.onsuccess = () => {
      open.result.close();
      const out = {};
      keys.result.forEach((k, i) => { out[String(k).slice(10)] = btoa(String.fromCharCode(...values.result[i].contents)); });
      resolve(out);
    };
  };
})"""

# (profile, what the tabs do)
CASES = [
    ("portrait", "other files"),
    ("landscape", "one melody"),
    ("small", "other files"),
    ("tablet", "one melody"),
    ("desktop", "other files"),
    ("desktop", "one melody"),
]


def native_save(args, edits, files):
    run = native.NativeRun(web_case.BUILD_DIR, "tunedit", edits + ["q"], args=[args], files=files)
    try:
        return run.read("KT%s.SND" % args)
    finally:
        run.close()


def stored(tab):
    import base64
    return {name: base64.b64decode(data) for name, data in tab.page.evaluate(STORED).items()}


LISTED = ("Array.from(document.querySelectorAll('#files li span, #pictures li span'),"
          " s => s.textContent.split(' ')[0])")


class TabsPage(unittest.TestCase):
    def setUp(self):
        self.web = None

    def tearDown(self):
        if self.web:
            self.web.close()

    def tab(self, profile, args):
        tab = self.web.another_tab()
        tab.emulate(profile)
        self.assertEqual(tab.open(web_case.query("tunedit", args=args)), "running")
        return tab

    def press(self, tab, profile, tokens):
        if profile in web_case.TOUCH_PROFILES:
            tab.tap_keys(tokens + ["Q"])
        else:
            tab.type(tokens + ["q"])
        tab.settle()

    def test_two_tabs_keep_each_others_files(self):
        demo = web_case.demo_bytes()
        for profile, case in CASES:
            with self.subTest(profile=profile, case=case):
                if self.web:
                    self.web.close()
                self.web = web_case.WebPage()
                a = self.tab(profile, "DEMO")
                if case == "other files":
                    b = self.tab(profile, "SONGB")
                    self.press(b, profile, EDITS_B)
                    b.upload({"FROMB.png": PICTURE})
                    b.page.wait_for("ktsuite.message === 'FROMB.png guardado.'", what="the upload")
                    songb = native_save("SONGB", EDITS_B, {})
                    # The other tab's panel lists both, told by the tab that stored them.
                    a.page.wait_for("%s.length === 3" % LISTED, what="the other tab's files listed")
                    self.assertEqual(sorted(a.page.evaluate(LISTED)), ["FROMB.png", DEMO, "KTSONGB.SND"])
                    self.press(a, profile, EDITS_A)
                    self.assertEqual(stored(a), {DEMO: native_save("DEMO", EDITS_A, {DEMO: demo}),
                                                 "KTSONGB.SND": songb, "FROMB.png": PICTURE})
                    self.assertNotIn("otra pestaña", a.page.evaluate("ktsuite.message"))
                else:
                    b = self.tab(profile, "DEMO")
                    self.press(a, profile, EDITS_A)
                    want_a = native_save("DEMO", EDITS_A, {DEMO: demo})
                    # The other tab's copy takes in what this one stored.
                    b.page.wait_for("ktsuite.readFile(%s).join() === %s" % (json.dumps(DEMO), json.dumps(
                        ",".join(str(x) for x in want_a))), what="the other tab's copy")
                    self.press(b, profile, EDITS_B)
                    said = b.page.wait_for("ktsuite.message", what="where the save went")
                    self.assertEqual(said, "KTDEMO.SND cambió en otra pestaña: lo de esta se ha grabado en KTDEMO1.SND.")
                    want_b = native_save("DEMO", EDITS_B, {DEMO: demo})
                    self.assertNotEqual(want_a, want_b)
                    self.assertEqual(stored(a), {DEMO: want_a, "KTDEMO1.SND": want_b})
                    # Both tabs' copies hold what is stored; a later save of the same goes to the same place.
                    for tab in (a, b):
                        self.assertEqual(tab.read_file(DEMO), want_a)
                    b.page.evaluate("ktsuite.message = ''")
                    self.press(b, profile, ["Up"])
                    self.assertEqual(stored(a)[DEMO], want_a, "the later save replaced the other tab's")
                    self.assertEqual(sorted(stored(a)), [DEMO, "KTDEMO1.SND"])
                    self.assertEqual(stored(a)["KTDEMO1.SND"], native_save("DEMO", EDITS_B + ["q", "Up"], {DEMO: demo}))


if __name__ == "__main__":
    web_case.main()
