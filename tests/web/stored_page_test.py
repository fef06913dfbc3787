"""What the page keeps: a recovery file goes into the stored files, is listed
after a reload under "Recuperadas", opens in the editor and can be deleted;
melodies too large for the editor are refused at the upload and get no
link; without IndexedDB the programs run on files in memory, and where the
files would not outlast the window the panel says so."""
import base64
import re
import struct
import unittest

import native
import web_case

DEMO = web_case.DEMO
EDITS = ["d", "Up*3", "Right", "f", "F1"]
RECOVERED = re.compile(r"recovered/(KTDEMO-\d{8}-\d{6}\.SND)$")
NOTE = struct.pack("<hhhh", 440, 250, 418, 428)
# A line drawn with the second tool, which leaves unsaved changes.
PAINT_DRAWN = ["x", "F4", "Right", "Esc", "F5", "Enter", "Right*100", "Down*40", "Enter", "Esc"]

# (name, bytes, what becomes of it: the refusal's words, or None when stored)
UPLOADS = [
    ("KTFULL.SND", NOTE * 600, None),
    ("KTOVER.SND", NOTE * 601, "601 notas y una melodía tiene 600 como mucho"),
    ("KTBIG.SND", NOTE * (10 * 1024 * 1024 // 8), "1310720 notas y una melodía tiene 600 como mucho"),
    ("KTPART.SND", NOTE * 600 + NOTE[:7], "4807 bytes no son registros de 8 bytes"),
    # The folder's listing leaves dot files out: one would be stored and never shown.
    (".hidden.png", b"\x89PNG\r\n\x1a\n" + bytes(40), "un nombre que empieza por un punto quedaría oculto"),
    (".KTDOT.SND", NOTE * 3, "un nombre que empieza por un punto quedaría oculto"),
]

NO_INDEXEDDB = "Object.defineProperty(window, 'indexedDB', {value: undefined, configurable: true});"
FLEETING = "!document.getElementById('storage-note').hidden"
STORAGE_ANSWERS = """(() => {
  navigator.storage.persisted = () => Promise.resolve(%s);
  navigator.storage.estimate = () => Promise.resolve({usage: 0, quota: %d});
})();"""



class StoredPage(unittest.TestCase):
    def setUp(self):
        self.web = web_case.WebPage()

    def tearDown(self):
        self.web.close()

    def click(self, selector):
        self.web.page.evaluate("document.querySelector(%r).click()" % selector)

    def test_a_recovery_file_is_listed_after_a_reload_and_opens(self):
        want = native.NativeRun(web_case.BUILD_DIR, "tunedit", EDITS + ["Esc"], args=["DEMO"],
                                files={DEMO: web_case.demo_bytes()}, snap=False, recovery=True)
        try:
            self.assertEqual(want.status, 0, want.stderr)
            want_recovered = list(want.recovered().values())
        finally:
            want.close()
        self.assertEqual(len(want_recovered), 1, "the native run kept no recovery file")

        url = web_case.query("tunedit", args="DEMO")
        self.assertEqual(self.web.open(url), "running")
        self.web.type(EDITS + ["Esc"])
        self.assertEqual(self.web.wait_state(["ended"]), "ended")
        self.assertEqual(self.web.open(url), "running")  # a reload: only what IndexedDB kept
        listed = [n for n in self.web.files() if RECOVERED.match(n)]
        self.assertEqual(len(listed), 1, "ktsuite.files() gives %s" % self.web.files())
        self.assertIn(DEMO, self.web.files(), "the programs' own files are no longer listed by name")
        self.assertEqual(self.web.read_file(listed[0]), want_recovered[0])
        name = RECOVERED.match(listed[0]).group(1)
        self.web.page.wait_for("!document.getElementById('recovered').hidden", what="the list Recuperadas")
        shown = self.web.page.evaluate("document.querySelector('#recovered-files li span').textContent")
        self.assertTrue(shown.startswith(name), shown)

        # Open: a copy among the melodies, in the editor.
        self.click("#recovered-files li button")
        self.web.page.wait_for("location.search.includes('args=' + %r)" % name[2:-4], what="the editor on the copy")
        self.assertEqual(self.web.wait_state(["running"]), "running")
        self.assertEqual(self.web.read_file(name), want_recovered[0])
        want_px = web_case.native_screen("tunedit", [], args=[name[2:-4]], files={name: want_recovered[0]})
        self.web.settle()
        got = self.web.screen()
        self.assertTrue(got == want_px, web_case.describe_screen_difference(got, want_px))

        # Delete: gone from the list and from the files, for good.
        self.web.page.evaluate("window.confirm = () => true")
        self.click("#recovered-files li button:last-child")
        self.web.page.wait_for("document.getElementById('recovered').hidden", what="the list emptied")
        self.assertEqual([n for n in self.web.files() if RECOVERED.match(n)], [])
        self.assertEqual(self.web.open(url), "running")
        self.assertEqual([n for n in self.web.files() if RECOVERED.match(n)], [])

    def test_recovery_files_are_listed_newest_first_whatever_their_names(self):
        # A melody's, then a picture's a second later: KTDEMO-… sorts after
        # DIBUJO01-… by name, but the picture is the newer.
        self.assertEqual(self.web.open(web_case.query("tunedit", args="DEMO")), "running")
        self.web.type(EDITS + ["Esc"])
        self.assertEqual(self.web.wait_state(["ended"]), "ended")
        self.web.page.pump(1.1)
        self.assertEqual(self.web.open(web_case.query("paint", seed=11)), "running")
        self.web.type(PAINT_DRAWN + ["F4", "Left*2", "Esc"])
        self.assertEqual(self.web.wait_state(["ended"]), "ended")
        self.assertEqual(self.web.open(web_case.query("tunedit", args="DEMO")), "running")
        self.web.page.wait_for("!document.getElementById('recovered').hidden", what="the list Recuperadas")
        shown = self.web.page.evaluate(
            "Array.from(document.querySelectorAll('#recovered-files li span'), s => s.textContent)")
        self.assertEqual(len(shown), 2, shown)
        self.assertRegex(shown[0], r"^DIBUJO01-\d{8}-\d{6}\.png")
        self.assertRegex(shown[1], r"^KTDEMO-\d{8}-\d{6}\.SND")

    def test_a_new_melody_saved_in_the_page_opens_again(self):
        want = native.NativeRun(web_case.BUILD_DIR, "tunedit", EDITS + ["q"], args=["NEW"], snap=False)
        try:
            want_saved = want.read("KTNEW.SND")
        finally:
            want.close()
        self.assertTrue(want_saved, "the native run saved nothing")
        url = web_case.query("tunedit", args="NEW")
        self.assertEqual(self.web.open(url), "running")
        self.web.type(EDITS + ["q"])
        self.web.settle()
        self.assertEqual(self.web.read_file("KTNEW.SND"), want_saved, "the page can't read the saved melody")
        self.web.type(["Esc"])
        self.web.wait_state(["ended"])
        self.assertEqual(self.web.open(url), "running")
        want_px = web_case.native_screen("tunedit", [], args=["NEW"], files={"KTNEW.SND": want_saved})
        self.web.settle()
        got = self.web.screen()
        self.assertTrue(got == want_px, "the editor did not open the saved melody again: " +
                        web_case.describe_screen_difference(got, want_px))

    def test_a_melody_too_large_for_the_editor_is_refused_and_gets_no_link(self):
        self.assertEqual(self.web.open(web_case.query("tunedit", args="DEMO")), "running")
        files = self.web.files()
        for name, data, refusal in UPLOADS:
            with self.subTest(name=name):
                self.web.page.evaluate("ktsuite.message = ''")
                self.web.upload({name: data})
                message = self.web.page.wait_for("ktsuite.message", what="what became of " + name)
                if refusal is None:
                    self.assertEqual(message, name + " guardado.")
                    self.assertEqual(self.web.read_file(name), data)
                    files = self.web.files()
                else:
                    self.assertIn(refusal, message)
                    self.assertEqual(self.web.files(), files, name + " was stored")

        # A link for the melody that fits, none for one stored past the rule.
        self.web.write_file("KTOVER.SND", NOTE * 601)
        self.web.page.pump(0.3)  # the panel shows the stored file
        links = self.web.page.evaluate("Array.from(document.querySelectorAll('#files li'), li =>"
                                       " [li.querySelector('span').textContent, !!li.querySelector('a')])")
        self.assertIn(["KTFULL.SND (600 notas)", True], links)
        self.assertIn(["KTOVER.SND (601 notas)", False], links)
        # The link is made when it is about to be followed or copied.
        link = self.web.page.evaluate("(() => { const a = Array.from(document.querySelectorAll('#files li'))"
                                      ".find(li => li.textContent.startsWith('KTFULL')).querySelector('a');"
                                      " a.dispatchEvent(new Event('focus')); return a.href; })()")
        self.assertIn("#melody=", link)
        self.assertLess(len(link), 6600, "a link of %d characters for 600 notes" % len(link))

        # A link that carries more than the editor takes is refused as well.
        data = base64.urlsafe_b64encode(NOTE * 601).decode().rstrip("=")
        self.web.page.navigate(self.web.server.url(web_case.query("tunedit", args="OVER", fragment="melody=" + data)))
        message = self.web.page.wait_for("typeof ktsuite === 'object' && ktsuite.message", what="the refusal")
        self.assertIn("601 notas", message)
        self.assertNotEqual(self.web.state(), "running")

    def test_without_indexeddb_the_editor_runs_on_files_in_memory(self):
        self.web.page.add_script_on_new_document(NO_INDEXEDDB)
        self.assertEqual(self.web.open(web_case.query("tunedit", args="DEMO")), "running")
        self.assertTrue(self.web.page.evaluate(FLEETING), "the panel does not say the files go with the window")
        self.assertEqual(self.web.read_file(DEMO), web_case.demo_bytes())
        want = native.NativeRun(web_case.BUILD_DIR, "tunedit", EDITS + ["q"], args=["DEMO"],
                                files={DEMO: web_case.demo_bytes()})
        try:
            want_px, _ = want.screen()
            want_saved = want.read(DEMO)
        finally:
            want.close()
        self.web.type(EDITS + ["q"])
        self.web.settle()
        got = self.web.screen()
        self.assertTrue(got == want_px, web_case.describe_screen_difference(got, want_px))
        self.assertEqual(self.web.read_file(DEMO), want_saved)
        self.assertEqual(self.web.page.evaluate("ktsuite.message"), "")
        self.assertEqual(self.web.page.exceptions, [])

    def test_the_panel_says_when_the_files_would_not_outlast_the_window(self):
        # The browser's answers, as an ordinary profile and a private window give them.
        for persisted, quota, fleeting in ((False, 10 << 30, False), (False, 100 << 20, True),
                                           (True, 100 << 20, False)):
            with self.subTest(persisted=persisted, quota=quota):
                self.web.close()
                self.web = web_case.WebPage()
                self.web.page.add_script_on_new_document(STORAGE_ANSWERS % (str(persisted).lower(), quota))
                self.assertEqual(self.web.open(web_case.query("tunedit", args="DEMO")), "running")
                self.web.page.pump(0.3)
                self.assertEqual(self.web.page.evaluate(FLEETING), fleeting)
        note = self.web.page.evaluate("document.getElementById('storage-note').textContent")
        self.assertIn("duran lo que esta ventana", note)


if __name__ == "__main__":
    web_case.main()
