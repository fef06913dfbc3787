#!/usr/bin/python3
"""Whole-process figures, headless (run by hand after `make build`):

  /usr/bin/python3 bench/process_figures.py [--build DIR] [--runs N]

- the wall time of tunedit (on the demo melody) and paint run on the key
  scripts of bench/editor_bench.cpp, of 0, 1k, 10k and 100k keys read from
  standard input (0 keys: start-up and the keys that leave), median of N starts;
- tuneplay playing the demo melody in real time through SDL's dummy audio
  driver, which takes the samples at the sample rate: its wall time against
  the melody's length.
"""
import argparse
import os
import shutil
import statistics
import struct
import subprocess
import tempfile
import time

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def tunedit_script(n):
    cycle = "Right Up F1 Right Down F2 Left d Up F1 A Right f Up S Right".split()
    return " ".join("Home" if i % 1600 == 1599 else cycle[i % 16] for i in range(n)) + " Esc"


def paint_script(n):
    cycle = "Right Right Down Down Left Del Up Right Ins Down Right Up PgDn Home".split()
    return "F5 " + " ".join(cycle[i % 14] for i in range(n)) + " Esc F4 Left Esc"


def load():
    return open("/proc/loadavg").read().split()[0]


def median_ms(exe, args, script, cwd, runs, env):
    times = []
    for _ in range(runs):
        t0 = time.perf_counter()
        subprocess.run([exe] + args, input=script.encode(), cwd=cwd, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        times.append((time.perf_counter() - t0) * 1000)
    return statistics.median(times)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(SOURCE_DIR, "build"))
    ap.add_argument("--runs", type=int, default=15)
    a = ap.parse_args()
    work = tempfile.mkdtemp(prefix="kt-process-")
    try:
        demo = os.path.join(work, "KTDEMO.SND")
        shutil.copy(os.path.join(SOURCE_DIR, "examples", "KTDEMO.SND"), demo)
        env = dict(os.environ, KT_HEADLESS="1", KT_SEED="7")
        env.pop("KT_KEYS", None)
        for program, script, args in (("tunedit", tunedit_script, ["DEMO"]), ("paint", paint_script, [])):
            exe = os.path.join(a.build, program, program)
            values = [median_ms(exe, args, script(n), work, a.runs, env) for n in (0, 1000, 10000, 100000)]
            print("| whole process, `%s` (median of %d) | 0 / 1k / 10k / 100k keys | %s ms | load %s |"
                  % (program, a.runs, " / ".join("%.1f" % v for v in values), load()))
        with open(demo, "rb") as f:
            data = f.read()
        length = sum(struct.unpack_from("<hh", data, i)[1] for i in range(0, len(data) - 7, 8)) / 1000
        t0 = time.perf_counter()
        subprocess.run([os.path.join(a.build, "tuneplay", "tuneplay"), "DEMO"], cwd=work,
                       env=dict(os.environ, SDL_AUDIODRIVER="dummy"), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
        print("| `tuneplay DEMO`, a %.2f s melody, wall time | %.2f s | load %s |"
              % (length, time.perf_counter() - t0, load()))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
