"""A site update never runs mixed files: with a program open, a changed
build served under the same address is fetched whole by the service worker
as a new version; the open page says so ("Hay una versión nueva:
recargar") and goes on with the version it started with until it is asked
to reload; a page opened meanwhile runs the old version whole, even for the
files it loads later (the converter); the reloaded page runs the new one
whole; and the old version is dropped once no page uses it."""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

import web_case

# (profile, the program open, whose own script the new build changes)
CASES = [
    ("portrait", "tunedit"),
    ("landscape", "paint"),
    ("small", "tunedit"),
    ("tablet", "paint"),
    ("desktop", "tunedit"),
]
CHANGED = ("ktsuite.js", "ktsuite-convert.js")  # besides the program's script
BUILD = "(window.__ktNewBuild || []).slice().sort().join(' ')"  # the new build's files a page runs
CACHES = "caches.keys().then(k => k.filter(n => n.startsWith('ktsuite-') && n !== 'ktsuite-pages').sort())"
CONVERT = "ktsuite.convert(%r, 'midi').then(b => b.length)" % web_case.DEMO


def rebuild(site, changed):
    """The site changed as a new build changes it: those files, and the worker that names the version."""
    for name in changed:
        with open(os.path.join(site, name), "a") as f:
            f.write("\n;window.__ktNewBuild = (window.__ktNewBuild || []).concat(%r);\n" % name)
    subprocess.run([shutil.which("cmake") or "cmake", "-DSITE=" + site,
                    "-DTEMPLATE=" + os.path.join(web_case.SOURCE_DIR, "platform", "web", "sw.js.in"),
                    "-P", os.path.join(web_case.SOURCE_DIR, "platform", "web", "write_worker.cmake")], check=True)
    with open(os.path.join(site, "sw.js")) as f:
        return "ktsuite-" + re.search(r"VERSION\s*=\s*[\"']([0-9a-f]+)", f.read()).group(1)


class SiteUpdate(unittest.TestCase):
    def setUp(self):
        self.site = tempfile.mkdtemp(prefix="kt-site-")
        shutil.rmtree(self.site)
        shutil.copytree(web_case.SITE_DIR, self.site)
        self.web = None

    def tearDown(self):
        if self.web:
            self.web.close()
        shutil.rmtree(self.site, ignore_errors=True)

    def program_tab(self, profile, program):
        tab = self.web.another_tab()
        tab.emulate(profile)
        args = "DEMO" if program == "tunedit" else None
        self.assertEqual(tab.open(web_case.query(program, args=args, seed=3)), "running")
        return tab

    def test_a_new_build_runs_only_whole_and_when_asked(self):
        for profile, program in CASES:
            with self.subTest(profile=profile, program=program):
                if self.web:
                    self.web.close()
                    shutil.rmtree(self.site)
                    shutil.copytree(web_case.SITE_DIR, self.site)
                self.web = web_case.WebPage(site=self.site)
                a = self.program_tab(profile, program)
                a.page.wait_for("!!navigator.serviceWorker.controller", timeout=30, what="a controlling worker")
                old = a.page.evaluate(CACHES)
                self.assertEqual(len(old), 1, old)

                new = rebuild(self.site, CHANGED + (program + ".js",))
                a.page.evaluate("window.__ktBefore = true; navigator.serviceWorker.getRegistration()"
                                ".then(r => r.update()).then(() => true)")
                said = a.page.wait_for("ktsuite.message.startsWith('Hay una versión nueva') && ktsuite.message",
                                       timeout=30, what="the new version's notice")
                self.assertEqual(said, "Hay una versión nueva:")
                self.assertEqual(a.page.evaluate("document.querySelector('#notice-actions button').textContent"), "recargar")
                self.assertEqual(sorted(a.page.evaluate(CACHES)), sorted(old + [new]), "not fetched whole")
                a.page.pump(1.0)
                self.assertTrue(a.page.evaluate("window.__ktBefore === true"), "reloaded unasked")
                self.assertEqual(a.page.evaluate(BUILD), "")

                # A page opened now runs the old version, whole, also what it loads later.
                b = self.program_tab(profile, "tunedit")
                self.assertEqual(b.page.evaluate(BUILD), "")
                self.assertGreater(b.page.evaluate(CONVERT), 0)
                self.assertEqual(b.page.evaluate(BUILD), "")

                # Asked, the page reloads into the new version, whole.
                if profile in web_case.TOUCH_PROFILES:
                    a.touch("#notice-actions button")
                else:
                    a.page.evaluate("document.querySelector('#notice-actions button').click()")
                a.page.wait_for("typeof ktsuite === 'object' && ktsuite.state === 'running' && !window.__ktBefore",
                                timeout=30, what="the reloaded page")
                self.assertGreater(a.page.evaluate(CONVERT), 0)
                self.assertEqual(a.page.evaluate(BUILD), " ".join(sorted(CHANGED + (program + ".js",))))

                # The other page goes on with the old version; once it is gone, so is that version.
                c = self.web.another_tab()
                self.assertEqual(c.open(web_case.query("tuneplay", args="NONE")), "ended")
                self.assertEqual(b.page.evaluate(BUILD), "")
                self.assertEqual(sorted(a.page.evaluate(CACHES)), sorted(old + [new]), "the old version went early")
                self.web.browser.close_page(b.page)
                c.page.navigate(self.web.server.url(web_case.query()))
                a.page.wait_for("%s.then(k => k.join() === %r)" % (CACHES, new), timeout=30,
                                what="the old version dropped")

    def test_the_worker_keeps_each_file_once_whatever_the_query(self):
        self.web = web_case.WebPage(site=self.site)
        self.assertEqual(self.web.open(web_case.query(), until=["landing"]), "landing")
        self.web.page.wait_for("!!navigator.serviceWorker.controller", timeout=30, what="a controlling worker")
        count = ("%s.then(k => caches.open(k[0])).then(c => c.keys()).then(r => r.length)" % CACHES)
        kept = self.web.page.evaluate(count)
        for visit in range(20):
            self.web.open("index.html?app=tuneplay&args=NONE&visit=%d" % visit, until=["ended"])
        self.assertEqual(self.web.page.evaluate(count), kept)
        self.assertEqual(kept, len([f for f in os.listdir(self.site) if f != "sw.js" and not f.endswith(".map")]))


if __name__ == "__main__":
    web_case.main()
