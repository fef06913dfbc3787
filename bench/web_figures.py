#!/usr/bin/python3
"""Figures of the site in headless Chromium (run by hand after `make web`):

  /usr/bin/python3 bench/web_figures.py [--runs N] [--seconds S] [--site DIR]

- each program's download: its wasm and js, and the page's shared files, gzipped;
  the converter's, which the files panel loads at the first conversion, on its own;
- navigation to the first frame, on a first visit and from the service worker's cache;
- a key to the frame that shows it, in paint;
- the CPU that paint's demonstration costs the browser (all its processes),
  over wall time, and beside it what this browser costs for any page that
  animates: a page that only asks for every animation frame, and a canvas of
  the same size that has one pixel put on it in every frame.

The first frame is the first putImageData on the program's canvas; a key's
frame is the first putImageData after its keydown event.
"""
import argparse
import glob
import gzip
import os
import re
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(SOURCE_DIR, "tests", "web"))

import browser  # noqa: E402
import keys  # noqa: E402
import site_server  # noqa: E402

PROGRAMS = ("paint", "tunedit", "tuneplay")
TEST_PROGRAMS = ("keyprobe",)  # only in the tests' copy of the site (--site build-web/test-site)
ON_DEMAND = ("ktsuite-convert",)  # loaded by the files panel at the first conversion, by no program's start

def frame_marks(event="keydown"):
    """A script for each new document: the times of the frames (each
    putImageData) and of each input event of that kind."""
    return """(() => {
  window.__ktFrames = [];
  window.__ktInputs = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...a) {
    window.__ktFrames.push(performance.now());
    return put.apply(this, a);
  };
  window.addEventListener('%s', e => window.__ktInputs.push(e.timeStamp), true);
})();""" % event


FRAME_MARKS = frame_marks()


def input_to_frame(page, give_input):
    """ms from the input that give_input() makes to the first frame after it."""
    page.evaluate("window.__ktFrames.length = 0; window.__ktInputs.length = 0")
    give_input()
    page.wait_for("window.__ktInputs.length > 0 && window.__ktFrames.some(t => t >= window.__ktInputs[0])",
                  what="the input's frame")
    delay = page.evaluate("window.__ktFrames.find(t => t >= window.__ktInputs[0]) - window.__ktInputs[0]")
    page.pump(0.05)
    return delay


def gz(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 9))


def downloads(site):
    """(program, wasm+js gzipped, shared gzipped) for each program."""
    program_files = {p: [f for f in glob.glob(os.path.join(site, "**", p + ".*"), recursive=True)
                         if f.endswith((".wasm", ".js"))] for p in PROGRAMS}
    taken = {f for fs in program_files.values() for f in fs}
    shared = [f for f in glob.glob(os.path.join(site, "**", "*"), recursive=True)
              if f.endswith((".js", ".html", ".css", ".webmanifest")) and f not in taken
              and os.path.basename(f).split(".")[0] not in TEST_PROGRAMS + ON_DEMAND]
    shared_gz = sum(gz(f) for f in shared)
    return [(p, sum(gz(f) for f in program_files[p]), shared_gz, program_files[p]) for p in PROGRAMS], shared


def wait_running(page, timeout=30):
    page.wait_for("typeof ktsuite === 'object' && ktsuite.state === 'running'", timeout=timeout)


def first_frame(site, app_query, runs):
    """Median ms from navigation to the first frame: first visit, then cached."""
    first, cached = [], []
    for _ in range(runs):
        with site_server.SiteServer(site) as server, browser.Browser() as b:
            page = b.page()
            page.add_script_on_new_document(FRAME_MARKS)
            url = server.url("index.html?" + app_query)
            page.navigate(url)
            page.wait_for("window.__ktFrames.length > 0", what="a first frame")
            first.append(page.evaluate("window.__ktFrames[0]"))
            page.wait_for("navigator.serviceWorker.ready.then(r => !!r.active)",
                          what="an active service worker")
            page.navigate(url)  # may still come from the network: the worker takes over now
            page.wait_for("!!navigator.serviceWorker.controller", what="a controlling worker")
            page.navigate(url)
            page.wait_for("window.__ktFrames.length > 0", what="a first frame")
            cached.append(page.evaluate("window.__ktFrames[0]"))
    return statistics.median(first), statistics.median(cached), first, cached


def key_to_frame(site, presses):
    """ms from each keydown to the first frame after it, in paint's menu."""
    with site_server.SiteServer(site) as server, browser.Browser() as b:
        page = b.page()
        page.add_script_on_new_document(FRAME_MARKS)
        page.navigate(server.url("index.html?app=paint&seed=1"))
        wait_running(page)
        page.send_key(keys.parse_token("x"))
        page.pump(0.5)
        delays = []
        # F1 opens the colour selector and Right moves its button: each shows.
        page.send_key(keys.parse_token("F1"))
        page.pump(0.2)
        for _ in range(presses):
            delays.append(input_to_frame(page, lambda: page.send_key(keys.parse_token("Right"))))
        return delays


def cpu_ticks(pids):
    """CPU ticks (user + system) by process type: browser, renderer, gpu-process, ..."""
    by_type = {}
    for pid in pids:
        try:
            with open("/proc/%d/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            with open("/proc/%d/cmdline" % pid, "rb") as f:
                m = re.search(r"--type=([\w-]+)", f.read().decode(errors="replace"))
        except (OSError, IndexError):
            continue
        kind = m.group(1) if m else "browser"
        by_type[kind] = by_type.get(kind, 0) + int(fields[11]) + int(fields[12])
    return by_type


def paint_cpu(site, seconds, keys_first=()):
    """Share of one core the browser's processes use while paint runs its
    demonstration (no keys) or waits in its menu (after a key)."""
    with site_server.SiteServer(site) as server, browser.Browser() as b:
        page = b.page()
        page.navigate(server.url("index.html?app=paint&seed=1"))
        wait_running(page)
        for token in keys_first:
            page.send_key(keys.parse_token(token))
        page.pump(1.0)
        hz = os.sysconf("SC_CLK_TCK")
        t0, c0 = time.monotonic(), cpu_ticks(b.pids())
        page.pump(seconds)
        t1, c1 = time.monotonic(), cpu_ticks(b.pids())
        wall = t1 - t0
        shares = {k: (v - c0.get(k, 0)) / hz / wall for k, v in c1.items()}
        frames = page.evaluate("new Promise(r => { let n = 0; const t = performance.now();"
                               " const f = () => { if (++n === 60) r(60000 / (performance.now() - t));"
                               " else requestAnimationFrame(f); }; requestAnimationFrame(f); })")
        return shares, frames


FLOOR_PAGES = (
    ("a page that asks for every animation frame", "(() => { const f = () => requestAnimationFrame(f); f(); })()"),
    ("a 640x480 canvas with one pixel put on it every frame",
     "(() => { const cv = document.createElement('canvas'); cv.width = 640; cv.height = 480;"
     " document.body.appendChild(cv); const c = cv.getContext('2d', {alpha: false});"
     " const im = c.getImageData(0, 0, 640, 480);"
     " const f = () => { c.putImageData(im, 0, 0, 0, 0, 1, 1); requestAnimationFrame(f); }; f(); })()"),
)


def floor_cpu(site, seconds, script):
    """Share of one core the browser's processes use for a plain page of the
    site (the manifest, no program) running script."""
    with site_server.SiteServer(site) as server, browser.Browser() as b:
        page = b.page()
        page.navigate(server.url("manifest.webmanifest"))
        page.evaluate(script)
        page.pump(1.0)
        hz = os.sysconf("SC_CLK_TCK")
        t0, c0 = time.monotonic(), cpu_ticks(b.pids())
        page.pump(seconds)
        t1, c1 = time.monotonic(), cpu_ticks(b.pids())
        return {k: (v - c0.get(k, 0)) / hz / (t1 - t0) for k, v in c1.items()}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--site", default=os.path.join(SOURCE_DIR, "build-web", "site"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--seconds", type=float, default=5.0)
    ap.add_argument("--presses", type=int, default=30)
    a = ap.parse_args()
    if not os.path.exists(os.path.join(a.site, "index.html")):
        sys.exit("no site in %s: run `make web` first" % a.site)

    sizes, shared = downloads(a.site)
    print("download, gzipped (shared: %s)" % ", ".join(os.path.relpath(f, a.site) for f in shared))
    for p, own, common, files in sizes:
        print("  %-9s %6.1f KB own (%s) + %5.1f KB shared = %6.1f KB"
              % (p, own / 1024, ", ".join(os.path.basename(f) for f in files), common / 1024,
                 (own + common) / 1024))
    for p in ON_DEMAND:
        files = [os.path.join(a.site, p + e) for e in (".js", ".wasm") if os.path.exists(os.path.join(a.site, p + e))]
        print("  %-9s %6.1f KB on demand (%s), at the first conversion"
              % (p, sum(gz(f) for f in files) / 1024, ", ".join(os.path.basename(f) for f in files)))

    for app in ("app=paint&seed=1", "app=tunedit&args=DEMO"):
        f, c, fs, cs = first_frame(a.site, app, a.runs)
        print("navigation to first frame, %s: first visit %.0f ms, from the worker's cache %.0f ms"
              " (median of %d; %s / %s)" % (app, f, c, a.runs,
                                            " ".join("%.0f" % x for x in fs), " ".join("%.0f" % x for x in cs)))

    d = key_to_frame(a.site, a.presses)
    print("key to its frame, paint: median %.1f ms, max %.1f ms (%d keys)"
          % (statistics.median(d), max(d), len(d)))

    for what, first in (("paint's demonstration", ()), ("paint waiting for a key", ("x",))):
        shares, rate = paint_cpu(a.site, a.seconds, first)
        print("%s: %.1f %% of a core over %.0f s, all browser processes (%s; %.0f frames/s)"
              % (what, 100 * sum(shares.values()), a.seconds,
                 ", ".join("%s %.1f %%" % (k, 100 * v) for k, v in sorted(shares.items())), rate))
    for what, script in FLOOR_PAGES:
        shares = floor_cpu(a.site, a.seconds, script)
        print("%s: %.1f %% of a core over %.0f s, all browser processes (%s)"
              % (what, 100 * sum(shares.values()), a.seconds,
                 ", ".join("%s %.1f %%" % (k, 100 * v) for k, v in sorted(shares.items()))))
    print("load average %s" % open("/proc/loadavg").read().split()[0])


if __name__ == "__main__":
    main()
