"""Tones and rests measured in a recording of the speaker (16-bit, 48000 Hz).

A rest is a stretch of at least GAP_MS in which no sample rises above the
threshold; between rests the sound is cut where the spacing of its zero
crossings (half a period) changes, so two tones that follow each other
without a rest are told apart by their pitch.
"""
import array

RATE = 48000
GAP_MS = 1.0


def samples(raw):
    a = array.array("h")
    a.frombytes(raw)
    return a


def _sounding_runs(s, threshold):
    gap = int(RATE * GAP_MS / 1000)
    runs, start, last_loud = [], None, None
    for i, v in enumerate(s):
        if v > threshold or v < -threshold:
            if start is None:
                start = i
            elif i - last_loud > gap:
                runs.append((start, last_loud + 1))
                start = i
            last_loud = i
    if start is not None:
        runs.append((start, last_loud + 1))
    return runs


def _crossings(s, start, end, threshold):
    """Sample positions where the signal passes from one side of the
    threshold band to the other."""
    out, side = [], 0
    for i in range(start, end):
        v = s[i]
        now = 1 if v > threshold else (-1 if v < -threshold else 0)
        if now and now != side:
            if side:
                out.append(i)
            side = now
    return out


def _split_by_pitch(s, start, end, threshold):
    """(start, end, frequency) pieces of one sounding run."""
    xs = _crossings(s, start, end, threshold)
    if len(xs) < 3:
        return [(start, end, 0.0)]
    gaps = [b - a for a, b in zip(xs, xs[1:])]
    changes, first = [], 0
    for k in range(1, len(gaps)):
        if k <= first:
            continue
        ref = sorted(gaps[first:k])[(k - first) // 2]
        # The PC timer's pitch gives a half period that wobbles by a sample;
        # a new tone moves it further. The gap where it moves is the seam.
        if abs(gaps[k] - ref) > max(2, 0.15 * ref):
            changes.append(k)
            first = k + 1
    bounds = [start] + [(xs[k] + xs[k + 1]) // 2 for k in changes] + [end]
    ranges = list(zip([0] + [k + 1 for k in changes], changes + [len(gaps)]))
    out = []
    for (lo, hi), (a, b) in zip(zip(bounds, bounds[1:]), ranges):
        seg = sorted(gaps[a:b]) or [1]
        out.append((lo, hi, RATE / (2 * seg[len(seg) // 2])))
    return out


def first_loud(raw, threshold_ratio=0.1):
    """The index of the first sample above the threshold, or None."""
    s = samples(raw)
    threshold = max((abs(v) for v in s), default=0) * threshold_ratio
    return next((i for i, v in enumerate(s) if abs(v) > threshold), None) if threshold else None


def measure(raw, threshold_ratio=0.1):
    """The recording from its first loud sample to its last, as a list of
    ("tone", ms, Hz) and ("rest", ms, 0)."""
    s = samples(raw)
    peak = max((abs(v) for v in s), default=0)
    if peak == 0:
        return []
    threshold = peak * threshold_ratio
    out = []
    prev_end = None
    for start, end in _sounding_runs(s, threshold):
        if prev_end is not None:
            out.append(("rest", (start - prev_end) * 1000 / RATE, 0.0))
        for lo, hi, f in _split_by_pitch(s, start, end, threshold):
            out.append(("tone", (hi - lo) * 1000 / RATE, f))
        prev_end = end
    return out


def expected(notes):
    """The same list for a melody of (frequency, duration ms) notes, with a
    note of 18 Hz or less a rest and neighbours of one kind and pitch merged."""
    out = []
    for f, ms in notes:
        if ms <= 0:
            continue
        kind = "tone" if f > 18 else "rest"
        hz = 1193181 / (1193181 // f) if kind == "tone" else 0.0
        if out and out[-1][0] == kind and abs(out[-1][2] - hz) < 1e-9:
            out[-1] = (kind, out[-1][1] + ms, hz)
        else:
            out.append((kind, float(ms), hz))
    while out and out[0][0] == "rest":
        out.pop(0)
    while out and out[-1][0] == "rest":
        out.pop()
    return out
