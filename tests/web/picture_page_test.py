"""paint's pictures in the page: a PNG stored in the browser opens to the
native headless run's screen, pixel for pixel (stb's decoder in the wasm,
libpng's natively), F6 stores a compressed 4-bit PNG of the same pixels,
undo works as natively, the files panel lists the pictures with a link
that opens them, and the screen's PNG is compressed too."""
import struct
import unittest
import zlib

import native
import web_case


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


ADAM7 = ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2))


def png(width, height, colour, depth, pixels, extra=b"", interlaced=False):
    """A PNG of pixels (rows of tuples of samples), packed and unfiltered."""

    def packed(rows):
        out = b""
        for row in rows:
            samples = [s for px in row for s in px]
            if depth == 16:
                line = b"".join(struct.pack(">H", s) for s in samples)
            elif depth == 8:
                line = bytes(samples)
            else:
                bits = "".join(format(s, "0%db" % depth) for s in samples)
                bits += "0" * (-len(bits) % 8)
                line = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))
            out += b"\0" + line
        return out

    if interlaced:
        raw = b""
        for x0, y0, dx, dy in ADAM7:
            rows = [[pixels[y][x] for x in range(x0, width, dx)] for y in range(y0, height, dy)]
            if rows and rows[0]:
                raw += packed(rows)
    else:
        raw = packed(pixels)
    head = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 1 if interlaced else 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + extra + chunk(b"IDAT", zlib.compress(raw)) +
            chunk(b"IEND", b""))


def fixtures():
    rgba = png(600, 420, 6, 8, [[((x * 3) % 256, (y * 5) % 256, (x * y) % 256, (x + y) % 256)
                                 for x in range(600)] for y in range(420)])
    palette = png(50, 30, 3, 2, [[((x + y) % 4,) for x in range(50)] for y in range(30)],
                  extra=chunk(b"PLTE", bytes([200, 30, 30, 20, 200, 90, 250, 250, 250])) + chunk(b"tRNS", b"\x80"))
    grey = png(37, 23, 0, 16, [[((x * 1800 + y * 900) % 65536,) for x in range(37)] for y in range(23)],
               interlaced=True)
    rgb = png(80, 60, 2, 8, [[(x * 3, 255 - y * 4, (x * y) % 256) for x in range(80)] for y in range(60)],
              extra=chunk(b"gAMA", struct.pack(">I", 30000)))
    return {"ALPHA.png": rgba, "PALETTE.png": palette, "GREY16.PNG": grey, "GAMMA.png": rgb}


DRAWING = ["x", "F1", "Right*4", "Esc", "F4", "Right*5", "Esc", "F5", "Enter", "Right*40", "Down*30", "Enter", "Esc",
           "F4", "Left*4", "Esc", "F5", "Enter", "Right*60", "Enter", "Esc"]


class PicturePage(unittest.TestCase):
    def setUp(self):
        self.web = web_case.WebPage()

    def tearDown(self):
        self.web.close()

    def test_a_stored_picture_opens_to_the_native_screen(self):
        self.assertEqual(self.web.open(web_case.query("paint", seed=3)), "running")
        for name, data in fixtures().items():
            self.web.write_file(name, data)
        for name, data in fixtures().items():
            with self.subTest(picture=name):
                want = native.NativeRun(web_case.BUILD_DIR, "paint", [], args=[name], files={name: data})
                try:
                    self.assertEqual(want.status, 3, want.stderr)
                    want_px, _ = want.screen()
                finally:
                    want.close()
                self.assertEqual(self.web.open(web_case.query("paint", args=name)), "running")
                self.web.settle()
                got = self.web.screen()
                self.assertTrue(got == want_px, web_case.describe_screen_difference(got, want_px))
        # The panel lists them, each with a link that opens it in paint.
        self.web.page.wait_for("document.querySelectorAll('#pictures li').length === 4", what="four pictures listed")
        links = self.web.page.evaluate("Array.from(document.querySelectorAll('#pictures a')).map(a => a.href)")
        self.assertTrue(any(l.endswith("index.html?app=paint&args=ALPHA.png") for l in links), links)

    def native_run(self, keys, saved, **how):
        """The native headless run's screen after keys, and the file it saved."""
        want = native.NativeRun(web_case.BUILD_DIR, "paint", keys, **how)
        try:
            self.assertEqual(want.status, 3, want.stderr)
            want_px, _ = want.screen()
            want_file = want.read(saved)
        finally:
            want.close()
        self.assertIsNotNone(want_file)
        return want_px, want_file

    def type_to_the_screen(self, keys, want_px):
        self.web.type(keys)
        self.web.settle()
        got = self.web.screen()
        self.assertTrue(got == want_px, web_case.describe_screen_difference(got, want_px))

    def test_f6_stores_the_native_pixels_compressed_and_undo_matches(self):
        want_px, want_file = self.native_run(DRAWING + ["F6", "Ctrl+Z"], "DIBUJO01.PNG", seed=4)
        self.assertEqual(self.web.open(web_case.query("paint", seed=4)), "running")
        self.type_to_the_screen(DRAWING + ["F6", "Ctrl+Z"], want_px)
        stored = self.web.read_file("DIBUJO01.PNG")
        self.assertIsNotNone(stored)
        self.assertEqual(stored[24:26], b"\x04\x03", "4-bit indexed")
        self.assertLess(len(stored), 4000, "compressed")
        self.assertEqual(native.indexed_png(stored), native.indexed_png(want_file))
        self.assertIn("DIBUJO01.PNG", self.web.files())
        # The screen's PNG, as the panel's button downloads it, is compressed too.
        size = self.web.page.evaluate(
            "Module._kt_browser_screen_png() ? Module.FS.readFile('/tmp/screen.png').length : -1")
        self.assertGreater(size, 0)
        self.assertLess(size, 20000)

    def test_a_png_from_the_disk_is_stored_as_it_is_and_other_files_are_not(self):
        self.assertEqual(self.web.open(web_case.query("paint", seed=3)), "running")
        data = fixtures()["PALETTE.png"]
        self.web.upload({"mi dibujo.png": data, "FALSO.png": b"GIF89a, not a PNG"})
        self.web.page.wait_for("ktsuite.message.includes('mi_dibujo.png guardado.') && "
                               "ktsuite.message.includes('FALSO.png: no es un dibujo PNG.')",
                               what="the upload's notice")
        self.assertEqual(self.web.read_file("mi_dibujo.png"), data)
        self.assertNotIn("FALSO.png", self.web.files())

    def test_f7_and_f8_open_and_store_pictures_as_natively(self):
        files = {"A.png": fixtures()["GAMMA.png"], "B.PNG": fixtures()["PALETTE.png"]}
        keys = (["F7"] + list("B.PNG") + ["Enter", "F5", "Right*20", "Esc", "F8", "Backspace*5"] + list("C") +
                ["Enter", "F7"] + list("none") + ["Enter"])
        want_px, want_file = self.native_run(keys, "C.PNG", args=["A.png"], files=files, seed=5)
        self.assertEqual(self.web.open(web_case.query("paint", seed=5)), "running")
        for name, data in files.items():
            self.web.write_file(name, data)
        self.assertEqual(self.web.open(web_case.query("paint", seed=5, args="A.png")), "running")
        self.type_to_the_screen(keys, want_px)
        stored = self.web.read_file("C.PNG")
        self.assertIsNotNone(stored)
        self.assertEqual(native.indexed_png(bytes(stored)), native.indexed_png(want_file))
        self.assertEqual(self.web.read_file("B.PNG"), files["B.PNG"], "the picture opened stays as it was")
        self.assertIn("C.PNG", self.web.files())


if __name__ == "__main__":
    web_case.main()
