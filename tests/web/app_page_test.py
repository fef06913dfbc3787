"""The page plays and shares like an app: tuneplay pauses and goes on (the
same sound as the native run, the rest of the note after the pause), stops,
and plays again; a link opens tuneplay to listen, and the files panel
offers it beside the editor's; Compartir hands the file and the link to the
system where the browser can share, Copiar enlace puts the link on the
clipboard elsewhere; the manifest has what an installed app needs and
Chromium finds nothing against installing it; Instalar asks the browser's
own question; files opened with the app or shared to it are stored and
opened."""
import base64
import json
import os
import struct
import tempfile
import unittest

import native
import sound_segments
import web_case
from convert_page_test import RING, native_convert

NOTES = [(523, 400), (10, 200), (784, 400), (659, 400)]
NAME = "PLAYED"
FILE = "KT%s.SND" % NAME

# A stand-in for the system's share sheet, where Chromium on Linux has none:
# what the page hands it, files as bytes.
SHARE_SHEET = """(() => { window.__ktShared = [];
  navigator.canShare = (d) => true;
  navigator.share = (d) => { window.__ktShared.push(Promise.all((d.files || []).map(f => f.arrayBuffer()
      .then(a => ({name: f.name, type: f.type, bytes: btoa(String.fromCharCode(...new Uint8Array(a)))}))))
      .then(files => ({title: d.title, url: d.url || null, files}))); return Promise.resolve(); }; })();"""

# A stand-in for the launch of the installed app with files (the system's
# file handling): window.launchQueue hands the page the files of __ktLaunch.
def launch_queue(files):
    return """(() => { const files = %s;
  Object.defineProperty(window, 'launchQueue', {configurable: true, value: {setConsumer: (take) => setTimeout(() => take({files: files.map(([name, b64]) => ({
      getFile: async () => new File([Uint8Array.from(atob(b64), c => c.charCodeAt(0))], name)}))}))}}); })();""" % (
        json.dumps([[n, base64.b64encode(b).decode()] for n, b in files]))


def melody(notes):
    return b"".join(struct.pack("<hhhh", f, ms, 440, 440) for f, ms in notes)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


class AppPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        want = native.NativeRun(web_case.BUILD_DIR, "tuneplay", [], args=[NAME], files={FILE: melody(NOTES)},
                                snap=False, sound_wav=True)
        try:
            cls.want_sound = want.sound()
        finally:
            want.close()

    def setUp(self):
        self.web = web_case.WebPage()

    def tearDown(self):
        self.web.close()

    def sound_length(self):
        return self.web.page.evaluate("ktsuite.sound().length")

    def test_the_player_pauses_goes_on_and_plays_the_same_sound(self):
        self.web.store({FILE: melody(NOTES)})
        self.web.emulate("portrait")
        self.assertEqual(self.web.open(web_case.query("tuneplay", args=NAME, soundlog=True)), "running")
        self.web.page.wait_for("document.getElementById('playing-note').textContent.startsWith('Nota 1 ')",
                               what="the first note")
        self.web.page.pump(0.15)
        self.web.touch("#player-pause")
        self.assertEqual(self.web.page.evaluate("document.getElementById('player-pause').textContent"), "Seguir")
        self.web.page.pump(0.2)
        held = (self.sound_length(), self.web.page.evaluate("document.getElementById('playing-note').textContent"))
        self.web.page.pump(1.0)
        self.assertEqual((self.sound_length(), self.web.page.evaluate(
            "document.getElementById('playing-note').textContent")), held, "the player went on in its pause")
        self.assertEqual(self.web.page.evaluate("ktsuite.audio"), "suspended")
        self.web.touch("#player-pause")
        self.assertEqual(self.web.wait_state(["ended"]), "ended")
        self.assertEqual(self.web.exit_status(), 0)
        self.assertEqual(self.web.page.evaluate_bytes("ktsuite.sound()"), self.want_sound)
        self.web.page.pump(0.5)
        heard = sound_segments.measure(self.web.page.evaluate_bytes("ktsuite.heard()"))
        want = sound_segments.expected(NOTES)
        self.assertEqual([k for k, _, _ in heard], [k for k, _, _ in want], heard)
        for (_, ms, _), (_, want_ms, _) in zip(heard, want):
            self.assertLessEqual(abs(ms - want_ms), 2.0, "heard %s, not %s" % (heard, want))

    def test_the_player_stops_and_plays_again(self):
        self.web.store({FILE: melody(NOTES)})
        self.assertEqual(self.web.open(web_case.query("tuneplay", args=NAME, soundlog=True)), "running")
        self.web.page.wait_for("document.getElementById('playing-note').textContent.startsWith('Nota 2 ')",
                               what="the second note")
        self.web.mouse_click("#player-stop")
        self.assertEqual(self.web.wait_state(["ended"]), "ended")
        self.assertEqual(self.web.exit_status(), 0)
        stopped = self.sound_length()
        self.web.page.pump(0.5)
        self.assertEqual(self.sound_length(), stopped, "sound after the stop")
        self.assertLess(stopped * 2, len(self.want_sound), "the melody played on")
        self.assertEqual(self.web.page.evaluate("document.getElementById('restart').textContent"), "Tocar otra vez")
        self.web.page.evaluate("window.__ktBefore = true")
        self.web.mouse_click("#restart")
        self.web.page.wait_for("!window.__ktBefore && typeof ktsuite === 'object' && ktsuite.state === 'ended'",
                               timeout=20, what="the melody played again")
        self.assertEqual(self.web.page.evaluate_bytes("ktsuite.sound()"), self.want_sound)

    def panel_links(self):
        # A link is made when it is about to be followed or copied: focused first.
        return self.web.page.evaluate("""Object.fromEntries(Array.from(document.querySelectorAll('#files li'), li => [
            li.querySelector('span').textContent.split(' ')[0],
            Object.fromEntries(Array.from(li.querySelectorAll('a, button'), e => {
              e.dispatchEvent(new Event('focus'));
              return [e.textContent, e.href || null];
            }))]))""")

    def test_a_link_to_listen_plays_the_melody_after_a_tap(self):
        self.web.store({FILE: melody(NOTES)})
        row = self.panel_links()[FILE]
        self.assertIn("Enlace", row)
        self.assertIn("app=tunedit&", row["Enlace"])
        listen = row["Oír"]
        self.assertIn("app=tuneplay&args=" + NAME + "#melody=", listen)
        self.web.close()
        self.web = web_case.WebPage(autoplay=False)  # a new browser, the link from elsewhere
        self.web.emulate("portrait")
        self.web.page.navigate(self.web.server.url(listen.split("/", 3)[3]))  # the same link on this browser's server
        self.web.page.wait_for("!document.getElementById('cover').hidden", what="the cover")
        self.assertEqual(self.web.page.evaluate("document.getElementById('cover-name').textContent"), FILE)
        self.web.touch("#cover")
        self.assertEqual(self.web.wait_state(["ended"], timeout=20), "ended")
        self.assertEqual(self.web.read_file(FILE), melody(NOTES), "the link's melody is not stored")
        self.assertEqual(self.web.page.evaluate("document.getElementById('playing-name').textContent"), FILE)

    def test_copy_link_where_the_browser_shares_nothing(self):
        self.web.store({FILE: melody(NOTES), "DIBUJO.png": open(os.path.join(web_case.SITE_DIR, "paint.png"), "rb").read()})
        self.web.page.call("Browser.grantPermissions", origin=self.web.server.url().rstrip("/"),
                           permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
        self.web.page.wait_for("document.querySelectorAll('#pictures li').length === 1", what="the picture's row")
        row = self.panel_links()[FILE]
        self.assertNotIn("Compartir", row)
        self.assertEqual(self.web.page.evaluate(
            "Array.from(document.querySelectorAll('#pictures li button'), b => b.textContent)"), ["Descargar", "Borrar"])
        row = self.web.page.evaluate("Array.from(document.querySelectorAll('#files li'))"
                                     ".findIndex(li => li.textContent.startsWith(%s))" % json.dumps(FILE))
        self.web.mouse_click("#files li:nth-child(%d) button:last-child" % (row + 1))
        self.web.page.wait_for("ktsuite.message.startsWith('Enlace de')", what="the copy's notice")
        for name, r in self.panel_links().items():
            if name == FILE:
                self.assertEqual(self.web.page.evaluate("navigator.clipboard.readText()"), r["Oír"])

    def test_compartir_hands_the_file_and_the_link_to_the_system(self):
        picture = open(os.path.join(web_case.SITE_DIR, "paint.png"), "rb").read()
        self.web.page.add_script_on_new_document(SHARE_SHEET)
        self.web.store({FILE: melody(NOTES), "DIBUJO.png": picture})
        self.web.page.wait_for("document.querySelectorAll('#pictures li').length === 1", what="the picture's row")
        listen = self.panel_links()[FILE]["Oír"]
        for selector, name, data, url in (("#files li:has(span[title]), #files li", FILE, melody(NOTES), listen),
                                          ("#pictures li", "DIBUJO.png", picture, None)):
            with self.subTest(name=name):
                self.web.page.evaluate("window.__ktShared.length = 0")
                row = "Array.from(document.querySelectorAll(%s)).find(li => li.textContent.startsWith(%s))" % (
                    json.dumps(selector), json.dumps(name))
                self.web.page.evaluate("Array.from(%s.querySelectorAll('button')).find(b => b.textContent === "
                                       "'Compartir').click()" % row)
                shared = self.web.page.evaluate("Promise.all(window.__ktShared)")
                self.assertEqual(len(shared), 1)
                self.assertEqual(shared[0]["url"], url)
                self.assertEqual([(f["name"], base64.b64decode(f["bytes"])) for f in shared[0]["files"]], [(name, data)])

    def test_the_manifest_makes_an_installable_app(self):
        self.assertEqual(self.web.open(web_case.query(), until=["landing"]), "landing")
        self.web.page.wait_for("navigator.serviceWorker.ready.then(r => !!r.active)", what="an active service worker")
        self.assertEqual(self.web.page.call("Page.getInstallabilityErrors")["installabilityErrors"], [])
        got = self.web.page.call("Page.getAppManifest")
        self.assertEqual(got.get("errors"), [])
        m = json.loads(got["data"])
        self.assertTrue(m["id"])
        self.assertEqual(m["orientation"], "any")
        for shot in m["screenshots"]:
            self.assertEqual("%dx%d" % png_size(os.path.join(web_case.SITE_DIR, shot["src"])), shot["sizes"])
        self.assertEqual(sorted(s["form_factor"] for s in m["screenshots"]), ["narrow", "wide"])
        (maskable,) = [i for i in m["icons"] if i.get("purpose") == "maskable"]
        self.assertEqual("%dx%d" % png_size(os.path.join(web_case.SITE_DIR, maskable["src"])), maskable["sizes"])
        taken = {e for h in m["file_handlers"] for exts in h["accept"].values() for e in exts}
        self.assertTrue({".snd", ".mid", ".png", ".txt"} <= taken, taken)
        share = m["share_target"]
        self.assertEqual(share["method"], "POST")
        self.assertTrue({".snd", ".mid", ".png", ".txt"} <= set(share["params"]["files"][0]["accept"]))
        apple = self.web.page.evaluate("document.querySelector('link[rel=apple-touch-icon]').getAttribute('href')")
        self.assertEqual(png_size(os.path.join(web_case.SITE_DIR, apple)), (180, 180))
        self.assertTrue(self.web.page.evaluate(
            "!!document.querySelector('meta[name=apple-mobile-web-app-status-bar-style]')"))
        self.assertEqual(self.web.open(web_case.query("tunedit", args="DEMO")), "running")
        self.assertEqual(self.web.page.call("Page.getInstallabilityErrors")["installabilityErrors"], [])

    def test_instalar_asks_the_browsers_question(self):
        self.assertEqual(self.web.open(web_case.query(), until=["landing"]), "landing")
        shown = "Array.from(document.querySelectorAll('.install')).filter(b => b.getClientRects().length).length"
        self.assertEqual(self.web.page.evaluate(shown), 0)
        self.web.page.evaluate("""(() => { window.__ktAsked = 0; const e = new Event('beforeinstallprompt');
            e.prompt = () => { window.__ktAsked += 1; return Promise.resolve(); };
            e.userChoice = Promise.resolve({outcome: 'accepted'}); dispatchEvent(e); })()""")
        self.assertEqual(self.web.page.evaluate(shown), 1)
        self.web.mouse_click("#landing .install")
        self.assertEqual(self.web.page.evaluate("window.__ktAsked"), 1)
        self.assertEqual(self.web.page.evaluate(shown), 0)

    def test_files_opened_with_the_app_are_stored_and_opened(self):
        status, ring_melody, _ = native_convert("tune.txt", RING, "KTtune.SND")
        self.assertEqual(status, 0)
        picture = open(os.path.join(web_case.SITE_DIR, "tunedit.png"), "rb").read()
        for files, app, stored, opened in (([(FILE, melody(NOTES))], "tunedit", {FILE: melody(NOTES)}, FILE),
                                           ([("tune.txt", RING)], "tunedit", {"KTtune.SND": ring_melody}, "KTtune.SND"),
                                           ([("mi dibujo.png", picture)], "paint", {"mi_dibujo.png": picture}, None)):
            with self.subTest(files=[n for n, _ in files]):
                self.web.close()
                self.web = web_case.WebPage()
                self.web.page.add_script_on_new_document(launch_queue(files))
                self.assertEqual(self.web.open("index.html?app=%s&opened=1" % ("paint" if app == "paint" else
                                                                                "tunedit")), "running")
                for name, data in stored.items():
                    self.assertEqual(self.web.read_file(name), data)
                self.web.settle()
                if opened:
                    want = web_case.native_screen("tunedit", [], args=[opened[2:-4]], files=stored)
                    got = self.web.screen()
                    self.assertTrue(got == want, web_case.describe_screen_difference(got, want))
                else:
                    self.assertIn("args=mi_dibujo.png", self.web.page.evaluate("location.href"))

    def test_a_file_shared_to_the_app_comes_through_the_worker(self):
        self.assertEqual(self.web.open(web_case.query(), until=["landing"]), "landing")
        self.web.page.wait_for("navigator.serviceWorker.ready.then(r => !!r.active)", what="an active service worker")
        self.web.open(web_case.query(), until=["landing"])
        self.web.page.wait_for("!!navigator.serviceWorker.controller", what="a controlling worker")
        # What a share from another app sends: a form's POST to the share target.
        self.web.page.evaluate("""(() => { const f = document.createElement('form'); f.method = 'POST';
            f.enctype = 'multipart/form-data'; f.action = 'index.html?app=tunedit&shared=1'; f.id = 'share';
            const i = document.createElement('input'); i.type = 'file'; i.name = 'files'; i.id = 'shared-file';
            f.appendChild(i); document.body.appendChild(f); })()""")
        folder = tempfile.mkdtemp(prefix="kt-share-")
        path = os.path.join(folder, FILE)
        with open(path, "wb") as f:
            f.write(melody(NOTES))
        root = self.web.page.call("DOM.getDocument")["root"]["nodeId"]
        node = self.web.page.call("DOM.querySelector", nodeId=root, selector="#shared-file")["nodeId"]
        self.web.page.call("DOM.setFileInputFiles", nodeId=node, files=[path])
        self.web.page.evaluate("document.getElementById('share').submit()")
        self.web.page.wait_for("typeof ktsuite === 'object' && ktsuite.state === 'running' && "
                               "location.search.includes('args=')", timeout=30, what="tunedit on the shared melody")
        os.remove(path)
        os.rmdir(folder)
        self.assertEqual(self.web.read_file(FILE), melody(NOTES))
        self.assertIn("args=" + NAME, self.web.page.evaluate("location.href"))
        self.web.settle()
        want = web_case.native_screen("tunedit", [], args=[NAME], files={FILE: melody(NOTES)})
        got = self.web.screen()
        self.assertTrue(got == want, web_case.describe_screen_difference(got, want))


if __name__ == "__main__":
    web_case.main()
