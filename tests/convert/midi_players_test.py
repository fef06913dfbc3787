"""The converter's MIDI files as another reader sees them: mido (Debian's
python3-mido) parses the export of the demo and of random melodies, and its
messages must play each tone at its frequency, start and length, with the
track name, tempo, instrument and bend range the converter promises."""
import importlib.util
import os
import random
import struct
import subprocess
import sys
import tempfile
import unittest

SKIP = 77
SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD_DIR = os.environ.get("KT_BUILD_DIR", os.path.join(SOURCE_DIR, "build"))
CONVERTER = os.path.join(BUILD_DIR, "convert", "ktsuite-convert")


def records(data):
    return [struct.unpack("<hhhh", data[i:i + 8]) for i in range(0, len(data) - len(data) % 8, 8)]


def played(data):
    """(Hz or 0 for a rest, start ms, ms) of each sound, as the player plays the file."""
    out, t = [], 0
    for hz, ms, _, _ in records(data):
        hz, ms = hz & 0xFFFF, ms & 0xFFFF
        if ms:
            out.append((0 if hz <= 18 else hz, t, ms))
        t += ms
    return out, t


def export(melody):
    with tempfile.TemporaryDirectory() as d:
        with open(os.path.join(d, "KTSONG.SND"), "wb") as f:
            f.write(melody)
        r = subprocess.run([CONVERTER, "KTSONG.SND", "song.mid"], cwd=d, capture_output=True)
        assert r.returncode == 0, r.stderr
        return os.path.join(d, "song.mid"), open(os.path.join(d, "song.mid"), "rb").read()


class MidoReads(unittest.TestCase):
    def check(self, melody):
        import mido
        path, data = export(melody)
        with tempfile.NamedTemporaryFile(suffix=".mid") as f:
            f.write(data)
            f.flush()
            mid = mido.MidiFile(f.name)
        self.assertEqual((mid.type, len(mid.tracks), mid.ticks_per_beat), (0, 1, 500))
        t, bend, rng = 0, 0, None
        rpn = {}
        tones, meta = [], {}
        started = {}
        for msg in mid.tracks[0]:
            t += msg.time
            if msg.type == "track_name":
                meta["name"] = msg.name
            elif msg.type == "set_tempo":
                meta["tempo"] = (t, msg.tempo)
            elif msg.type == "program_change":
                meta["program"] = (t, msg.channel, msg.program)
            elif msg.type == "control_change":
                rpn[msg.control] = msg.value
                if msg.control == 6 and rpn.get(101) == 0 and rpn.get(100) == 0:
                    rng = msg.value
            elif msg.type == "pitchwheel":
                bend = msg.pitch
            elif msg.type == "note_on" and msg.velocity > 0:
                self.assertIsNotNone(rng, "a note before the bend range is set")
                pitch = msg.note + bend / 8192 * rng
                started[msg.note] = (round(440 * 2 ** ((pitch - 69) / 12)), t)
            elif msg.type in ("note_off", "note_on"):
                hz, start = started.pop(msg.note)
                tones.append((hz, start, t - start))
            elif msg.type == "end_of_track":
                meta["end"] = t
        self.assertEqual(meta["name"], "SONG")
        self.assertEqual(meta["tempo"], (0, 500000))  # with 500 ticks a quarter: 1 ms a tick
        self.assertEqual(meta["program"], (0, 0, 80))  # General MIDI 81, square lead
        self.assertEqual(rng, 2)
        sounds, length = played(melody)
        self.assertEqual(tones, [s for s in sounds if s[0]])
        self.assertEqual(meta["end"], length)

    def test_the_demo(self):
        with open(os.path.join(SOURCE_DIR, "examples", "KTDEMO.SND"), "rb") as f:
            self.check(f.read())

    def test_random_melodies(self):
        rng = random.Random(81)
        for _ in range(20):
            notes = []
            for _ in range(rng.randint(1, 600)):
                hz = 10 if rng.random() < 0.3 else rng.randint(19, 8570)
                notes.append(struct.pack("<hhhh", hz, rng.randint(1, 8560 if rng.random() < 0.1 else 300), 0, 0))
            self.check(b"".join(notes))


if __name__ == "__main__":
    if importlib.util.find_spec("mido") is None:
        print("SKIPPED: python3-mido is not installed")
        sys.exit(SKIP)
    unittest.main(verbosity=2)
