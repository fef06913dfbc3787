"""The sites as built: the key probe is in the tests' copy only, each site's
service worker keeps every file of it, and the printout panel shows code page
437 as Python's own table of it does."""
import os
import re
import unittest

import web_case

# Files of a site that the worker does not keep: source maps, which only
# the developer tools ask for, and the worker, which the browser keeps itself.
NOT_KEPT = (".map", "sw.js")

# Every byte that a printout shows as a character.
PRINTABLE = bytes(range(32, 256)) + b"\r\n"


def site_files(site):
    return sorted(f for f in os.listdir(site) if not f.endswith(NOT_KEPT))


def cache_name(site):
    """The cache of the site's version, as its worker names it."""
    with open(os.path.join(site, "sw.js")) as f:
        return "ktsuite-" + re.search(r"VERSION\s*=\s*[\"']([0-9a-f]+)", f.read()).group(1)


class Site(unittest.TestCase):
    def test_the_key_probe_is_in_the_tests_copy_only(self):
        self.assertIn("keyprobe.wasm", os.listdir(web_case.SITE_DIR))
        self.assertEqual([f for f in os.listdir(web_case.USER_SITE_DIR) if "keyprobe" in f], [])
        web = web_case.WebPage(site=web_case.USER_SITE_DIR)
        try:
            self.assertEqual(web.open(web_case.query("keyprobe"), until=["landing", "running"]), "landing")
            self.assertEqual(web.page.evaluate("ktsuite.message"), "No hay ningún programa llamado «keyprobe».")
            cards = web.page.evaluate("Array.from(document.querySelectorAll('.card h2')).map(h => h.textContent)")
            self.assertEqual(cards, ["paint", "tunedit", "tuneplay"])
        finally:
            web.close()

    def test_each_sites_worker_keeps_every_file_of_it(self):
        for site in (web_case.USER_SITE_DIR, web_case.SITE_DIR):
            with self.subTest(site=site):
                web = web_case.WebPage(site=site)
                try:
                    self.assertEqual(web.open(web_case.query(), until=["landing"]), "landing")
                    web.page.wait_for(
                        "navigator.serviceWorker.ready.then(r => !!r.active && r.active.state === 'activated')",
                        timeout=30, what="an active service worker")
                    kept = web.page.evaluate(
                        "caches.open(%r).then(c => c.keys()).then(ks => ks.map(r => new URL(r.url).pathname))"
                        % cache_name(site))
                finally:
                    web.close()
                self.assertEqual(sorted(p.lstrip("/") for p in kept), site_files(site))

    def test_the_printout_shows_code_page_437(self):
        web = web_case.WebPage()
        try:
            self.assertEqual(web.open(web_case.query("paint", seed=1)), "running")
            web.write_file("LPT1.TXT", PRINTABLE)
            shown = web.page.evaluate(
                "document.getElementById('printout').hidden ? null"
                " : document.getElementById('printout-text').textContent")
        finally:
            web.close()
        self.assertEqual(shown, PRINTABLE.decode("cp437"))


if __name__ == "__main__":
    web_case.main()
