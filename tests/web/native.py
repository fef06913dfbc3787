"""The native programs run headless, for the page's results to be held against."""
import os
import shutil
import struct
import subprocess
import tempfile
import wave
import zlib


class NativeRun:
    """One headless run of a built program in a scratch directory of its own."""

    def __init__(self, build_dir, program, tokens, args=(), seed=None, files=None,
                 snap=True, sound_wav=False, fault=None, recovery=False, timeout=60):
        self.dir = tempfile.mkdtemp(prefix="kt-native-")
        for name, data in (files or {}).items():
            with open(os.path.join(self.dir, name), "wb") as f:
                f.write(data)
        script = list(tokens)
        if snap:
            script.append("snap:" + os.path.join(self.dir, "snap.png"))
        env = {"PATH": "/usr/bin:/bin", "KT_HEADLESS": "1", "KT_KEYS": " ".join(script),
               "KT_PRINTER": os.path.join(self.dir, "printed.out")}
        if seed is not None:
            env["KT_SEED"] = str(seed)
        if fault:
            env["KT_FAULT"] = fault
        if sound_wav:
            env["KT_SOUND_WAV"] = os.path.join(self.dir, "sound.wav")
        if recovery:
            env["KT_RECOVERY_DIR"] = self.path("recovered")
        exe = os.path.join(build_dir, program, program)
        r = subprocess.run([exe] + list(args), cwd=self.dir, env=env, capture_output=True,
                           timeout=timeout)
        self.status, self.stdout, self.stderr = r.returncode, r.stdout, r.stderr

    def path(self, name):
        return os.path.join(self.dir, name)

    def read(self, name):
        try:
            with open(self.path(name), "rb") as f:
                return f.read()
        except FileNotFoundError:
            return None

    def screen(self):
        """The snap as (640*480 colour indices, palette of (r, g, b))."""
        return read_indexed_png(self.path("snap.png"))

    def printed(self):
        return self.read("printed.out") or b""

    def recovered(self):
        """The recovery files the run left, by name."""
        folder = self.path("recovered")
        names = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
        return {n: self.read(os.path.join("recovered", n)) for n in names}

    def sound(self):
        """The recorded speaker as 16-bit little-endian sample bytes at 48000 Hz."""
        with wave.open(self.path("sound.wav"), "rb") as w:
            assert w.getframerate() == 48000 and w.getsampwidth() == 2 and w.getnchannels() == 1
            return w.readframes(w.getnframes())

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)


def read_indexed_png(path):
    """A palette PNG (bit depth 1, 2, 4 or 8, not interlaced) as (indices, palette)."""
    with open(path, "rb") as f:
        return indexed_png(f.read(), path)


def indexed_png(data, path="the PNG"):
    """read_indexed_png of the bytes of a file."""
    data = bytes(data)
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is not a PNG")
    pos, idat, palette, header = 8, b"", None, None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if colour != 3 or interlace != 0 or depth not in (1, 2, 4, 8):
        raise ValueError("%s: not a plain palette PNG" % path)
    raw = zlib.decompress(idat)
    stride = (width * depth + 7) // 8
    prev = bytearray(stride)
    out = bytearray()
    per_byte = 8 // depth
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 1] if i >= 1 else 0
            b = prev[i]
            c = prev[i - 1] if i >= 1 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        prev = line
        if depth == 8:
            out += line[:width]
        else:
            mask = (1 << depth) - 1
            row = bytearray()
            for byte in line:
                for k in range(per_byte):
                    row.append((byte >> (8 - depth * (k + 1))) & mask)
            out += row[:width]
    return bytes(out), palette
