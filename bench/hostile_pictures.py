#!/usr/bin/python3
"""What a hostile picture file costs paint, whole process, headless (run by
hand after `make build`):

  /usr/bin/python3 bench/hostile_pictures.py [--build DIR] [--before DIR] [--runs N]

Each file is opened as `paint FILE` with a key script that leaves at once;
the figures are the wall time and the peak resident memory (getrusage of the
child, max RSS), the median and the largest of N runs, and the exit status.
With --before, a second build (of an earlier commit, say) runs the same files
in turn. The files, made in a temporary folder:

- not PNG files of 256 MiB and 1 GiB (holes on the disk, read as zeros);
- a PNG file of 256 MiB;
- 1 x 1 pictures whose pixels' stream runs on past the row, 4 MB and 16 MB
  of compressed zeros (some 4 and 16 GB inflated);
- 16777216 x 1 in 16-bit RGBA: the header and an empty stream (68 bytes), and
  with its row's data (some 130 KB);
- a 4000 x 3000 RGB photograph-like picture (some 20 MB), which opens;
- the largest file that opens: 4096 x 4096 RGB of noise stored without
  compression (50.3 MB).
"""
import argparse
import os
import resource
import statistics
import struct
import subprocess
import tempfile
import time
import zlib

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(width, height, depth, colour, stream):
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0)
    return SIGNATURE + chunk(b"IHDR", header) + chunk(b"IDAT", stream) + chunk(b"IEND", b"")


def zeros_stream(compressed_bytes, start=b"\x00\x00\x00\x00"):
    """A zlib stream of start and then zeros, about compressed_bytes long:
    after the first block of zeros every block of the same zeros compresses
    to the same bytes, which are repeated."""
    c = zlib.compressobj(9)
    block = bytes(1 << 24)
    head = c.compress(start + block) + c.flush(zlib.Z_SYNC_FLUSH)
    same = c.compress(block) + c.flush(zlib.Z_SYNC_FLUSH)
    assert c.compress(block) + c.flush(zlib.Z_SYNC_FLUSH) == same
    return head + same * max(1, compressed_bytes // len(same)) + c.flush()


def photograph(width, height):
    """Smooth gradients with noise, as a photograph compresses."""
    import numpy  # python3-numpy, as the speaker's table needs
    rng = numpy.random.default_rng(7)
    x = numpy.arange(width)[None, :]
    y = numpy.arange(height)[:, None]
    rgb = numpy.stack([x * 255 // width + 0 * y, y * 255 // height + 0 * x, (x + y) * 127 // (width + height)], axis=2)
    rgb = (rgb + rng.integers(0, 24, size=(height, width, 3))).astype(numpy.uint8)
    rows = numpy.concatenate([numpy.zeros((height, 1), numpy.uint8), rgb.reshape(height, 3 * width)], axis=1)
    return png(width, height, 8, 2, zlib.compress(rows.tobytes(), 6))


def make_files(folder):
    files = []

    def add(label, name, data=b"", size=0):
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(data)
            if size:
                f.truncate(size)
        files.append((label, path))

    add("not a PNG, 256 MiB", "big.png", b"GIF89a", 256 << 20)
    add("not a PNG, 1 GiB", "bigger.png", b"GIF89a", 1 << 30)
    add("a PNG of 256 MiB", "huge.png", png(1, 1, 8, 2, zlib.compress(b"\0\0\0\0")), 256 << 20)
    add("1 x 1, 4 MB of pixels running on", "runs4.png", png(1, 1, 8, 2, zeros_stream(4 << 20)))
    add("1 x 1, 16 MB of pixels running on", "runs16.png", png(1, 1, 8, 2, zeros_stream(16 << 20)))
    add("16777216 x 1 16-bit RGBA, header alone", "wide.png", png(16777216, 1, 16, 6, zlib.compress(b"")))
    add("16777216 x 1 16-bit RGBA, with its row", "wide-data.png",
        png(16777216, 1, 16, 6, zlib.compress(bytes(1 + 8 * 16777216), 9)))
    add("4000 x 3000 RGB photograph (opens)", "photo.png", photograph(4000, 3000))
    rows = bytearray(os.urandom(4096 * (1 + 3 * 4096)))
    rows[:: 1 + 3 * 4096] = bytes(4096)  # each row's filter byte: none
    add("4096 x 4096 RGB of noise, not compressed: the largest file that opens", "largest.png",
        png(4096, 4096, 8, 2, zlib.compress(bytes(rows), 0)))
    return files


def run(exe, path, cwd):
    """(seconds, exit status, its line on standard error) of one start."""
    env = dict(os.environ, KT_HEADLESS="1", KT_KEYS="F4 Left Esc")
    t0 = time.perf_counter()
    p = subprocess.run([exe, path], cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
    return time.perf_counter() - t0, p.returncode, p.stderr.decode(errors="replace").strip()


def measure(exe, path, cwd, runs):
    """(median s, largest s, peak MB, status, stderr) of runs starts, in a
    helper process of their own: the peak resident memory of a process's
    children is that of the largest of all of them."""
    out = subprocess.run(["/usr/bin/python3", __file__, "--one", exe, path, "--runs", str(runs)],
                         cwd=cwd, capture_output=True, text=True, check=True)
    median, largest, peak, status, err = out.stdout.rstrip("\n").split("\t", 4)
    return float(median), float(largest), float(peak), int(status), err


def one(exe, path, runs):
    times, status, err = [], None, ""
    for _ in range(runs):
        seconds, status, err = run(exe, path, os.path.dirname(path))
        times.append(seconds)
    peak_mb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
    print(f"{statistics.median(times)}\t{max(times)}\t{peak_mb}\t{status}\t{err}")


def load():
    return open("/proc/loadavg").read().split()[0]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(SOURCE_DIR, "build"))
    ap.add_argument("--before")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--one", nargs=2)
    a = ap.parse_args()
    if a.one:
        return one(a.one[0], a.one[1], a.runs)
    builds = [("now", a.build)] + ([("before", a.before)] if a.before else [])
    with tempfile.TemporaryDirectory(prefix="kt-hostile-") as folder:
        files = make_files(folder)
        print(f"load {load()}; median and largest of {a.runs} runs; peak resident memory")
        print("| file | build | status | time (median / largest) | peak memory | says |")
        print("|---|---|---|---|---|---|")
        for label, path in files:
            for name, build in builds:
                exe = os.path.join(build, "paint", "paint")
                median, largest, peak, status, err = measure(exe, path, folder, a.runs)
                print(f"| {label} | {name} | {status} | {median * 1000:.1f} / {largest * 1000:.1f} ms "
                      f"| {peak:.1f} MB | {err[:90]} |")
        print(f"load {load()} at the end")


if __name__ == "__main__":
    main()
