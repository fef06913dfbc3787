"""What tunedit prints, printed from the page: the browser's print (a PDF
made by Chromium itself) holds every line of the listing the native run
prints, on a phone held either way, a small phone, a tablet and the
desktop, with the on-screen keys shown, hidden or the menu open over them;
Imprimir prints the same; and the printout downloads in UTF-8 while the
stored file keeps the program's code page 437 bytes."""
import base64
import os
import shutil
import subprocess
import tempfile
import unittest

import native
import web_case

DEMO = web_case.DEMO
# Each layout of the page as the user leaves it before printing: what to
# tap for it, and to leave it again.
LAYOUTS = [("keys shown", None, None), ("menu open", "[data-page=menu]", "#menu-close"),
           ("keys hidden", "[data-page=hide]", "#keys-toggle")]
# Blobs the page makes, with their declared type, as downloads take them.
BLOB_TYPES = """(() => { window.__ktBlobTypes = [];
  const make = URL.createObjectURL;
  URL.createObjectURL = (b) => { window.__ktBlobTypes.push(b.type); return make.call(URL, b); }; })();"""


def native_listing():
    run = native.NativeRun(web_case.BUILD_DIR, "tunedit", ["i"], args=["DEMO"], files={DEMO: web_case.demo_bytes()})
    try:
        return run.printed()
    finally:
        run.close()


def words(line):
    return " ".join(line.split())


class PrintPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.listing = native_listing()
        cls.lines = [words(l) for l in cls.listing.decode("cp437").splitlines() if l.strip()]
        if shutil.which("pdftotext") is None:
            raise unittest.SkipTest("pdftotext (poppler-utils) is not installed")

    def setUp(self):
        self.web = None
        self.folder = tempfile.mkdtemp(prefix="kt-print-")

    def tearDown(self):
        if self.web:
            self.web.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def pdf_text(self):
        pdf = os.path.join(self.folder, "page.pdf")
        with open(pdf, "wb") as f:
            f.write(base64.b64decode(self.web.page.call("Page.printToPDF", timeout=60)["data"]))
        return subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, check=True,
                              text=True).stdout

    def print_listing(self, profile, script=None):
        """A fresh browser's tunedit prints the demo melody once."""
        if self.web:
            self.web.close()
        self.web = web_case.WebPage()
        if script:
            self.web.page.add_script_on_new_document(script)
        self.web.emulate(profile)
        self.assertEqual(self.web.open(web_case.query("tunedit", args="DEMO")), "running")
        if profile == "desktop":
            self.web.type(["i"])
        else:
            self.web.tap_keys(["I"])
        self.web.page.wait_for("!document.getElementById('printout').hidden", what="the printout")
        self.assertEqual(self.web.printed(), self.listing)

    def test_every_note_line_is_printed_on_every_profile_and_layout(self):
        self.assertGreater(len(self.lines), 100, "the demo's listing is its 124 notes")
        for profile in web_case.PROFILES:
            self.print_listing(profile)
            for layout, into, out in LAYOUTS if profile != "desktop" else [("desktop", None, None)]:
                with self.subTest(profile=profile, layout=layout):
                    if into:
                        self.web.touch(into)
                    got = [words(l) for l in self.pdf_text().splitlines() if l.strip()]
                    self.assertEqual(got, self.lines, "the PDF is not the listing alone")
                    if out:
                        self.web.touch(out)

    def test_imprimir_prints_the_listing_from_the_menu(self):
        self.print_listing("portrait")
        self.web.page.evaluate("window.__ktPrinted = 0; window.print = () => { window.__ktPrinted += 1; }")
        self.web.touch("[data-page=menu]")
        self.web.touch("#printout-print")
        self.assertEqual(self.web.page.evaluate("window.__ktPrinted"), 1)
        got = [words(l) for l in self.pdf_text().splitlines() if l.strip()]
        self.assertEqual(got, self.lines)

    def test_the_download_is_utf8_and_the_stored_file_code_page_437(self):
        self.assertIn(b"\xa2", self.listing, "the heading's ó is byte 162")
        for profile in ("portrait", "desktop"):
            with self.subTest(profile=profile):
                self.print_listing(profile, BLOB_TYPES)
                self.web.page.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=self.folder)
                if profile == "portrait":
                    self.web.touch("[data-page=menu]")
                    self.web.touch("#printout-download")
                else:
                    self.web.click("#printout-download")
                path = os.path.join(self.folder, "LPT1.TXT")
                for _ in range(200):
                    if os.path.exists(path) and os.path.getsize(path) > 0:
                        break
                    self.web.page.pump(0.05)
                with open(path, "rb") as f:
                    got = f.read()
                os.remove(path)
                self.assertEqual(got, "\ufeff".encode() + self.listing.decode("cp437").encode("utf-8"))
                self.assertIn("Duración".encode("utf-8"), got)
                self.assertEqual(self.web.page.evaluate("window.__ktBlobTypes"), ["text/plain;charset=utf-8"])
                self.assertEqual(self.web.read_file("LPT1.TXT"), self.listing)


if __name__ == "__main__":
    web_case.main()
