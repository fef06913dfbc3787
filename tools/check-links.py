#!/usr/bin/env python3
"""Every relative link in the documents resolves.

    tools/check-links.py [ROOT]     checks README.md, HACKING.md and docs/*.md under ROOT
    tools/check-links.py --self-test

A link is [text](target) or ![alt](target) outside code. A target with a scheme
(https:, mailto:) is left alone; any other names a file or folder relative to
the document, and its #anchor, if any, a heading of that file, spelt as GitHub
spells it: lower case, punctuation dropped, blanks as dashes, a second heading of
the same words with -1 after it.
"""
import re
import sys
import tempfile
from pathlib import Path

LINK = re.compile(r"!?\[((?:[^\[\]]|\[[^\]]*\])*)\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
FENCE = re.compile(r"^\s*(```|~~~)")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
CODE_SPAN = re.compile(r"(`+)(.+?)\1")


def documents(root):
    found = [root / "README.md", root / "HACKING.md"] + sorted((root / "docs").glob("*.md"))
    return [d for d in found if d.is_file()]


def prose_lines(text):
    """(line number, line) outside fenced code blocks."""
    inside = False
    for number, line in enumerate(text.splitlines(), 1):
        if FENCE.match(line):
            inside = not inside
            continue
        if not inside:
            yield number, line


def slug(heading):
    text = LINK.sub(lambda m: m.group(1), heading)
    text = CODE_SPAN.sub(lambda m: m.group(2), text)
    text = re.sub(r"<[^>]+>", "", text).lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(path):
    seen = {}
    result = set()
    for _, line in prose_lines(path.read_text(encoding="utf-8")):
        m = HEADING.match(line)
        if not m:
            continue
        base = slug(m.group(2))
        count = seen.get(base, 0)
        seen[base] = count + 1
        result.add(base if count == 0 else f"{base}-{count}")
    return result


def broken_links(document, root):
    """One message per link of the document that does not resolve."""
    problems = []
    for number, line in prose_lines(document.read_text(encoding="utf-8")):
        for m in LINK.finditer(CODE_SPAN.sub(lambda c: " " * len(c.group(0)), line)):
            target = m.group(2)
            if re.match(r"^[a-zA-Z][a-zA-Z0-9+.-]*:", target):
                continue
            where = f"{document.relative_to(root)}:{number}: [{m.group(1)}]({target})"
            path_part, _, anchor = target.partition("#")
            linked = (document.parent / path_part).resolve() if path_part else document
            if not linked.exists():
                problems.append(f"{where}: there is no {path_part} beside {document.name}")
            elif anchor and linked.suffix == ".md" and anchor not in anchors(linked):
                problems.append(f"{where}: {linked.name} has no heading whose anchor is #{anchor}")
    return problems


def check(root):
    problems = []
    for document in documents(root):
        problems += broken_links(document, root)
    return problems


# Each planted link, and whether the check must report it.
PLANTS = [
    ("[a page](docs/page.md)", False),
    ("[a heading](docs/page.md#the-keys-of-paint)", False),
    ("[the second of two](docs/page.md#twice-1)", False),
    ("[a picture](docs/shot.png)", False),
    ("[own heading](#the-front)", False),
    ("[elsewhere](https://example.org/none.md)", False),
    ("`[in code](docs/none.md)`", False),
    ("[no page](docs/none.md)", True),
    ("[no heading](docs/page.md#the-keys-of-tunedit)", True),
    ("[one twice too many](docs/page.md#twice-2)", True),
    ("[no own heading](#the-back)", True),
    ("![no picture](docs/none.png)", True),
    ("[a folder too far](../docs/page.md)", True),
]


def self_test():
    failures = []
    for plant, must_report in PLANTS:
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder) / "tree"
            (root / "docs").mkdir(parents=True)
            (root / "docs" / "shot.png").write_bytes(b"")
            (root / "docs" / "page.md").write_text(
                "# Page\n\n## The keys of `paint`\n\n## Twice\n\n## Twice\n\n```\n# not a heading\n```\n")
            (root / "README.md").write_text(f"# The front\n\nSee {plant}.\n\n```sh\n[in a block](docs/none.md)\n```\n")
            (root / "HACKING.md").write_text("# Hacking\n\n[back](README.md#the-front)\n")
            reported = check(root)
        if bool(reported) != must_report:
            failures.append(f"{plant}: {'reported' if reported else 'not reported'}: {reported}")
    for failure in failures:
        print("self-test:", failure)
    return 1 if failures else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    root = Path(argv[1] if len(argv) > 1 else Path(__file__).resolve().parent.parent).resolve()
    problems = check(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} link(s) lead nowhere: mend the link, or the heading or file it names.")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
