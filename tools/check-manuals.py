#!/usr/bin/env python3
"""The man pages and --help say what the manual in docs/ says.

    tools/check-manuals.py ROOT BUILD       compares the documents under ROOT with
                                            the --help of the programs built in BUILD
    tools/check-manuals.py --self-test ROOT BUILD

The manual (docs/*.md) is where a key, an option, a setting or a word of the
screen is written first; the man pages (dist/man/*.1) and each program's
--help (its help_text.cpp) restate it. This compares, for each program:

  keys      the key column of the table under "## Keys" in its docs page, with
            the .TP entries of the man page's sections named "Keys..." and the
            key column of --help's "Keys:" block (its window keys come from
            the README's "every window" row); the README's keys in brief are
            held to the pages too
  options   every --option in the docs page (and the README's "Running the
            programs"), in the man page's SYNOPSIS and OPTIONS, and in --help
  settings  every KT_ setting a man page or --help names is in the table of
            docs/automation.md, and tunedit(1), which the other pages point
            to, describes each one
  words     the Spanish of the screens: each phrase of a man page's SCREEN
            TEXTS is in docs/words.md, and each of docs/words.md is in one

A key is written as in the docs' tables: F1, Ctrl+Z, PgUp, Del, Enter, Esc,
"arrows" for the four, and a character alone (`;`, `o`); the pointer's click,
drag, wheel and tap are compared as keys are. Letters are compared in either case.
"""
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

# Each program: its docs page, its man page, its folder (the program is built
# there, beside help_text.cpp), and whether it has keys.
PROGRAMS = {
    "paint": ("docs/paint.md", "dist/man/paint.1", "paint", True),
    "tunedit": ("docs/tunedit.md", "dist/man/tunedit.1", "tunedit", True),
    "tuneplay": ("docs/tuneplay.md", "dist/man/tuneplay.1", "tuneplay", True),
    "ktsuite-convert": ("docs/converting.md", "dist/man/ktsuite-convert.1", "convert", False),
}
SETTINGS_PAGE = "docs/automation.md"
WORDS_PAGE = "docs/words.md"
SETTINGS_MAN = "dist/man/tunedit.1"  # the man page the others point to for the settings

NAMED_KEYS = {f"F{n}" for n in range(1, 13)} | {
    "Up", "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "Ins", "Del",
    "Enter", "Esc", "Tab", "Backspace", "Space", "PrintScreen"}
ARROWS = ["Up", "Down", "Left", "Right"]
POINTER = {"click", "double-click", "right-click", "drag", "wheel", "tap"}  # compared as they are
JOINING_WORDS = {"or", "and"}
PROSE_KEY = re.compile(r"`([^`\s])`|(?<![\w+])((?:(?:Ctrl|Alt|Shift)\+)*(?:F1[0-2]|F[1-9]|Up|Down|Left|Right|Home|End|"
                       r"PgUp|PgDn|Ins|Del|Enter|Esc|Tab|Backspace|Space|Print Screen|arrows|[A-Z])\b)")
GROFF_LETTERS = {"'a": "á", "'e": "é", "'i": "í", "'o": "ó", "'u": "ú", "~n": "ñ", "'O": "Ó", "em": "—", "mu": "×",
                 "r?": "¿"}


class Trouble:
    """The disagreements found, each with what to change."""

    def __init__(self):
        self.lines = []

    def add(self, line):
        self.lines.append(line)


def plain_groff(text):
    text = re.sub(r"\\\((..)", lambda m: GROFF_LETTERS.get(m.group(1), ""), text)
    text = re.sub(r"\\f[BIRP]", "", text)
    return text.replace("\\-", "-").replace("\\&", "").replace("\\(", "")


def keys_of(token):
    """The keys a token of a key column names, or None for a word that is not one."""
    modifiers = ""
    while re.match(r"^(Ctrl|Alt|Shift)\+.", token):
        head, token = token.split("+", 1)
        modifiers += head + "+"
    if token == "Print_Screen":
        token = "PrintScreen"
    if token == "arrows":
        return {modifiers + arrow for arrow in ARROWS}
    if token in NAMED_KEYS or token in POINTER:
        return {modifiers + token}
    if len(token) == 1:
        return {modifiers + token.upper()}
    return None


def column_keys(cell, where, trouble):
    """The keys of a table's key column, as the docs' tables write them."""
    text = cell.replace("`", "").replace("Print Screen", "Print_Screen")
    keys = set()
    for token in re.split(r"[\s,/()]+", text):
        if not token or token in JOINING_WORDS:
            continue
        named = keys_of(token)
        if named is None:
            trouble.add(f"{where}: `{token}` is not a key as the docs write them "
                        "(F1, Ctrl+Z, PgUp, Del, arrows, a character alone; click, drag, wheel, tap)")
        else:
            keys |= named
    return keys


def prose_keys(text):
    keys = set()
    for m in PROSE_KEY.finditer(text):
        token = m.group(1) or m.group(2)
        if m.group(1) or len(token) > 1:
            keys |= keys_of(token.replace("Print Screen", "Print_Screen"))
    return keys


def md_section(text, heading, subsections=True):
    """The lines under a heading of exactly this text, to the next heading of its level or
    above (or to the next heading at all, without its subsections)."""
    lines = text.splitlines()
    for i, line in enumerate(lines):
        m = re.match(r"^(#+)\s+(.*)$", line)
        if m and m.group(2).strip() == heading:
            level = len(m.group(1))
            out = []
            for after in lines[i + 1:]:
                n = re.match(r"^(#+)\s", after)
                if n and (len(n.group(1)) <= level or not subsections):
                    break
                out.append(after)
            return out
    return None


def md_tables(lines):
    """Each table in the lines as a list of rows, a row a dict from the header's names."""
    tables, header, rows = [], None, []
    for line in lines + [""]:
        if line.startswith("|"):
            cells = [c.strip() for c in re.split(r"(?<!\\)\|", line.strip())[1:-1]]
            if header is None:
                header = cells
            elif not all(re.fullmatch(r":?-+:?", c) for c in cells):
                rows.append(dict(zip(header, cells)))
        elif header is not None:
            tables.append(rows)
            header, rows = None, []
    return tables


def man_sections(text):
    """{section title: lines}, for .SH and .SS alike."""
    sections, title = {}, None
    for line in text.splitlines():
        m = re.match(r'^\.S[HS]\s+"?(.*?)"?\s*$', line)
        if m:
            title = plain_groff(m.group(1))
            sections[title] = []
        elif title is not None:
            sections[title].append(line)
    return sections


def man_tags(lines):
    """The tag line of each .TP entry, in plain text."""
    tags = []
    for i, line in enumerate(lines):
        if line.strip() == ".TP" and i + 1 < len(lines):
            tag = re.sub(r"^\.(B|BR|BI|IB|I|IR|RB)\s+", "", lines[i + 1])
            tags.append(plain_groff(tag).replace('"', ""))
    return tags


def help_keys(help_text, where, trouble):
    keys, inside = set(), False
    for line in help_text.splitlines():
        if line == "Keys:":
            inside = True
        elif inside and line.startswith("Manual:"):
            break
        elif inside:
            m = re.match(r"^  (\S.*?)(?:\s{2,}|$)", line)
            if m:
                keys |= column_keys(m.group(1), where, trouble)
    return keys


def options_in(text):
    return set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", text))


def read_help(build, binary):
    done = subprocess.run([str(build / binary), "--help"], capture_output=True, text=True, timeout=30,
                          env={"PATH": "/usr/bin:/bin", "DISPLAY": ""})
    return done.stdout


def compare(name, what, theirs, ours, where_theirs, where_ours, how_to_add, trouble):
    for item in sorted(ours - theirs):
        trouble.add(f"{name}: {where_ours} has the {what} {item}, {where_theirs} does not: {how_to_add} "
                    f"(or, if {name} has no such {what}, take it out of {where_ours})")
    for item in sorted(theirs - ours):
        trouble.add(f"{name}: {where_theirs} names the {what} {item}, which {where_ours} does not: "
                    f"describe it in {where_ours} first, or take it out of {where_theirs} if {name} has none")


def readme_rows(root):
    table = md_tables(md_section((root / "README.md").read_text(encoding="utf-8"), "Keys") or [])
    rows = {}
    for row in (table[0] if table else []):
        m = re.search(r"\]\(docs/([\w-]+\.md)", row.get("program", ""))
        if m:
            rows["docs/" + m.group(1)] = row.get("keys", "")
    return rows


def check_keys(root, name, page, man, folder, help_text, window_keys, brief, trouble):
    section = md_section((root / page).read_text(encoding="utf-8"), "Keys")
    if section is None:
        trouble.add(f"{name}: {page} has no \"## Keys\" section")
        return
    docs = set()
    for table in md_tables(section):
        for row in table:
            docs |= column_keys(row.get("key", ""), f"{page}, Keys", trouble)
    man_text = (root / man).read_text(encoding="utf-8")
    man_keys = set()
    for title, lines in man_sections(man_text).items():
        if title.startswith("Keys"):
            for tag in man_tags(lines):
                man_keys |= column_keys(tag, f"{man}, {title}", trouble)
    compare(name, "key", man_keys, docs, f"{man} (its .SS sections named Keys...)", f"{page}'s key table",
            f"add a .TP entry for it to a Keys section of {man}", trouble)
    helped = help_keys(help_text, f"{name} --help", trouble)
    compare(name, "key", helped - window_keys, docs, f"{name} --help ({folder}/help_text.cpp)", f"{page}'s key table",
            f"add a line for it to the Keys: block of {folder}/help_text.cpp", trouble)
    for key in sorted(prose_keys(brief.get(page, "")) - docs):
        trouble.add(f"{name}: README.md's keys in brief name {key}, which {page}'s key table does not: "
                    f"mend the brief row, or add the key to {page} first")


def check_options(root, name, page, man, folder, help_text, trouble):
    readme = "\n".join(md_section((root / "README.md").read_text(encoding="utf-8"), "Running the programs", False) or [])
    docs = options_in((root / page).read_text(encoding="utf-8")) | options_in(readme)
    sections = man_sections((root / man).read_text(encoding="utf-8"))
    man_options = options_in(plain_groff("\n".join(sections.get("SYNOPSIS", []) + sections.get("OPTIONS", []))))
    compare(name, "option", man_options, docs, f"{man} (SYNOPSIS, OPTIONS)", f"{page}",
            f"add it to the SYNOPSIS of {man} (and to an OPTIONS section when it takes a value)", trouble)
    compare(name, "option", options_in(help_text), docs, f"{name} --help ({folder}/help_text.cpp)", f"{page}",
            f"add it to the Usage lines of {folder}/help_text.cpp", trouble)


def check_settings(root, helps, trouble):
    folders = {name: folder for name, (_, _, folder, _) in PROGRAMS.items()}
    section = md_section((root / SETTINGS_PAGE).read_text(encoding="utf-8"), "The automation interface") or []
    docs = set()
    for table in md_tables(section):
        for row in table:
            docs |= set(re.findall(r"KT_[A-Z0-9_]+", row.get("setting", "")))
    if not docs:
        trouble.add(f"{SETTINGS_PAGE} has no table of settings under \"# The automation interface\"")
        return
    for man in sorted((root / "dist/man").glob("*.1")):
        where = man.relative_to(root)
        for setting in sorted(set(re.findall(r"KT_[A-Z0-9_]+", man.read_text(encoding="utf-8"))) - docs):
            trouble.add(f"{where} names the setting {setting}, which the table of {SETTINGS_PAGE} does not: "
                        f"describe it there first, or mend the name in {where}")
    described = set()
    for tag in man_tags(man_sections((root / SETTINGS_MAN).read_text(encoding="utf-8")).get("ENVIRONMENT", [])):
        described |= set(re.findall(r"KT_[A-Z0-9_]+", tag))
    for setting in sorted(docs - described):
        trouble.add(f"{SETTINGS_PAGE} has the setting {setting}, and the ENVIRONMENT of {SETTINGS_MAN} (which "
                    f"the other man pages point to) has no .TP entry for it: add one")
    for name, help_text in helps.items():
        for setting in sorted(set(re.findall(r"KT_[A-Z0-9_]+", help_text)) - docs):
            trouble.add(f"{name} --help ({folders[name]}/help_text.cpp) names the setting {setting}, which the table "
                        f"of {SETTINGS_PAGE} does not: describe it there first, or mend the name")


def phrases(text):
    return {p.strip().casefold() for p in re.split(r"[,;] ", text) if p.strip()}


def check_words(root, trouble):
    docs = set()
    for table in md_tables((root / WORDS_PAGE).read_text(encoding="utf-8").splitlines()):
        for row in table:
            docs |= phrases(row.get("on the screen", ""))
    in_man = set()
    for man in sorted((root / "dist/man").glob("*.1")):
        where = man.relative_to(root)
        for tag in man_tags(man_sections(man.read_text(encoding="utf-8")).get("SCREEN TEXTS", [])):
            for phrase in sorted(phrases(tag)):
                in_man.add(phrase)
                if phrase not in docs:
                    trouble.add(f"{where}'s SCREEN TEXTS has \"{phrase}\", which {WORDS_PAGE} does not: add it "
                                f"to the table there, or mend the words in {where}")
    for phrase in sorted(docs - in_man):
        trouble.add(f"{WORDS_PAGE} has \"{phrase}\", and no man page's SCREEN TEXTS has it: add it to the "
                    "SCREEN TEXTS of the man page of the program that shows it")


def check(root, helps):
    trouble = Trouble()
    window_keys = prose_keys(readme_rows(root).get("docs/window.md", ""))
    brief = readme_rows(root)
    for name, (page, man, folder, has_keys) in PROGRAMS.items():
        if has_keys:
            check_keys(root, name, page, man, folder, helps[name], window_keys, brief, trouble)
        check_options(root, name, page, man, folder, helps[name], trouble)
    check_settings(root, helps, trouble)
    check_words(root, trouble)
    return trouble.lines


def copy_documents(root, into):
    into.mkdir(parents=True)
    for part in ["README.md", "docs", "dist/man"]:
        source = root / part
        if source.is_dir():
            shutil.copytree(source, into / part, ignore=shutil.ignore_patterns("*.png"))
        else:
            shutil.copy(source, into / part)


def append_after(path, anchor, text):
    content = path.read_text(encoding="utf-8")
    if anchor not in content:
        raise SystemExit(f"self-test: {anchor!r} is not in {path}: the self-test needs a new anchor")
    path.write_text(content.replace(anchor, anchor + text, 1), encoding="utf-8")


# Each planted disagreement: the file, the text to put after an anchor in it, and
# a word the report must carry.
PLANTS = [
    ("docs/tunedit.md", "| key | what it does |\n|---|---|\n", "| Ctrl+K | a key only the manual knows |\n", "Ctrl+K"),
    ("dist/man/paint.1", ".SS Keys in a panel\n", ".TP\n.B Tab\nnext panel\n", "Tab"),
    ("docs/tunedit.md", "| key | what it does |\n|---|---|\n", "| Shift+arrows | a held modifier |\n", "Shift+Up"),
    ("dist/man/paint.1", ".SS Keys in drawing mode\n", ".TP\n.B wheel\nthe cursor down\n", "wheel"),
    ("dist/man/ktsuite-convert.1", ".SH OPTIONS\n", ".TP\n.B \\-\\-loud\nlouder\n", "--loud"),
    ("dist/man/tuneplay.1", ".SH ENVIRONMENT\n", ".TP\n.B KT_VOLUME\nhow loud\n", "KT_VOLUME"),
    ("docs/automation.md", "|---|---|\n", "| `KT_COLOUR=N` | a setting no man page describes |\n", "KT_COLOUR"),
    ("dist/man/paint.1", ".SH SCREEN TEXTS\n", ".TP\n.B Borrar todo\nclear all\n", "borrar todo"),
    ("docs/words.md", "|---|---|\n", "| Hola | hello |\n", "hola"),
    ("README.md", "| [`tuneplay`](docs/tuneplay.md#keys) | none", ", Space pauses", "Space"),
    ("docs/paint.md", "| menu | F5", " PgDown", "PgDown"),
]


def self_test(root, helps):
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        clean = Path(folder) / "clean"
        copy_documents(root, clean)
        if check(clean, helps):
            failures.append(f"the documents as they stand disagree: {check(clean, helps)}")
        for file, anchor, text, word in PLANTS:
            tree = Path(folder) / f"planted-{PLANTS.index((file, anchor, text, word))}"
            copy_documents(root, tree)
            append_after(tree / file, anchor, text)
            reported = check(tree, helps)
            if not any(word in line for line in reported):
                failures.append(f"{file} planted with {text.strip()!r}: no report names {word}: {reported}")
    for failure in failures:
        print("self-test:", failure)
    return 1 if failures else 0


def main(argv):
    self_testing = argv[1:2] == ["--self-test"]
    args = argv[2:] if self_testing else argv[1:]
    if len(args) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    root, build = Path(args[0]).resolve(), Path(args[1]).resolve()
    helps = {name: read_help(build, f"{folder}/{name}") for name, (_, _, folder, _) in PROGRAMS.items()}
    for name, text in helps.items():
        if not text.startswith("Usage:"):
            print(f"{name} --help printed no usage (is {build} built?): {text[:80]!r}")
            return 1
    if self_testing:
        return self_test(root, helps)
    lines = check(root, helps)
    for line in lines:
        print(line)
    if lines:
        print(f"{len(lines)} disagreement(s). The manual in docs/ comes first: the man pages in dist/man/ "
              "and each program's help_text.cpp say what it says.")
    return 1 if lines else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
