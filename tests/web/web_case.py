"""What the page tests share: finding the builds, the skip rule, and one page
of the site in a fresh browser, read through window.ktsuite."""
import base64
import importlib.util
import json
import os
import shutil
import sys
import tempfile
import unittest

SKIP = 77  # ctest's SKIP_RETURN_CODE for these tests

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD_DIR = os.environ.get("KT_BUILD_DIR", os.path.join(SOURCE_DIR, "build"))
SITE_DIR = os.environ.get("KT_WEB_SITE", os.path.join(SOURCE_DIR, "build-web", "test-site"))
# The site that users get, which has no test program.
USER_SITE_DIR = os.environ.get("KT_WEB_USER_SITE", os.path.join(SOURCE_DIR, "build-web", "site"))


DEMO = "KTDEMO.SND"  # the demo melody, in examples/ and among the page's files


def demo_bytes():
    with open(os.path.join(SOURCE_DIR, "examples", DEMO), "rb") as f:
        return f.read()


def native_screen(program, tokens, **run):
    """The screen of the native headless run of tokens (NativeRun's settings)."""
    import native
    r = native.NativeRun(BUILD_DIR, program, tokens, **run)
    try:
        return r.screen()[0]
    finally:
        r.close()


def missing_prerequisite():
    """Why these tests can't run here, or None. Only missing packages are a
    reason: a machine with emscripten but no built site is a failure."""
    if importlib.util.find_spec("websocket") is None:
        return "python3-websocket is not installed"
    import browser
    if browser.find_binary() is None:
        return "no headless Chromium (chromium-headless-shell) is installed"
    if not os.path.exists(os.path.join(SITE_DIR, "index.html")) and shutil.which("em++") is None:
        return "emscripten is not installed, so the site can't be built"
    return None


def main():
    why = missing_prerequisite()
    if why:
        print("SKIPPED: " + why)
        sys.exit(SKIP)
    if not os.path.exists(os.path.join(SITE_DIR, "index.html")):
        print("no site in %s: build it first with `make test-site`" % SITE_DIR)
        sys.exit(1)
    unittest.main(verbosity=2)


def query(app=None, args=None, seed=None, soundlog=False, fragment=None):
    parts = []
    if app:
        parts.append("app=" + app)
    if args:
        parts.append("args=" + args)
    if seed is not None:
        parts.append("seed=%d" % seed)
    if soundlog:
        parts.append("soundlog=1")
    q = "index.html" + ("?" + "&".join(parts) if parts else "")
    return q + ("#" + fragment if fragment else "")


# Screens to look at the page on: (width, height, a touch screen).
PROFILES = {
    "portrait": (390, 844, True),
    "landscape": (844, 390, True),
    "small": (360, 640, True),
    "tablet": (820, 1180, True),
    "desktop": (1280, 800, False),
}
TOUCH_PROFILES = tuple(p for p, (_, _, touch) in PROFILES.items() if touch)


POLICY_BINDING = "ktPolicyViolation"


def watch_policy(page):
    """Has every document of the page report what its Content-Security-Policy refused."""
    page.call("Runtime.addBinding", name=POLICY_BINDING)
    page.add_script_on_new_document(
        "document.addEventListener('securitypolicyviolation', e => %s([e.violatedDirective, e.blockedURI,"
        " e.sourceFile + ':' + e.lineNumber].join(' ')));" % POLICY_BINDING)


def policy_violations(page):
    return [payload for name, payload in page.bindings if name == POLICY_BINDING]


# Boxes as [left, top, right, bottom] in CSS px, as boxes() gives them.
def inside(box, outer):
    """box lies within outer, to half a pixel."""
    return all(box[i] >= outer[i] - 0.5 for i in (0, 1)) and all(box[i] <= outer[i] + 0.5 for i in (2, 3))


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


class WebPage:
    """A fresh browser on a fresh server of the built site, and its one page."""

    def __init__(self, width=1024, height=768, site=SITE_DIR, autoplay=True):
        import browser
        import site_server
        self.server = site_server.SiteServer(site)
        try:
            self.browser = browser.Browser(width, height, autoplay=autoplay)
        except Exception:
            self.server.close()
            raise
        self.page = self.browser.page()
        watch_policy(self.page)
        self.uploads = None  # the folder of the files handed to the page's upload, made at the first
        self.tabs = []  # the other tabs opened, closed with this one

    def another_tab(self):
        """A second tab of the same browser on the same server: the same stored
        files. Closing it closes only its session."""
        tab = WebPage.__new__(WebPage)
        tab.server, tab.browser, tab.uploads, tab.owner, tab.tabs = self.server, self.browser, None, self, []
        tab.page = self.browser.new_page()
        watch_policy(tab.page)
        self.tabs.append(tab)
        return tab

    def close(self):
        """Ends the browser and the server; fails when a page broke the site's
        Content-Security-Policy, which every page test so runs under."""
        if self.page is None:
            return  # closed already
        broken = []
        for tab in self.tabs:
            try:
                tab.close()
            except AssertionError as e:
                broken.append(str(e))
        try:
            self.page.pump(0.05)
        except Exception:
            pass  # a page that was crashed or closed on purpose
        broken += policy_violations(self.page)
        self.page.close()
        self.page = None
        if self.uploads:
            shutil.rmtree(self.uploads, ignore_errors=True)
        if not getattr(self, "owner", None):
            self.browser.close()
            self.server.close()
        if broken:
            raise AssertionError("the page broke its Content-Security-Policy: %s" % broken)

    def upload(self, files):
        """Hands the page's upload control the files ({name: bytes}), as a user choosing them."""
        if not self.uploads:
            self.uploads = tempfile.mkdtemp(prefix="kt-uploads-")
        paths = []
        for name, data in files.items():
            paths.append(os.path.join(self.uploads, name))
            with open(paths[-1], "wb") as f:
                f.write(data)
        root = self.page.call("DOM.getDocument")["root"]["nodeId"]
        node = self.page.call("DOM.querySelector", nodeId=root, selector="#upload")["nodeId"]
        self.page.call("DOM.setFileInputFiles", nodeId=node, files=paths)

    def open(self, path, until=("running", "ended"), timeout=30):
        """Navigates to a page of the site and waits for ktsuite.state."""
        self.page.navigate(self.server.url(path), timeout=timeout)
        return self.wait_state(until, timeout)

    def wait_state(self, states, timeout=30):
        """Waits for ktsuite.state; a running program's stored files all read."""
        cond = " || ".join("ktsuite.state === %s" % json.dumps(s) for s in states)
        # (A site from before filesRead has none: its files are all read before the program runs.)
        self.page.wait_for("typeof ktsuite === 'object' && (%s) && (ktsuite.state !== 'running' || ktsuite.filesRead"
                           " !== false)" % cond, timeout=timeout, what="ktsuite.state in %s" % (states,))
        return self.state()

    def state(self):
        return self.page.evaluate("ktsuite.state")

    def type(self, tokens):
        import keys
        for k in keys.expand(tokens):
            self.page.send_key(k)

    def settle(self, timeout=30):
        """Waits until the program has taken every key and done all they
        asked (it sleeps until the next key), and the screen has stayed the
        same over a few animation frames."""
        self.page.wait_for("""(async () => {
            const frame = () => new Promise(r => requestAnimationFrame(() => r()));
            const sum = () => { const s = ktsuite.screen(); let h = 2166136261;
                for (let i = 0; i < s.length; i++) h = Math.imul(h ^ s[i], 16777619);
                return h; };
            const busy = () => ktsuite.state === 'running' && (ktsuite.keysWaiting() !== 0 || !ktsuite.waitingForKey());
            if (busy()) return false;
            const before = sum();
            for (let i = 0; i < 3; i++) await frame();
            await new Promise(r => setTimeout(r, 60));
            return !busy() && sum() === before;
        })()""", timeout=timeout, what="a settled screen")

    def screen(self):
        return self.page.evaluate_bytes("ktsuite.screen()")

    def emulate(self, profile, pixel_ratio=1):
        """Looks at the next pages as on one of PROFILES: a phone or a tablet
        is a mobile viewport with a touch screen, the desktop has neither."""
        width, height, phone = PROFILES[profile]
        self.page.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                       deviceScaleFactor=pixel_ratio, mobile=phone)
        self.page.call("Emulation.setTouchEmulationEnabled", enabled=phone, maxTouchPoints=5 if phone else 1)

    def centre(self, selector):
        """The middle of the element, scrolled into view, in CSS pixels; fails
        when it has no box."""
        box = self.page.evaluate("(() => { const e = document.querySelector(%s); if (!e) return null;"
                                 " e.scrollIntoView({block: 'nearest'}); const r = e.getBoundingClientRect();"
                                 " return r.width && r.height ? [r.x + r.width / 2, r.y + r.height / 2] : null; })()"
                                 % json.dumps(selector))
        if box is None:
            raise AssertionError("nothing to touch at " + selector)
        return box

    def touch(self, selector, hold=0.0):
        """A finger on the element, lifted after `hold` seconds."""
        x, y = self.centre(selector)
        self.page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        if hold:
            self.page.pump(hold)
        self.page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def tap_keys(self, tokens):
        """Taps the on-screen key of each token (TOKEN*N taps it N times)."""
        import keys
        for token in tokens:
            m = keys.REPEATED.match(token)
            name, times = (m.group(1), int(m.group(2))) if m else (token, 1)
            selector = "[data-key=%s]" % json.dumps(name)
            for _ in range(times):
                self.touch(selector)

    def canvas_rgba(self):
        """The program canvas's pixels as RGBA bytes, with its size."""
        size = self.page.evaluate(
            "(() => { const c = document.querySelector('canvas'); return c ? [c.width, c.height] : null; })()")
        data = self.page.evaluate_bytes(
            "document.querySelector('canvas').getContext('2d').getImageData(0, 0, 640, 480).data")
        return size, data

    def store(self, files):
        """Opens tunedit on the demo melody, which makes the page's files
        ready, and stores the files ({name: bytes}) among them."""
        if self.open(query("tunedit", args="DEMO")) != "running":
            raise AssertionError("tunedit did not start")
        for name, data in files.items():
            self.write_file(name, data)

    def mouse_click(self, selector):
        """The mouse's left button pressed and let go on the element."""
        x, y = self.centre(selector)
        for kind in ("mousePressed", "mouseReleased"):
            self.page.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def click(self, selector):
        """A click with no pointer before it, as switch access and other
        assistive technology give (the element's default action)."""
        self.page.evaluate("document.querySelector(%s).click()" % json.dumps(selector))

    def boxes(self, selector):
        """[selector's match, [left, top, right, bottom]] for each match that shows."""
        return self.page.evaluate("""Array.from(document.querySelectorAll(%s)).filter(e => e.getClientRects().length)
            .map(e => { const r = e.getBoundingClientRect();
                        return [e.id || e.dataset.key || e.dataset.page || e.textContent.trim(),
                                [r.left, r.top, r.right, r.bottom]]; })""" % json.dumps(selector))

    def files(self):
        return sorted(self.page.evaluate("Array.from(ktsuite.files())"))

    def read_file(self, name):
        return self.page.evaluate_bytes("ktsuite.readFile(%s)" % json.dumps(name))

    def write_file(self, name, data):
        self.page.evaluate("(async () => { const b = Uint8Array.from(atob(%s), c => c.charCodeAt(0));"
                           " await ktsuite.writeFile(%s, b); return true; })()"
                           % (json.dumps(base64.b64encode(data).decode()), json.dumps(name)))

    def printed(self):
        return self.page.evaluate_bytes("ktsuite.printed()")

    def exit_status(self):
        return self.page.evaluate("ktsuite.exitStatus")


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return i
    return min(len(a), len(b)) if len(a) != len(b) else None


def describe_screen_difference(got, want):
    """A short account of where two screens of colour indices differ."""
    if got is None:
        return "the page gave no screen"
    if len(got) != len(want):
        return "the page's screen has %d bytes, not %d" % (len(got), len(want))
    diff = [i for i in range(len(want)) if got[i] != want[i]]
    if not diff:
        return "equal"
    xs = [i % 640 for i in diff]
    ys = [i // 640 for i in diff]
    i = diff[0]
    return "%d pixels differ, within x %d..%d, y %d..%d; first at (%d, %d): page %d, native %d" % (
        len(diff), min(xs), max(xs), min(ys), max(ys), i % 640, i // 640, got[i], want[i])
