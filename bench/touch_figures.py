#!/usr/bin/python3
"""Figures of the page on a phone, in headless Chromium (run by hand after `make web`):

  /usr/bin/python3 bench/touch_figures.py [--site DIR] [--base-site DIR] [--taps N] [--runs N]

- a tap on an on-screen key to the frame that shows it, in paint, on the
  390x844 phone profile with touch: from the key's pointerdown to the first
  putImageData after it;
- a finger's drag on the canvas, paint's pen drawing: from each touch move's
  pointermove to the first putImageData after it, a move every 8 ms;
- the page's own files (index.html, style.css, ktsuite.js) gzipped, against
  the same files of --base-site (a site built from an earlier commit);
- paint's demonstration CPU (all the browser's processes), on --site and
  --base-site in turn, --runs times each.
"""
import argparse
import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(SOURCE_DIR, "tests", "web"))
sys.path.insert(0, HERE)

import web_case  # noqa: E402
import web_figures  # noqa: E402

PAGE_FILES = ("index.html", "style.css", "ktsuite.js")

TAP_MARKS = web_figures.frame_marks("pointerdown")
DRAG_MARKS = web_figures.frame_marks("pointermove")


def page_bytes(site):
    """Each page file's size gzipped (level 9), in bytes."""
    return {name: web_figures.gz(os.path.join(site, name)) for name in PAGE_FILES}


def paint_on_phone(site, marks, key):
    """paint on the 390x844 phone profile with the marks' script, the
    demonstration ended and the on-screen key pressed: its page."""
    web = web_case.WebPage(site=site)
    web.emulate("portrait")
    web.page.add_script_on_new_document(marks)
    web.open(web_case.query("paint", seed=1))
    web.tap_keys(["Enter"])  # ends the demonstration
    web.page.pump(0.5)
    web.tap_keys([key])
    web.page.pump(0.2)
    return web


def tap_to_frame(site, taps):
    """ms from each tap's pointerdown to the first frame after it, in paint's colour selector."""
    web = paint_on_phone(site, TAP_MARKS, "F1")  # the colour selector: each Right moves its button
    try:
        return [web_figures.input_to_frame(web.page, lambda: web.tap_keys(["Right"])) for _ in range(taps)]
    finally:
        web.close()


def drag_to_frame(site, moves):
    """ms from each pointermove of a finger's drag on the canvas (paint's pen) to the first frame after it."""
    web = paint_on_phone(site, DRAG_MARKS, "F5")  # the pen
    try:
        r = web.page.evaluate("(() => { const r = document.getElementById('screen').getBoundingClientRect();"
                              " return [r.left, r.top, r.width / 640, r.height / 480]; })()")

        def at(x, y):
            return {"x": r[0] + (x + 0.5) * r[2], "y": r[1] + (y + 0.5) * r[3], "id": 0}

        web.page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[at(100, 200)])
        web.page.pump(0.2)
        delays = []
        for i in range(1, moves + 1):
            point = at(100 + 4 * i % 400, 200 + (i % 2) * 5)
            delays.append(web_figures.input_to_frame(web.page, lambda: web.page.call(
                "Input.dispatchTouchEvent", type="touchMove", touchPoints=[point])))
            web.page.pump(0.008)
        web.page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[at(100, 200)])
        return delays
    finally:
        web.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--site", default=os.path.join(SOURCE_DIR, "build-web", "site"))
    ap.add_argument("--base-site", default=None)
    ap.add_argument("--taps", type=int, default=40)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--seconds", type=float, default=5.0)
    a = ap.parse_args()
    with open("/proc/loadavg") as f:
        print("load average at the start: " + " ".join(f.read().split()[:3]))

    now = page_bytes(a.site)
    print("page files gzipped: " + ", ".join("%s %.1f KB" % (n, b / 1024) for n, b in now.items()) +
          " = %.1f KB" % (sum(now.values()) / 1024))
    if a.base_site:
        base = page_bytes(a.base_site)
        print("  base site: " + ", ".join("%s %.1f KB" % (n, b / 1024) for n, b in base.items()) +
              " = %.1f KB; growth %.1f KB" % (sum(base.values()) / 1024, (sum(now.values()) - sum(base.values())) / 1024))

    d = tap_to_frame(a.site, a.taps)
    print("tap to its frame, paint on the 390x844 phone: median %.1f ms, max %.1f ms (%d taps)"
          % (statistics.median(d), max(d), len(d)))

    # (A site from before the pointer draws nothing for a drag.)
    d = drag_to_frame(a.site, a.taps)
    print("a finger's drag on the canvas (the pen) to its frame: median %.1f ms, max %.1f ms (%d moves)"
          % (statistics.median(d), max(d), len(d)))
    if a.base_site:
        d = tap_to_frame(a.base_site, a.taps)
        print("  tap to its frame on the base site: median %.1f ms, max %.1f ms (%d taps)"
              % (statistics.median(d), max(d), len(d)))

    sites = [("this site", a.site)] + ([("base site", a.base_site)] if a.base_site else [])
    shares = {name: [] for name, _ in sites}
    for _ in range(a.runs):
        for name, site in sites:
            s, _ = web_figures.paint_cpu(site, a.seconds)
            shares[name].append(100 * sum(s.values()))
    for name, values in shares.items():
        print("paint's demonstration, %s: median %.1f %% of a core (%s)"
              % (name, statistics.median(values), " ".join("%.1f" % v for v in values)))
    with open("/proc/loadavg") as f:
        print("load average at the end: " + " ".join(f.read().split()[:3]))


if __name__ == "__main__":
    main()
