#!/usr/bin/python3
"""What storing costs the page as its stored files grow, in headless Chromium
(run by hand after `make web`):

  /usr/bin/python3 bench/store_figures.py [--site DIR] [--runs N]

- a store (ktsuite.writeFile of one melody, until it is in IndexedDB) with
  10, 400 and 1000 files stored;
- melodies uploaded one by one through the files panel's upload, each until
  its notice says it is stored: 50, then 500, from an empty store;
- navigation to the first frame from the service worker's cache, tunedit on
  the demo, with no file stored and with 400.

The stored files are put straight into the page's IndexedDB store (the
entries a save makes) before the page that is measured loads.
"""
import argparse
import os
import statistics
import struct
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(SOURCE_DIR, "tests", "web"))
sys.path.insert(0, HERE)

import web_case  # noqa: E402
import web_figures  # noqa: E402

NOTE = struct.pack("<hhhh", 440, 250, 418, 428)
MELODY = NOTE * 124

# Stores n melodies of 124 notes as KTBnnnn.SND, straight into IndexedDB, as
# entries of the programs' folder.
FILL = """(async (n) => {
  const db = await new Promise((ok, no) => { const r = indexedDB.open('/kt'); r.onsuccess = () => ok(r.result);
                                             r.onerror = () => no(r.error); });
  const bytes = new Uint8Array(%d);
  for (let i = 0; i < bytes.length; i += 2) bytes[i] = i & 255;
  await new Promise((ok, no) => {
    const t = db.transaction('FILE_DATA', 'readwrite');
    const s = t.objectStore('FILE_DATA');
    for (let i = 0; i < n; i++)
      s.put({timestamp: new Date(), mode: 33188, contents: bytes.slice()}, '/kt/files/KTB' + String(i).padStart(4, '0') + '.SND');
    t.oncomplete = ok; t.onerror = () => no(t.error);
  });
  db.close();
  return true;
})(%%d)""" % len(MELODY)

STORE_ONE = """(async (i) => {
  const b = new Uint8Array(%d); b[0] = i & 255;
  const t = performance.now();
  await ktsuite.writeFile('KTSTORE.SND', b);
  return performance.now() - t;
})(%%d)""" % len(MELODY)


def fresh(site):
    web = web_case.WebPage(site=site)
    web.page.add_script_on_new_document(web_figures.FRAME_MARKS)
    return web


def filled(web, n):
    """The page on tunedit with n more melodies stored, reloaded."""
    url = web_case.query("tunedit", args="DEMO")
    web.open(url)
    if n:
        web.page.evaluate(FILL % n)
    web.open(url)


def store_ms(site, stored, stores):
    web = fresh(site)
    try:
        filled(web, stored)
        return [web.page.evaluate(STORE_ONE % i) for i in range(stores)]
    finally:
        web.close()


def uploads_s(site, count):
    """Seconds to upload count melodies one by one, each until it is stored."""
    web = fresh(site)
    try:
        filled(web, 0)
        t0 = time.monotonic()
        for i in range(count):
            name = "KTU%04d.SND" % i
            web.page.evaluate("ktsuite.message = ''")
            web.upload({name: MELODY})
            web.page.wait_for("ktsuite.message === %r" % (name + " guardado."), timeout=60, interval=0.002,
                              what="the upload of " + name)
        return time.monotonic() - t0
    finally:
        web.close()


def cached_first_frame(site, stored, runs):
    out = []
    for _ in range(runs):
        web = fresh(site)
        try:
            filled(web, stored)
            web.page.wait_for("navigator.serviceWorker.ready.then(r => !!r.active)", what="an active worker")
            url = web.server.url(web_case.query("tunedit", args="DEMO"))
            web.page.navigate(url)
            web.page.wait_for("!!navigator.serviceWorker.controller", what="a controlling worker")
            web.page.navigate(url)
            web.page.wait_for("window.__ktFrames.length > 0", what="a first frame")
            out.append(web.page.evaluate("window.__ktFrames[0]"))
        finally:
            web.close()
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--site", default=os.path.join(SOURCE_DIR, "build-web", "site"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--stores", type=int, default=20)
    a = ap.parse_args()
    if not os.path.exists(os.path.join(a.site, "index.html")):
        sys.exit("no site in %s: run `make web` first" % a.site)
    with open("/proc/loadavg") as f:
        print("load average at the start: " + " ".join(f.read().split()[:3]))

    store = {}
    for n in (10, 400, 1000):
        d = store_ms(a.site, n, a.stores)
        store[n] = statistics.median(d)
        print("a store with %4d files stored: median %.1f ms (%d stores; %s)"
              % (n, store[n], len(d), " ".join("%.1f" % x for x in d)))
    print("  1000 against 10: %.2fx" % (store[1000] / store[10]))

    up = {n: uploads_s(a.site, n) for n in (50, 500)}
    for n, s in up.items():
        print("%d melodies uploaded one by one: %.2f s (%.1f ms each)" % (n, s, 1000 * s / n))
    print("  500 against 50: %.1fx (linear: 10x)" % (up[500] / up[50]))

    first = {n: cached_first_frame(a.site, n, a.runs) for n in (0, 400)}
    for n, fs in first.items():
        print("first frame from the cache, tunedit, %3d files stored: median %.0f ms (%s)"
              % (n, statistics.median(fs), " ".join("%.0f" % x for x in fs)))
    print("  400 against none: %.2fx" % (statistics.median(first[400]) / statistics.median(first[0])))
    with open("/proc/loadavg") as f:
        print("load average at the end: " + " ".join(f.read().split()[:3]))


if __name__ == "__main__":
    main()
