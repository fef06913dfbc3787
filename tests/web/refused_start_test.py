"""What the page refuses at the start, on every profile: a program name that
is no program's, not even an inherited member's name (constructor,
__proto__, toString), gets a notice and the landing page; a file name with a
folder in it, which would fall outside the stored folder, gets a notice, and
nothing runs or is stored."""
import unittest

import web_case

# (profile, ?app=)
UNKNOWN = [
    ("portrait", "constructor"),
    ("landscape", "__proto__"),
    ("small", "toString"),
    ("tablet", "hasOwnProperty"),
    ("desktop", "nonesuch"),
]

# (profile, program, args, the name refused)
FOLDERED = [
    ("portrait", "paint", "../../tmp/x.png", "../../tmp/x.png"),
    ("landscape", "paint", "../y.png", "../y.png"),
    ("small", "tunedit", "../SONG", "../SONG"),
    ("tablet", "tuneplay", "DEMO%20sub/x", "sub/x"),
    ("desktop", "paint", "/kt/y.png", "/kt/y.png"),
]

STORED_KEYS = """new Promise((resolve, reject) => {
  const open = indexedDB.open('/kt');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const r = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
    r.onsuccess = () => { open.result.close(); resolve(r.result.map(String).sort()); };
  };
})"""


class RefusedStart(unittest.TestCase):
    def setUp(self):
        self.web = web_case.WebPage()

    def tearDown(self):
        self.web.close()

    def test_an_unknown_program_gets_a_notice_and_the_landing_page(self):
        for profile, app in UNKNOWN:
            with self.subTest(profile=profile, app=app):
                self.web.emulate(profile)
                self.assertEqual(self.web.open(web_case.query(app), until=["landing"]), "landing")
                self.assertEqual(self.web.page.evaluate("ktsuite.message"), "No hay ningún programa llamado «%s»." % app)
                self.assertTrue(self.web.page.evaluate("document.getElementById('notice').offsetHeight > 0"))
                self.assertEqual(self.web.page.evaluate("document.querySelectorAll('#programs .card').length"), 3)
                self.assertEqual(self.web.page.exceptions, [])

    def test_a_name_with_a_folder_is_refused_and_nothing_is_stored(self):
        self.assertEqual(self.web.open(web_case.query("tunedit", args="DEMO")), "running")
        stored = self.web.page.evaluate(STORED_KEYS)
        for profile, program, args, name in FOLDERED:
            with self.subTest(profile=profile, program=program, args=args):
                self.web.emulate(profile)
                self.web.open(web_case.query(program, args=args), until=["loading"])
                message = self.web.page.wait_for("ktsuite.message", what="the refusal")
                self.assertTrue(message.startswith("«%s»: " % name), message)
                self.web.page.pump(0.5)
                self.assertEqual(self.web.state(), "loading", "the program started")
                self.assertEqual(self.web.page.evaluate("typeof Module === 'object' && !!Module.calledRun"), False)
                self.assertEqual(self.web.page.evaluate(STORED_KEYS), stored)
                self.assertEqual(self.web.page.exceptions, [])


if __name__ == "__main__":
    web_case.main()
