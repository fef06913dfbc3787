"""A save in the page that can't reach IndexedDB takes the editor's failed-save
path: the native run's "No se pudo grabar" screen and beep, the stored file
left as it was, and the editor going on, so that the next save, once
IndexedDB takes it, stores the new bytes."""
import unittest

import native
import sound_segments
import web_case

DEMO = web_case.DEMO
EDITS = ["Right*3", "Up*2"]  # an edit that makes no sound, so the only tone is the beep
DB_NAME, DB_STORE = "/kt", "FILE_DATA"  # where the page keeps the files under /kt
STORED_PATH = "/kt/files/" + DEMO

# From its n-th call on, every file IndexedDB is handed to keep has its
# transaction abandoned, as when the quota is full or the user has cleared
# the site's storage; the real put is kept to be put back.
BREAK_SYNCFS = """((failFrom) => {
    window.ktTestPut = IDBObjectStore.prototype.put;
    window.ktTestRefused = 0;
    let calls = 0;
    IDBObjectStore.prototype.put = function (...a) {
        const r = window.ktTestPut.apply(this, a);
        if (++calls >= failFrom) {
            window.ktTestRefused++;
            this.transaction.abort();
        }
        return r;
    };
    return true;
})(%d)"""
MEND_SYNCFS = "(() => { IDBObjectStore.prototype.put = window.ktTestPut; return true; })()"

# A request on the store IndexedDB keeps the mount in, not the page's copy in memory.
STORE_REQUEST = """new Promise((resolve, reject) => {
    const open = indexedDB.open(%r);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
        const request = open.result.transaction(%r).objectStore(%r).%%s;
        request.onerror = () => reject(request.error);
        request.onsuccess = () => { open.result.close(); resolve(request.result); };
    };
})""" % (DB_NAME, DB_STORE, DB_STORE)
STORED = "%s.then(r => r ? new Uint8Array(r.contents) : null)" % (STORE_REQUEST % ("get(%r)" % STORED_PATH))
STORED_NAMES = "%s.then(keys => keys.map(String).sort())" % (STORE_REQUEST % "getAllKeys()")



def native_save(demo, fault):
    """The native run of the edits and a save: (screen, saved bytes, sound)."""
    run = native.NativeRun(web_case.BUILD_DIR, "tunedit", EDITS + ["q"], args=["DEMO"],
                           files={DEMO: demo}, fault=fault, sound_wav=True)
    try:
        assert run.status == 3, run.stderr
        return run.screen()[0], run.read(DEMO), run.sound()
    finally:
        run.close()


def trimmed(raw):
    """Sample bytes without the silence before and after the sound."""
    s = sound_segments.samples(raw)
    loud = [i for i, v in enumerate(s) if v]
    return s[loud[0]:loud[-1] + 1].tobytes() if loud else b""


class FailedSave(unittest.TestCase):
    def setUp(self):
        self.web = web_case.WebPage()

    def tearDown(self):
        self.web.close()

    def assert_screen(self, want, what):
        self.web.settle()
        got = self.web.screen()
        self.assertTrue(got == want, what + ": " + web_case.describe_screen_difference(got, want))

    def test_a_save_indexeddb_refuses_fails_and_the_editor_goes_on(self):
        self.check_refused_save(fail_from=1)

    # A save syncs twice: for the temporary file, then for the directory after
    # the rename. When only the second is refused, IndexedDB still holds the
    # earlier file, so that save has failed too.
    def test_a_save_whose_rename_indexeddb_refuses_fails_too(self):
        self.check_refused_save(fail_from=2)

    def check_refused_save(self, fail_from):
        demo = web_case.demo_bytes()
        failed_px, failed_file, failed_sound = native_save(demo, "commit")
        saved_px, saved_file, _ = native_save(demo, None)
        self.assertEqual(failed_file, demo, "the native failed save changed the file")
        self.assertNotEqual(saved_file, demo, "the edits should change the saved melody")
        self.assertEqual([k for k, _, _ in sound_segments.measure(failed_sound)], ["tone"],
                         "the native failed save should beep once")

        url = web_case.query("tunedit", args="DEMO", soundlog=True)
        self.assertEqual(self.web.open(url), "running")
        self.assertEqual(self.web.page.evaluate_bytes(STORED), demo, "IndexedDB does not hold the demo")
        names_before = self.web.page.evaluate(STORED_NAMES)
        self.assertTrue(self.web.page.evaluate(BREAK_SYNCFS % fail_from))
        self.web.type(EDITS + ["q"])
        self.assert_screen(failed_px, "after the refused save")
        self.assertGreater(self.web.page.evaluate("window.ktTestRefused"), 0,
                           "the save never asked IndexedDB to store the file")
        self.assertEqual(self.web.page.evaluate_bytes(STORED), demo,
                         "IndexedDB no longer holds the earlier file")
        sound = self.web.page.evaluate_bytes("ktsuite.sound()")
        self.assertIsNotNone(sound, "ktsuite.sound() is null with soundlog=1")
        self.assertEqual(trimmed(sound), trimmed(failed_sound),
                         "the page's sound is not the native failed save's beep")

        # Still editing: the same save, once IndexedDB takes it, goes through.
        self.assertTrue(self.web.page.evaluate(MEND_SYNCFS))
        self.web.type(["q"])
        self.assert_screen(saved_px, "after the save that IndexedDB took")
        self.assertEqual(self.web.page.evaluate_bytes(STORED), saved_file)
        self.assertEqual(self.web.page.evaluate(STORED_NAMES), names_before,
                         "the saves left files behind in IndexedDB")
        self.assertEqual(self.web.state(), "running")

        self.assertEqual(self.web.open(url), "running")
        self.assertEqual(self.web.read_file(DEMO), saved_file, "the saved melody is gone after a reload")

    def test_a_recovery_the_full_storage_refuses_is_said(self):
        # As a browser whose storage is full: every file IndexedDB is handed is refused.
        full = ("IDBObjectStore.prototype.put = () => { throw new DOMException("
                "'the quota is exceeded', 'QuotaExceededError'); }; true")
        for profile, leave in (("portrait", ["Esc"]), ("desktop", ["o"])):
            with self.subTest(profile=profile, leave=leave):
                self.web.emulate(profile)
                self.assertEqual(self.web.open(web_case.query("tunedit", args="DEMO")), "running")
                self.assertTrue(self.web.page.evaluate(full))
                if profile == "desktop":
                    self.web.type(EDITS + leave)
                else:
                    self.web.tap_keys(EDITS + leave)
                said = "No se pudieron guardar los cambios en Recuperadas: el almacenamiento del navegador está lleno."
                self.web.page.wait_for("ktsuite.message === %r" % said, what="the failed recovery said")
                if leave == ["Esc"]:
                    self.assertEqual(self.web.wait_state(["ended"]), "ended")
                    self.assertEqual(self.web.page.evaluate("document.getElementById('ended-text').textContent"),
                                     "tunedit ha terminado. " + said)
                self.assertEqual(self.web.open(web_case.query("tunedit", args="DEMO")), "running")
                self.assertEqual([f for f in self.web.files() if f.startswith("recovered/")], [])


if __name__ == "__main__":
    web_case.main()
