#!/usr/bin/env python3
"""Writes a MIDI file just under the converter's 16 MB limit, as a long piece
of many parts is: format 1, 16 tracks of notes, chords and bends on running
status, and a tempo map.   make_big_midi.py OUT.mid"""
import os
import random
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fuzz", "corpus"))
from make_seeds import quantity  # noqa: E402  (the seeds' own writer of MIDI numbers)

LIMIT = 16 << 20


def track(n, rng, budget):
    ch = n % 16
    body = bytearray(b'\x00\xff\x51\x03\x07\xa1\x20' if n == 0 else b'')
    body += bytes([0, 0x90 | ch, 60, 90])  # the status once; then running status
    while len(body) < budget - 16:
        key = rng.randrange(36, 96)
        chord = [key, key + 4, key + 7][:rng.randrange(1, 4)]
        for k in chord:
            body += quantity(0) + bytes([k, rng.randrange(40, 120)])
        if rng.randrange(8) == 0:  # a bend now and then, then the notes' status again
            bend = rng.randrange(16384)
            body += quantity(rng.randrange(1, 20)) + bytes([0xE0 | ch, bend & 0x7F, bend >> 7, ])
            body += quantity(0) + bytes([0x90 | ch, 60, 0])
        body += quantity(rng.randrange(30, 480))
        body += bytes([chord[0], 0])
        for k in chord[1:]:
            body += quantity(0) + bytes([k, 0])
    body += b'\x00\xff\x2f\x00'
    return b'MTrk' + struct.pack('>I', len(body)) + bytes(body)


def main():
    rng = random.Random(16)
    tracks = 16
    budget = (LIMIT - 14 - 8 * tracks - 64) // tracks
    data = b'MThd' + struct.pack('>IHHH', 6, 1, tracks, 480) + b''.join(track(n, rng, budget) for n in range(tracks))
    assert len(data) <= LIMIT, len(data)
    with open(sys.argv[1], 'wb') as f:
        f.write(data)


if __name__ == '__main__':
    main()
