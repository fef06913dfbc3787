"""The page's conversions are the converter's: ktsuite.convert and the files
panel's WAV, MIDI and ringtone text downloads give the native ktsuite-convert's bytes; a
.mid or ringtone .txt brought in by upload or drag and drop becomes the
melody the native converter makes, under KTNAME.SND or the next free
KTNAME1.SND, with the converter's own words in the panel. And the printout
prints: the Imprimir button opens the browser's print dialog, and printed,
the page shows the listing alone, in a monospaced font."""
import base64
import json
import os
import struct
import subprocess
import tempfile
import unittest

import web_case

DEMO = web_case.DEMO
CONVERTER = os.path.join(web_case.BUILD_DIR, "convert", "ktsuite-convert")
# Silent, lowest, highest, 0 ms, a negative duration, trailing bytes.
EDGES = b"".join(struct.pack("<hhhh", f, ms, 0, 0)
                 for f, ms in [(10, 7), (19, 40), (8570, 25), (440, 0), (1000, -10), (523, 333)]) + b"xy"

# Downloads are caught at the link's click: name, type and bytes (the blob
# its address was made for: the site's policy lets nothing fetch a blob).
CATCH_DOWNLOADS = """(() => {
  window.__downloads = [];
  const blobs = new Map();
  const make = URL.createObjectURL;
  URL.createObjectURL = (b) => { const url = make(b); blobs.set(url, b); return url; };
  HTMLAnchorElement.prototype.click = function () {
    if (!this.download) return;
    const name = this.download;
    const b = blobs.get(this.href);
    window.__downloads.push(b.arrayBuffer().then(a => ({name, type: b.type, bytes: new Uint8Array(a)})));
  };
})();"""


def native_convert(name, data, out, args=()):
    """The native converter on the file: (status, output bytes or None, its standard error)."""
    with tempfile.TemporaryDirectory() as d:
        with open(os.path.join(d, name), "wb") as f:
            f.write(data)
        r = subprocess.run([CONVERTER] + list(args) + [name, out], cwd=d, capture_output=True)
        path = os.path.join(d, out)
        made = None
        if os.path.exists(path):
            with open(path, "rb") as f:
                made = f.read()
        return r.returncode, made, r.stderr.decode()


def midi(*tracks, fmt=0):
    def q(v):
        out = [v & 0x7F]
        while v > 0x7F:
            v >>= 7
            out.insert(0, 0x80 | (v & 0x7F))
        return bytes(out)
    data = b"MThd" + struct.pack(">IHHH", 6, fmt, len(tracks), 500)
    for events in tracks:
        body = b"".join(q(t) + bytes(e) for t, e in events) + b"\x00\xff\x2f\x00"
        data += b"MTrk" + struct.pack(">I", len(body)) + body
    return data


SONG = midi([(0, [0x90, 69, 100]), (250, [0x90, 76, 100]), (100, [0x80, 76, 0]), (150, [0x80, 69, 0]),
             (30, [0x90, 60, 90]), (400, [0x80, 60, 0])])
RING = b"tune:d=8,o=5,b=140:c6,p,4e6.,g#"
RINGS = b"first:d=8,o=5,b=140:c6,p,4e6\nsecond:d=4,o=5,b=100:g,a\n"  # a collection: the first is taken
DRUMS = midi([(0, [0x99, 38, 100]), (100, [0x89, 38, 0])])
LONG = midi([e for i in range(650) for e in ((0, [0x90, 60 + i % 24, 100]), (10, [0x80, 60 + i % 24, 0]))])


class ConvertPage(unittest.TestCase):
    def setUp(self):
        self.web = web_case.WebPage()
        self.web.page.add_script_on_new_document(CATCH_DOWNLOADS)
        self.assertEqual(self.web.open(web_case.query("tunedit", args="DEMO")), "running")
        self.web.page.wait_for("document.querySelectorAll('#files li').length > 0", what="the files panel")

    def tearDown(self):
        self.web.close()

    def page_convert(self, name, fmt):
        return self.web.page.evaluate_bytes("ktsuite.convert(%s, %s)" % (json.dumps(name), json.dumps(fmt)))

    def test_exports_are_the_converters_byte_for_byte(self):
        self.web.write_file("KTEDGES.SND", EDGES)
        for name, data in ((DEMO, web_case.demo_bytes()), ("KTEDGES.SND", EDGES)):
            for fmt, ending in (("wav", ".wav"), ("midi", ".mid"), ("txt", ".txt")):
                with self.subTest(name=name, format=fmt):
                    status, want, err = native_convert(name, data, name[2:-4] + ending)
                    self.assertEqual(status, 0, err)
                    got = self.page_convert(name, fmt)
                    self.assertTrue(got == want, "%s as %s: the page's %s bytes are not the converter's %d"
                                    % (name, fmt, None if got is None else len(got), len(want)))
        # A melody the editor saved in the page as a new file converts too.
        self.assertEqual(self.web.open(web_case.query("tunedit", args="NEW")), "running")
        self.web.type(["d", "Up*3", "f", "Up*20", "q"])
        self.web.settle()
        saved = self.web.read_file("KTNEW.SND")
        self.assertEqual(len(saved or b""), 8, "the editor's new melody can't be read")
        self.assertEqual(self.page_convert("KTNEW.SND", "midi"), native_convert("KTNEW.SND", saved, "NEW.mid")[1])
        refused = self.web.page.evaluate(
            "ktsuite.convert('KTNONE.SND', 'wav').then(() => 'converted', e => 'refused: ' + e.message)")
        self.assertTrue(refused.startswith("refused"), refused)

    def test_the_panels_buttons_download_them(self):
        demo = web_case.demo_bytes()
        for text, fmt, ending, kind in (("WAV", "wav", ".wav", "audio/wav"), ("MIDI", "midi", ".mid", "audio/midi"),
                                        ("Tono", "txt", ".txt", "text/plain")):
            with self.subTest(button=text):
                self.web.page.evaluate("""(() => { window.__downloads = [];
                    const li = [...document.querySelectorAll('#files li')]
                      .find(l => l.querySelector('span').textContent.startsWith('KTDEMO.SND'));
                    [...li.querySelectorAll('button')].find(b => b.textContent === %s).click(); })()"""
                                       % json.dumps(text))
                self.web.page.wait_for("window.__downloads.length === 1", what="the download")
                got = self.web.page.evaluate("""window.__downloads[0].then(d => ({name: d.name, type: d.type,
                    bytes: btoa(String.fromCharCode(...d.bytes.subarray(0, 30000))), size: d.bytes.length}))""")
                status, want, _ = native_convert(DEMO, demo, "DEMO" + ending)
                self.assertEqual(got["name"], "DEMO" + ending)
                self.assertEqual(got["type"], kind)
                self.assertEqual(got["size"], len(want))
                self.assertEqual(base64.b64decode(got["bytes"]), want[:30000])

    def drop(self, name, data):
        self.web.page.evaluate("""(() => { const dt = new DataTransfer();
            dt.items.add(new File([Uint8Array.from(atob(%s), c => c.charCodeAt(0))], %s));
            document.dispatchEvent(new DragEvent('drop', {dataTransfer: dt, bubbles: true, cancelable: true})); })()"""
                               % (json.dumps(base64.b64encode(data).decode()), json.dumps(name)))

    def wait_file(self, name):
        self.web.page.wait_for("ktsuite.files().includes(%s)" % json.dumps(name), what=name)
        return self.web.read_file(name)

    def messages(self):
        return self.web.page.evaluate("(() => { const m = document.getElementById('converter-messages');"
                                      " return m.hidden ? '' : m.textContent; })()")

    def test_uploads_and_drops_become_the_converters_melodies(self):
        status, want_song, _ = native_convert("song.mid", SONG, "KTsong.SND")
        self.assertEqual(status, 0)
        status, want_ring, _ = native_convert("tune.txt", RING, "KTtune.SND")
        self.assertEqual(status, 0)
        self.web.upload({"song.mid": SONG, "tune.txt": RING})
        self.assertEqual(self.wait_file("KTsong.SND"), want_song)
        self.assertEqual(self.wait_file("KTtune.SND"), want_ring)
        # The same names again: the next free ones, the first files kept.
        self.web.upload({"song.mid": SONG})
        self.assertEqual(self.wait_file("KTsong1.SND"), want_song)
        self.drop("song.mid", SONG)
        self.assertEqual(self.wait_file("KTsong2.SND"), want_song)
        self.assertEqual(self.web.read_file("KTsong.SND"), want_song)
        self.web.page.wait_for("document.getElementById('notice').textContent.includes('KTsong2.SND')",
                               what="the notice of the drop")

    def test_the_converters_words_are_shown(self):
        for name, data, stored, says in (("long.mid", LONG, "KTlong.SND", "600 notes kept, 50 dropped"),
                                         ("rings.txt", RINGS, "KTrings.SND", "2 ringtones, one a line: the first")):
            with self.subTest(name=name):
                status, want, said = native_convert(name, data, stored)
                self.assertEqual(status, 0)
                self.assertIn(says, said)
                self.drop(name, data)
                self.assertEqual(self.wait_file(stored), want)
                self.web.page.wait_for("document.getElementById('converter-messages').textContent.includes(%s)"
                                       % json.dumps(says), what="the message")
                self.assertEqual(self.messages(), said.rstrip("\n"))
        for name, data in (("bad.mid", b"MThd\x00\x00\x00\x06\x00\x02\x00\x01\x01\xf4"),
                           ("bad.txt", b"x:d=4:c,,d"), ("drums.mid", DRUMS), ("pauses.txt", b"p:d=4:p,8p")):
            with self.subTest(name=name):
                files = self.web.files()
                status, out, said = native_convert(name, data, "KTbad.SND")
                self.assertEqual((status, out), (2, None))
                self.drop(name, data)
                self.web.page.wait_for("document.getElementById('notice').textContent.includes(%s)"
                                       % json.dumps(name + ": no se pudo convertir"), what="the refusal")
                self.assertEqual(self.messages(), said.rstrip("\n"))
                self.assertEqual(self.web.files(), files, "a refused file stored something")

    def test_the_printout_prints_alone_in_a_monospaced_font(self):
        self.web.type(["i"])
        self.web.page.wait_for("!document.getElementById('printout').hidden", what="the printout")
        want = self.web.printed().decode("cp437")
        self.assertIn("Duración", want)
        shown = self.web.page.evaluate("document.getElementById('printout-text').textContent")
        self.assertEqual(shown, want)
        self.web.page.evaluate("window.__printed = 0; window.print = () => { window.__printed += 1; };"
                               "document.getElementById('printout-print').click()")
        self.assertEqual(self.web.page.evaluate("window.__printed"), 1)
        self.web.page.call("Emulation.setEmulatedMedia", media="print")
        printed = self.web.page.evaluate("document.body.innerText")
        self.assertEqual(printed.replace("\r", "").strip(), want.replace("\r", "").strip())
        font = self.web.page.evaluate("getComputedStyle(document.getElementById('printout-text')).fontFamily")
        self.assertIn("monospace", font)
        self.web.page.call("Emulation.setEmulatedMedia", media="")
        self.assertNotEqual(self.web.page.evaluate("document.body.innerText").strip(), printed.strip())


if __name__ == "__main__":
    web_case.main()
