"""A melody that travels in a link (#melody=DATA, the file's bytes in
base64url) opens byte for byte, and never replaces a different file of the
same name; bad DATA is refused with a message and stores nothing."""
import base64
import struct
import unittest

import native
import web_case

NAME = "SONG"
SHARED = b"".join(struct.pack("<hhhh", f, ms, row, 440 - ms // 20)
                  for f, ms, row in [(440, 250, 418), (660, 120, 407), (10, 60, 440), (880, 500, 396)])
OTHER = struct.pack("<hhhh", 262, 1000, 427, 390)

# Files there before the link, and the name the shared melody must be opened as.
CASES = [
    ({}, "KTSONG.SND"),
    ({"KTSONG.SND": SHARED}, "KTSONG.SND"),
    ({"KTSONG.SND": OTHER}, "KTSONG1.SND"),
    ({"KTSONG.SND": OTHER, "KTSONG1.SND": OTHER + OTHER}, "KTSONG2.SND"),
]
BAD = ["melody=@@not*base64", "melody=" + base64.urlsafe_b64encode(SHARED[:13]).decode().rstrip("=")]


def link_data(data):
    return "melody=" + base64.urlsafe_b64encode(data).decode().rstrip("=")


class MelodyLink(unittest.TestCase):
    def setUp(self):
        self.web = web_case.WebPage()

    def tearDown(self):
        self.web.close()

    def test_the_link_opens_its_melody_and_keeps_the_users_file(self):
        for before, opened in CASES:
            with self.subTest(before=sorted(before), opened=opened):
                self.web.close()
                self.web = web_case.WebPage()
                self.web.store(before)
                state = self.web.open(web_case.query("tunedit", args=NAME, fragment=link_data(SHARED)))
                self.assertEqual(state, "running")
                self.assertEqual(self.web.read_file(opened), SHARED)
                for name, data in before.items():
                    self.assertEqual(self.web.read_file(name), data, name + " was changed")
                part = opened[2:-4]
                want = native.NativeRun(web_case.BUILD_DIR, "tunedit", [], args=[part],
                                        files={opened: SHARED})
                try:
                    want_px, _ = want.screen()
                finally:
                    want.close()
                self.web.settle()
                got = self.web.screen()
                self.assertTrue(got == want_px, "the editor did not open %s: %s"
                                % (opened, web_case.describe_screen_difference(got, want_px)))

    def test_bad_data_stores_nothing(self):
        self.web.store({})
        files = self.web.files()
        for fragment in BAD:
            with self.subTest(fragment=fragment):
                self.web.page.navigate(self.web.server.url(
                    web_case.query("tunedit", args=NAME, fragment=fragment)))
                self.web.page.wait_for("typeof ktsuite === 'object' && ktsuite.message",
                                       what="the page's refusal")
                self.assertNotEqual(self.web.state(), "running", "the editor started on bad data")
                self.web.open(web_case.query("tunedit", args="DEMO"))
                self.assertEqual(self.web.files(), files)


if __name__ == "__main__":
    web_case.main()
