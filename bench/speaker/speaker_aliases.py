#!/usr/bin/env python3
"""The speaker's aliases: how far below its fundamental a tone's strongest
component that is no harmonic lies, across the editor's pitches.

Each pitch is one 4 s note of a melody that `tuneplay` renders headless to a
WAV (KT_SOUND_WAV). The pitches are spread evenly on a log scale over
19..8570 Hz (18 Hz and below are silent), each moved up to the first request
whose aliases (the odd harmonics above half the sample rate, folded back)
fall between the harmonics, where they can be seen. Every note is cut to its
middle 3.6 s, windowed (Kaiser, beta 20) and transformed; all bins within
GUARD Hz of a multiple of the pitch are masked, and the strongest bin left
is the figure, in dB against the fundamental. Aliases and the 16-bit
rounding both count.

Usage: speaker_aliases.py [[NAME=]TUNEPLAY ...]   (default build/tuneplay/tuneplay)
Several players are measured on the same pitches, side by side.
Needs numpy (Debian's python3-numpy, tools/install-deps.sh test).
"""
import os
import struct
import subprocess
import sys
import tempfile
import wave

import numpy as np

RATE = 48000
PIT_CLOCK = 1193181
NOTE_MS = 4000
POINTS = 40
GUARD = 2.5  # Hz either side of each harmonic: the window's main lobe is 1.8 Hz


def timer_pitch(hz):
    return PIT_CLOCK / (PIT_CLOCK // hz)


def aliases_visible(f):
    """The folded images of the first odd harmonics above half the rate lie
    clear of the masked bins around every multiple of f."""
    clear = min(2 * GUARD, f / 3)
    k = int(RATE / 2 / f) | 1
    found = 0
    while found < 6 and k * f < 8 * RATE:
        if k * f > RATE / 2:
            a = abs(((k * f + RATE / 2) % RATE) - RATE / 2)
            if abs(a / f - round(a / f)) * f < clear:
                return False
            found += 1
        k += 2
    return True


def pitches():
    chosen = []
    for target in np.geomspace(19, 8570, POINTS):
        hz = max(int(round(target)), chosen[-1] + 1 if chosen else 19)
        while hz < 8570 and not aliases_visible(timer_pitch(hz)):
            hz += 1
        chosen.append(hz)
    return chosen


def render(tuneplay, hzs, folder):
    with open(os.path.join(folder, "KTALIAS.SND"), "wb") as f:
        for hz in hzs:
            f.write(struct.pack("<hhhh", hz, NOTE_MS, 440, 440))
    out = os.path.join(folder, "alias.wav")
    env = dict(os.environ, KT_HEADLESS="1", KT_SOUND_WAV=out)
    subprocess.run([tuneplay, "ALIAS"], cwd=folder, env=env, check=True)
    with wave.open(out) as w:
        return np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(float)


def worst_alias(samples, f):
    cut = int(0.2 * RATE)
    x = samples[cut:-cut]
    spectrum = np.abs(np.fft.rfft(x * np.kaiser(len(x), 20)))
    freqs = np.fft.rfftfreq(len(x), 1 / RATE)
    fundamental = spectrum[np.abs(freqs - f) < GUARD].max()
    ratio = freqs / f
    harmonic = (np.abs(ratio - np.round(ratio)) * f < GUARD) | (freqs < GUARD)
    rest = np.where(harmonic, 0, spectrum)
    i = int(np.argmax(rest))
    return 20 * np.log10(rest[i] / fundamental), freqs[i]


def main():
    given = sys.argv[1:] or [os.path.join(os.path.dirname(__file__), "..", "..", "build", "tuneplay", "tuneplay")]
    players = [a.split("=", 1)[0] if "=" in a else a for a in given]
    paths = [a.split("=", 1)[1] if "=" in a else a for a in given]
    hzs = pitches()
    n = NOTE_MS * RATE // 1000
    results = []
    with tempfile.TemporaryDirectory() as folder:
        for path in paths:
            samples = render(os.path.abspath(path), hzs, folder)
            results.append([worst_alias(samples[i * n:(i + 1) * n], timer_pitch(hz)) for i, hz in enumerate(hzs)])
    print("| request (Hz) | pitch (Hz) | " + " | ".join("%s: worst (dB at Hz)" % p for p in players) + " |")
    print("|---:|---:|" + "---:|" * len(players))
    for i, hz in enumerate(hzs):
        cells = ["%.1f at %.0f" % r[i] for r in results]
        print("| %d | %.3f | %s |" % (hz, timer_pitch(hz), " | ".join(cells)))
    for p, r in zip(players, results):
        db, at = max(r)
        print("worst of %s: %.1f dB (at %.0f Hz)" % (p, db, at))


if __name__ == "__main__":
    main()
