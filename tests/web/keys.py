"""Key-script tokens (the headless KT_KEYS names) as browser key events.

A test writes its keys once as tokens; the native run gets them joined as
KT_KEYS and the page gets them as the DOM events a PC keyboard with a Spanish
layout would give (key, code, Windows virtual-key code, modifiers, text).
"""
import re

ALT, CTRL, META, SHIFT = 1, 2, 4, 8

# name: (key, code, virtual-key code, text)
NAMED = {
    "enter": ("Enter", "Enter", 13, "\r"),
    "esc": ("Escape", "Escape", 27, ""),
    "tab": ("Tab", "Tab", 9, ""),
    "backspace": ("Backspace", "Backspace", 8, ""),
    "space": (" ", "Space", 32, " "),
    "up": ("ArrowUp", "ArrowUp", 38, ""),
    "down": ("ArrowDown", "ArrowDown", 40, ""),
    "left": ("ArrowLeft", "ArrowLeft", 37, ""),
    "right": ("ArrowRight", "ArrowRight", 39, ""),
    "home": ("Home", "Home", 36, ""),
    "end": ("End", "End", 35, ""),
    "pgup": ("PageUp", "PageUp", 33, ""),
    "pgdn": ("PageDown", "PageDown", 34, ""),
    "ins": ("Insert", "Insert", 45, ""),
    "del": ("Delete", "Delete", 46, ""),
}
for n in range(1, 13):
    NAMED["f%d" % n] = ("F%d" % n, "F%d" % n, 111 + n, "")

# Characters whose place on a Spanish keyboard is not their own letter or digit.
PLACED = {
    "ñ": ("Semicolon", 192, 0), "Ñ": ("Semicolon", 192, SHIFT),
    ";": ("Comma", 188, SHIFT), ",": ("Comma", 188, 0), ".": ("Period", 190, 0),
    ":": ("Period", 190, SHIFT), "-": ("Slash", 189, 0), "<": ("IntlBackslash", 226, 0),
    "á": ("KeyA", 65, 0), "é": ("KeyE", 69, 0), "í": ("KeyI", 73, 0), "ó": ("KeyO", 79, 0),
}

MODIFIER_KEYS = (
    (SHIFT, {"key": "Shift", "code": "ShiftLeft", "windowsVirtualKeyCode": 16}),
    (CTRL, {"key": "Control", "code": "ControlLeft", "windowsVirtualKeyCode": 17}),
    (ALT, {"key": "Alt", "code": "AltLeft", "windowsVirtualKeyCode": 18}),
)


class Key:
    def __init__(self, key, code, vk, text, modifiers):
        self.key, self.code, self.vk, self.text, self.modifiers = key, code, vk, text, modifiers

    def event(self):
        return {"key": self.key, "code": self.code, "windowsVirtualKeyCode": self.vk}

    def modifier_keys(self):
        """The modifier keys to press first, each with the modifiers held once it is down."""
        out, held = [], 0
        for bit, ev in MODIFIER_KEYS:
            if self.modifiers & bit:
                held |= bit
                out.append(dict(ev, modifiers=held))
        return out

    def __repr__(self):
        return "Key(%r, mods=%d)" % (self.key, self.modifiers)


def _character(ch, modifiers):
    if ch in PLACED:
        code, vk, shift = PLACED[ch]
        return Key(ch, code, vk, ch, modifiers | shift)
    if ch.isascii() and ch.isalpha():
        return Key(ch, "Key" + ch.upper(), ord(ch.upper()), ch,
                   modifiers | (SHIFT if ch.isupper() else 0))
    if ch.isascii() and ch.isdigit():
        return Key(ch, "Digit" + ch, ord(ch), ch, modifiers)
    return Key(ch, "", 0, ch, modifiers)


def parse_token(token):
    """One token (without *N) as a Key."""
    modifiers = 0
    rest = token
    while True:
        m = re.match(r"(?i)(shift|ctrl|alt)\+(.+)$", rest)
        if not m:
            break
        modifiers |= {"shift": SHIFT, "ctrl": CTRL, "alt": ALT}[m.group(1).lower()]
        rest = m.group(2)
    name = rest.lower()
    if name in NAMED:
        key, code, vk, text = NAMED[name]
        if modifiers & (CTRL | ALT):
            text = ""
        return Key(key, code, vk, text, modifiers)
    if len(rest) == 1:
        k = _character(rest, modifiers)
        if modifiers & (CTRL | ALT):
            k.text = ""
        return k
    raise ValueError("no key for token %r" % token)


REPEATED = re.compile(r"(.+)\*(\d+)$")  # TOKEN*N


def expand(tokens):
    """Tokens with TOKEN*N repeated, as Keys."""
    out = []
    for t in tokens:
        m = REPEATED.match(t)
        if m and len(t) > 2:
            out += [parse_token(m.group(1))] * int(m.group(2))
        else:
            out.append(parse_token(t))
    return out
