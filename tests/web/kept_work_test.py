"""Nothing is lost when the browser ends the tab: the unsaved work of the
running editor is kept in IndexedDB as it changes, and the next visit (the
same program, or the landing page) offers it back; opened, it is the
native run's save of the same keys. Work that is saved, taken back or left
through Salir or Nueva (whose edits go to Recuperadas, as the notice line
and the end box say) leaves nothing to offer. The first save asks the
browser to keep the storage, and a refusal is said in the files panel."""
import json
import unittest

import native
import web_case

DEMO = web_case.DEMO
TUNEDIT_EDITS = ["Right*3", "Up*2", "F1", "Right", "Up"]
PAINT_SEED = 7
PAINT_EDITS = ["Enter", "F4", "Right", "Esc", "F5", "Enter", "Right*12", "PgDn*6", "Enter", "Esc"]

# The paths of the page's kept work in IndexedDB, read apart from the page's own code.
KEPT = """new Promise((resolve, reject) => {
  const open = indexedDB.open('/kt');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const r = open.result.transaction('FILE_DATA').objectStore('FILE_DATA')
      .getAllKeys(IDBKeyRange.bound('/kt/unsaved/', '/kt/unsaved/\\uffff'));
    r.onsuccess = () => { open.result.close(); resolve(r.result.map(String)); };
  };
})"""
OFFER = "ktsuite.message.startsWith('Hay trabajo sin grabar de ')"

# (profile, program, how the tab ends, where the work is offered, the answer)
ENDS = [
    ("portrait", "tunedit", "crash", "program", "Abrir"),
    ("landscape", "paint", "close", "landing", "Abrir"),
    ("small", "tunedit", "close", "landing", "Descartar"),
    ("tablet", "paint", "crash", "program", "Abrir"),
    ("desktop", "tunedit", "crash", "landing", "Abrir"),
]

# (profile, what is done after the edits, what the notice line says then, the end box)
NOTHING_LEFT = [
    ("portrait", ["Q"], None, None),
    ("landscape", ["Down", "Left", "F2", "Down*2"], None, None),  # every edit taken back
    ("small", ["Esc"], "Cambios guardados en Recuperadas.", "tunedit ha terminado. Cambios guardados en Recuperadas."),
    ("tablet", ["o"], "Cambios guardados en Recuperadas.", None),
    ("desktop", ["Esc"], "Cambios guardados en Recuperadas.", "tunedit ha terminado. Cambios guardados en Recuperadas."),
]

# persist() answers true or false; the first save asks, nothing before it.
PERSIST = """(() => {
  window.__ktPersistAsked = 0;
  navigator.storage.persisted = () => Promise.resolve(false);
  navigator.storage.persist = () => { window.__ktPersistAsked++; return Promise.resolve(%s); };
})();"""


def native_saved(program, edits):
    """What the native run of the edits and a save writes: (name, bytes)."""
    if program == "tunedit":
        run = native.NativeRun(web_case.BUILD_DIR, "tunedit", edits + ["q"], args=["DEMO"],
                               files={DEMO: web_case.demo_bytes()})
        name = DEMO
    else:
        run = native.NativeRun(web_case.BUILD_DIR, "paint", edits + ["F6"], seed=PAINT_SEED)
        name = "DIBUJO01.PNG"
    try:
        return name, run.read(name)
    finally:
        run.close()


def press(tab, profile, tokens):
    """The keys, as taps of the on-screen keys on a touch screen."""
    if profile in web_case.TOUCH_PROFILES:
        tab.tap_keys(tokens)
    else:
        tab.type(tokens)


def edited_tab(web, profile, program):
    """A tab of the browser on the program, with the edits made."""
    tab = web.another_tab()
    tab.emulate(profile)
    if program == "tunedit":
        assert tab.open(web_case.query("tunedit", args="DEMO")) == "running"
        press(tab, profile, TUNEDIT_EDITS)
    else:
        assert tab.open(web_case.query("paint", seed=PAINT_SEED)) == "running"
        press(tab, profile, PAINT_EDITS)
    tab.settle()
    return tab


def crash(tab):
    """The renderer killed, as a phone ends a background tab."""
    tab.page.send("Page.crash")
    tab.page.pump(0.3)
    tab.close()


class KeptWork(unittest.TestCase):
    def setUp(self):
        self.web = None

    def tearDown(self):
        if self.web:
            self.web.close()

    def fresh(self):
        """A fresh browser (nothing stored) for one case."""
        if self.web:
            self.web.close()
        self.web = web_case.WebPage()
        return self.web

    def answer(self, tab, profile, label):
        selector = "#notice-actions button:nth-of-type(%d)" % (1 if label == "Abrir" else 2)
        self.assertEqual(tab.page.evaluate("document.querySelector(%s).textContent" % json.dumps(selector)), label)
        if profile in web_case.TOUCH_PROFILES:
            tab.touch(selector)
        else:
            tab.page.evaluate("document.querySelector(%s).click()" % json.dumps(selector))

    def test_the_work_of_an_ended_tab_is_offered_on_the_next_visit(self):
        for profile, program, end, where, reply in ENDS:
            with self.subTest(profile=profile, program=program, end=end, where=where, reply=reply):
                web = self.fresh()
                name, want = native_saved(program, TUNEDIT_EDITS if program == "tunedit" else PAINT_EDITS)
                self.assertTrue(want, "the native run saved nothing")
                tab = edited_tab(web, profile, program)
                if end == "crash":
                    # Kept within a second of the last change, with the page still there.
                    tab.page.wait_for("%s.then(k => k.length === 1)" % KEPT, what="the work kept")
                    crash(tab)
                else:
                    # Kept at once: the tab is closed within a second of the last change.
                    web.browser.close_page(tab.page)
                    tab.close()

                again = web.another_tab()
                again.emulate(profile)
                if where == "program":
                    url = web_case.query(program, args="DEMO" if program == "tunedit" else None, seed=PAINT_SEED)
                    self.assertEqual(again.open(url), "running")
                else:
                    self.assertEqual(again.open(web_case.query(), until=["landing"]), "landing")
                offer = again.page.wait_for("%s && ktsuite.message" % OFFER, what="the offer of the kept work")
                self.assertEqual(offer, "Hay trabajo sin grabar de %s: %s" % (program, name))
                if reply == "Descartar":
                    again.page.evaluate("window.confirm = () => true")
                    self.answer(again, profile, reply)
                    again.page.wait_for("%s.then(k => k.length === 0)" % KEPT, what="the kept work gone")
                    self.assertEqual(again.open(web_case.query(), until=["landing"]), "landing")
                    again.page.pump(0.5)
                    self.assertEqual(again.page.evaluate("ktsuite.message"), "")
                    continue
                # Opened: a copy beside the stored files, in its program.
                copy = "DEMO1" if program == "tunedit" else name
                self.answer(again, profile, reply)
                again.page.wait_for("new URLSearchParams(location.search).get('args') === %s" % json.dumps(copy),
                                    what="the program on the copy")
                self.assertEqual(again.wait_state(["running"]), "running")
                if program == "tunedit":
                    self.assertEqual(again.read_file("KTDEMO1.SND"), want)
                    self.assertEqual(again.read_file(DEMO), web_case.demo_bytes(), "the stored melody changed")
                else:
                    self.assertEqual(native.indexed_png(again.read_file(name)), native.indexed_png(want))
                self.assertEqual(again.page.evaluate(KEPT), [], "the kept work is still there")

    def test_saved_or_taken_back_work_leaves_nothing_to_offer(self):
        for profile, after, said, box in NOTHING_LEFT:
            with self.subTest(profile=profile, after=after):
                web = self.fresh()
                tab = edited_tab(web, profile, "tunedit")
                tab.page.wait_for("%s.then(k => k.length === 1)" % KEPT, what="the work kept")
                tab.page.evaluate("ktsuite.message = ''")
                press(tab, profile, after)
                tab.page.wait_for("%s.then(k => k.length === 0)" % KEPT, what="the kept work removed")
                if said:
                    self.assertEqual(tab.page.wait_for("ktsuite.message", what="the notice"), said)
                    self.assertEqual(len([f for f in tab.files() if f.startswith("recovered/")]), 1)
                if box:
                    tab.wait_state(["ended"])
                    self.assertEqual(tab.page.evaluate("document.getElementById('ended-text').textContent"), box)
                crash(tab)
                again = web.another_tab()
                self.assertEqual(again.open(web_case.query(), until=["landing"]), "landing")
                again.page.pump(0.5)
                self.assertFalse(again.page.evaluate(OFFER), again.page.evaluate("ktsuite.message"))

    def test_the_first_save_asks_the_browser_to_keep_the_files(self):
        for profile, granted in zip(web_case.PROFILES, (False, True, False, True, False)):
            with self.subTest(profile=profile, granted=granted):
                web = self.fresh()
                tab = web.another_tab()
                tab.emulate(profile)
                tab.page.add_script_on_new_document(PERSIST % ("true" if granted else "false"))
                self.assertEqual(tab.open(web_case.query("tunedit", args="DEMO")), "running")
                press(tab, profile, TUNEDIT_EDITS)
                tab.settle()
                self.assertEqual(tab.page.evaluate("window.__ktPersistAsked"), 0, "asked before a save")
                press(tab, profile, ["Q"])
                tab.page.wait_for("window.__ktPersistAsked === 1", what="the browser asked to keep the files")
                refused = "!document.getElementById('storage-refused').hidden"
                if granted:
                    tab.page.pump(0.3)
                    self.assertFalse(tab.page.evaluate(refused), "a refusal said where the browser agreed")
                else:
                    tab.page.wait_for(refused, what="the refusal in the files panel")
                press(tab, profile, ["Up", "Q"])
                tab.settle()
                self.assertEqual(tab.page.evaluate("window.__ktPersistAsked"), 1, "asked again")


if __name__ == "__main__":
    web_case.main()
