"""After a first load the site runs with the network cut: the service worker
serves every program from its cache."""
import unittest

import native
import web_case

SEED = 5
KEYS = ["x", "F4", "Right", "Esc", "F5", "Enter", "Right*30", "Down*30", "Enter", "Esc"]


class Offline(unittest.TestCase):
    def setUp(self):
        self.web = web_case.WebPage()

    def tearDown(self):
        self.web.close()

    def test_every_program_runs_from_the_cache_with_no_network(self):
        self.assertEqual(self.web.open(web_case.query(), until=["landing"]), "landing")
        # The landing page shows the cards alone, not the program's canvas and panel.
        shown = self.web.page.evaluate(
            "['landing', 'program'].map(id => getComputedStyle(document.getElementById(id)).display)")
        self.assertNotEqual(shown[0], "none")
        self.assertEqual(shown[1], "none")
        self.web.page.wait_for(
            "navigator.serviceWorker.ready.then(r => !!r.active && r.active.state === 'activated')",
            timeout=30, what="an active service worker")
        # No server and no network: whatever loads now comes from the cache.
        self.web.server.close()
        self.web.page.call("Network.emulateNetworkConditions", offline=True, latency=0,
                           downloadThroughput=-1, uploadThroughput=-1)

        want = native.NativeRun(web_case.BUILD_DIR, "paint", KEYS, seed=SEED)
        try:
            want_px, _ = want.screen()
        finally:
            want.close()
        self.assertEqual(self.web.open(web_case.query("paint", seed=SEED)), "running")
        self.web.type(KEYS)
        self.web.settle()
        got = self.web.screen()
        self.assertTrue(got == want_px, web_case.describe_screen_difference(got, want_px))

        self.assertEqual(self.web.open(web_case.query("tunedit", args="DEMO")), "running")
        self.assertEqual(self.web.open(web_case.query("tuneplay", args="NONE")), "ended")
        self.assertEqual(self.web.exit_status(), 0)
        self.assertEqual(self.web.open(web_case.query(), until=["landing"]), "landing")


if __name__ == "__main__":
    web_case.main()
