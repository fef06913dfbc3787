#!/usr/bin/env python3
"""Write the speaker bench's three 180 s melodies and the sox command of each.

KTLOW.SND (100-1400 Hz), KTMIXED.SND (100-4000 Hz) and KTHIGH.SND
(1500-4000 Hz): 600 notes each of 200, 300 and 400 ms in turn, pitches drawn
from a fixed seed. Beside each, NAME.sox.sh renders the same notes, at the
pitch the PC timer gives, as sox's plain square wave (no dither) into the WAV named by
its first argument (mono, 16 bits, 48000 Hz, as KT_SOUND_WAV writes).

Usage: make_melodies.py [FOLDER]   (default: the folder of this script)
"""
import os
import random
import struct
import sys

PIT_CLOCK = 1193181
MELODIES = [("LOW", 100, 1400, 1), ("MIXED", 100, 4000, 2), ("HIGH", 1500, 4000, 3)]
DURATIONS = [200, 300, 400]
NOTES = 600


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, low, high, seed in MELODIES:
        draw = random.Random(seed)
        records = b""
        chains = []
        for i in range(NOTES):
            hz = draw.randint(low, high)
            ms = DURATIONS[i % len(DURATIONS)]
            records += struct.pack("<hhhh", hz, ms, 440, 440)
            chains.append("synth %g square %.6f" % (ms / 1000, PIT_CLOCK / (PIT_CLOCK // hz)))
        with open(os.path.join(folder, "KT%s.SND" % name), "wb") as f:
            f.write(records)
        with open(os.path.join(folder, "%s.sox.sh" % name), "w", encoding="ascii") as f:
            f.write("#!/bin/sh\n# The notes of KT%s.SND as sox's plain square wave (make_melodies.py wrote this).\n" % name)
            f.write('exec sox -D -V1 -n -r 48000 -c 1 -b 16 "$1" ' + " : ".join(chains) + "\n")
        os.chmod(os.path.join(folder, "%s.sox.sh" % name), 0o755)


if __name__ == "__main__":
    main()
