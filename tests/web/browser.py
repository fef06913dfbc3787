"""Headless Chromium driven over the DevTools protocol.

The browser binary itself is started (Debian's wrapper script does not exec
it, so ending the wrapper would leave the browser running) in a process group
of its own with a fresh profile, and the whole group is ended at the close.
The port is the one the browser chose and wrote to DevToolsActivePort: a
fixed port could silently reach a browser left over from another run.
"""
import base64
import json
import os
import shutil
import signal
import subprocess
import tempfile
import time
import urllib.request

import websocket

BINARY_CANDIDATES = (
    "/usr/lib/chromium/chromium-headless-shell",
    "/usr/lib/chromium/chromium",
)


def find_binary():
    for path in BINARY_CANDIDATES:
        if os.access(path, os.X_OK):
            return path
    return None


class DevToolsError(RuntimeError):
    pass


class Browser:
    def __init__(self, width=1024, height=768, timeout=30, autoplay=True):
        binary = find_binary()
        if binary is None:
            raise DevToolsError("no headless Chromium binary in " + ", ".join(BINARY_CANDIDATES))
        self.width, self.height = width, height
        self.profile = tempfile.mkdtemp(prefix="kt-chromium-")
        self.log_path = os.path.join(self.profile, "browser.log")
        args = [
            binary, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--user-data-dir=" + self.profile, "--remote-debugging-port=0",
            "--window-size=%d,%d" % (width, height),
        ]
        if autoplay:  # else the browser's own rule: no sound before a gesture
            args.append("--autoplay-policy=no-user-gesture-required")
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        args.append("about:blank")
        with open(self.log_path, "wb") as log:
            self.proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                         start_new_session=True)
        try:
            self.port = self._read_port(timeout)
        except Exception:
            self.close()
            raise

    def _read_port(self, timeout):
        marker = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise DevToolsError("the browser ended at start-up (status %d); see %s:\n%s"
                                    % (self.proc.returncode, self.log_path, self.log_tail()))
            try:
                with open(marker) as f:
                    lines = f.read().split("\n")
                if len(lines) >= 2 and lines[0].strip():
                    return int(lines[0])
            except FileNotFoundError:
                pass
            time.sleep(0.05)
        raise DevToolsError("the browser wrote no DevToolsActivePort within %d s" % timeout)

    def log_tail(self, n=20):
        try:
            with open(self.log_path, errors="replace") as f:
                return "".join(f.readlines()[-n:])
        except OSError:
            return ""

    def _json(self, path, method="GET"):
        req = urllib.request.Request("http://127.0.0.1:%d%s" % (self.port, path), method=method)
        with urllib.request.urlopen(req, timeout=10) as r:
            return json.loads(r.read().decode())

    def page(self):
        """The first page target, as a session with the viewport pinned."""
        targets = [t for t in self._json("/json/list") if t.get("type") == "page"]
        if not targets:
            targets = [self._json("/json/new?about:blank", method="PUT")]
        return self._session(targets[0])

    def new_page(self):
        """A new tab of the same browser (the same profile and storage), as a session."""
        return self._session(self._json("/json/new?about:blank", method="PUT"))

    def close_page(self, session):
        """Closes the tab as the browser's own close does, asking nothing of the page."""
        req = urllib.request.Request("http://127.0.0.1:%d/json/close/%s" % (self.port, session.target_id))
        with urllib.request.urlopen(req, timeout=10) as r:
            r.read()  # a line of text, not JSON

    def _session(self, target):
        session = PageSession(target["webSocketDebuggerUrl"])
        session.target_id = target["id"]
        session.call("Page.enable")
        session.call("Runtime.enable")
        session.call("Network.enable")
        session.call("Emulation.setDeviceMetricsOverride", width=self.width, height=self.height,
                     deviceScaleFactor=1, mobile=False)
        return session

    def pids(self):
        """Every process of the browser's group (the browser and its helpers)."""
        out = []
        for name in os.listdir("/proc"):
            if not name.isdigit():
                continue
            try:
                if os.getpgid(int(name)) == self.proc.pid:
                    out.append(int(name))
            except OSError:
                pass
        return out

    def close(self):
        try:
            os.killpg(self.proc.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            self.proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            try:
                os.killpg(self.proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.proc.wait()
        # Helpers may outlive the main process by a moment.
        try:
            os.killpg(self.proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class PageSession:
    def __init__(self, ws_url, timeout=30):
        self.ws = websocket.create_connection(ws_url, timeout=timeout, suppress_origin=True,
                                              enable_multithread=False)
        self.next_id = 0
        self.leaving = False  # a navigation of ours under way: a "leave the page?" is answered yes
        self.events = []
        self.exceptions = []
        self.console = []
        self.bindings = []  # (name, payload) of each call the page made to a binding (Runtime.addBinding)

    def call(self, method, timeout=30, **params):
        self.next_id += 1
        mid = self.next_id
        self.ws.send(json.dumps({"id": mid, "method": method, "params": params}))
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise DevToolsError("%s: no answer within %d s" % (method, timeout))
            self.ws.settimeout(left)
            try:
                msg = json.loads(self.ws.recv())
            except websocket.WebSocketTimeoutException:
                raise DevToolsError("%s: no answer within %d s" % (method, timeout))
            if msg.get("id") == mid:
                if "error" in msg:
                    raise DevToolsError("%s: %s" % (method, msg["error"]))
                return msg.get("result", {})
            if "method" in msg:
                self._keep_event(msg)

    def _keep_event(self, msg):
        self.events.append(msg)
        if (self.leaving and msg["method"] == "Page.javascriptDialogOpening"
                and msg["params"].get("type") == "beforeunload"):
            # As a user who chose to go: leave (the answer's reply is passed over).
            self.next_id += 1
            self.ws.send(json.dumps({"id": self.next_id, "method": "Page.handleJavaScriptDialog",
                                     "params": {"accept": True}}))
        if msg["method"] == "Runtime.exceptionThrown":
            d = msg["params"]["exceptionDetails"]
            self.exceptions.append(d.get("exception", {}).get("description") or d.get("text"))
        elif msg["method"] == "Runtime.bindingCalled":
            self.bindings.append((msg["params"]["name"], msg["params"]["payload"]))
        elif msg["method"] == "Runtime.consoleAPICalled":
            self.console.append(" ".join(str(a.get("value", a.get("description", "")))
                                         for a in msg["params"]["args"]))

    def send(self, method, **params):
        """A call whose answer is not awaited (Page.crash never gets one)."""
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))

    def pump(self, seconds):
        """Takes the events that arrive during the next `seconds`."""
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return
            self.ws.settimeout(left)
            try:
                msg = json.loads(self.ws.recv())
            except websocket.WebSocketTimeoutException:
                return
            if "method" in msg:
                self._keep_event(msg)

    def evaluate(self, expression, timeout=30):
        r = self.call("Runtime.evaluate", timeout=timeout, expression=expression,
                      awaitPromise=True, returnByValue=True)
        if "exceptionDetails" in r:
            d = r["exceptionDetails"]
            raise DevToolsError("page error in %r: %s" % (
                expression[:80], d.get("exception", {}).get("description") or d.get("text")))
        return r["result"].get("value")

    def evaluate_bytes(self, expression, timeout=30):
        """The typed array (or null) that `expression` gives, as bytes (or None).
        An Int16Array comes out as its little-endian bytes."""
        b64 = self.evaluate(
            "(async () => { const a = await (%s); if (a === null || a === undefined) return null;"
            " const u = new Uint8Array(a.buffer, a.byteOffset, a.byteLength);"
            " let s = ''; for (let i = 0; i < u.length; i += 32768)"
            " s += String.fromCharCode.apply(null, u.subarray(i, i + 32768));"
            " return btoa(s); })()" % expression, timeout=timeout)
        return None if b64 is None else base64.b64decode(b64)

    def wait_for(self, expression, timeout=20, interval=0.02, what=None):
        """Polls until `expression` is truthy; gives its value."""
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            try:
                last = self.evaluate(expression)
            except DevToolsError as e:
                # A navigation can destroy the context between two polls.
                last = str(e)
                if "context" not in last.lower() and "ktsuite" not in last:
                    raise
            else:
                if last:
                    return last
            time.sleep(interval)
        raise DevToolsError("%s did not come within %d s (last: %r; page errors: %s)"
                            % (what or expression, timeout, last, self.exceptions))

    def navigate(self, url, timeout=30):
        """Loads url (again, if it is the current one) and waits for its load."""
        self.evaluate("window.__ktLeaving = true")
        self.leaving = True  # a page with unsaved work asks first; the test means to go
        try:
            self.call("Page.navigate", url=url)
            # The document's own address, which a page that rewrites its URL (history.replaceState) keeps.
            loaded = "(performance.getEntriesByType('navigation')[0] || {name: location.href}).name"
            self.wait_for("!window.__ktLeaving && document.readyState === 'complete' && (%s) === %s"
                          % (loaded, json.dumps(url)), timeout=timeout, what="the load of " + url)
        finally:
            self.leaving = False

    def add_script_on_new_document(self, source):
        self.call("Page.addScriptToEvaluateOnNewDocument", source=source)

    def send_key(self, key):
        """One key as a user presses it: modifiers down, the key (keyDown, then
        char when it types something), the key up, modifiers up."""
        for mod in key.modifier_keys():
            self.call("Input.dispatchKeyEvent", type="rawKeyDown", **mod)
        down = key.event()
        down["modifiers"] = key.modifiers
        self.call("Input.dispatchKeyEvent", type="rawKeyDown", **down)
        if key.text:
            self.call("Input.dispatchKeyEvent", type="char", text=key.text, unmodifiedText=key.text,
                      key=key.key, code=key.code, windowsVirtualKeyCode=key.vk,
                      modifiers=key.modifiers)
        self.call("Input.dispatchKeyEvent", type="keyUp", **down)
        for mod in reversed(key.modifier_keys()):
            self.call("Input.dispatchKeyEvent", type="keyUp", **mod)

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
