"""Text read off a screen of colour indices, by the programs' own 8x8 font:
the glyphs of platform/raster/font8x8.cpp, matched cell by cell."""
import os
import re

import web_case

FONT = os.path.join(web_case.SOURCE_DIR, "platform", "raster", "font8x8.cpp")
WIDTH = 640


def _glyphs():
    rows = re.findall(r"\{((?:0x[0-9A-Fa-f]{2},? ?){8})\},\s*//\s*(\d+)", open(FONT).read())
    by_bits = {}
    for bits, code in rows:
        key = tuple(int(b, 16) for b in bits.replace(" ", "").split(",") if b)
        code = int(code)
        # Where glyphs look alike (the blanks), the printable ASCII one.
        if key not in by_bits or (32 <= code < 127 and not 32 <= by_bits[key] < 127):
            by_bits[key] = code
    return by_bits


GLYPHS = _glyphs()


def read(screen, x, y, colour, cells):
    """The text of `cells` character cells from (x, y), where the pixels of
    `colour` are the glyphs' ink; an unknown cell reads as '?'. Trailing
    blanks are dropped."""
    out = bytearray()
    for n in range(cells):
        bits = []
        for row in range(8):
            v = 0
            for col in range(8):
                at = (y + row) * WIDTH + x + 8 * n + col
                v = v << 1 | (screen[at] == colour)
            bits.append(v)
        out.append(GLYPHS.get(tuple(bits), ord("?")))
    return out.decode("cp437").rstrip()
