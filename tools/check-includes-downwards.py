#!/usr/bin/python3
"""Every include in platform/ runs downwards: no file reaches, through the
files it includes, back up to itself. A header and the .cpp of the same name
in one folder are one file here (the .cpp builds what the header declares),
so a.cpp including b.h while b.h includes a.h is a loop. An include is
spelled as the header's path from the source root.

  check-includes-downwards.py [source root]   exits 1 naming each loop
  check-includes-downwards.py --self-test     tries the check on planted trees
"""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def units(root):
    """{unit: set of units it includes}; a unit is a path without its extension."""
    top = os.path.join(root, "platform")
    files = [os.path.join(d, f) for d, _, fs in os.walk(top) for f in fs if f.endswith((".h", ".cpp"))]

    def unit(path):
        return os.path.splitext(path)[0]

    known = {os.path.relpath(f, root) for f in files}
    graph = {}
    for f in files:
        u = unit(os.path.relpath(f, root))
        graph.setdefault(u, set())
        with open(f, encoding="utf-8", errors="replace") as text:
            for line in text:
                m = INCLUDE.match(line)
                if m and m.group(1) in known and unit(m.group(1)) != u:
                    graph[u].add(unit(m.group(1)))
    return graph


def loops(graph):
    """Each loop once, as the list of units around it."""
    found, state, path = [], {}, []

    def visit(u):
        state[u] = "open"
        path.append(u)
        for v in sorted(graph.get(u, ())):
            if state.get(v) == "open":
                found.append(path[path.index(v):] + [v])
            elif v not in state:
                visit(v)
        path.pop()
        state[u] = "done"

    for u in sorted(graph):
        if u not in state:
            visit(u)
    return found


def check(root):
    found = loops(units(root))
    for loop in found:
        print("include loop: " + " -> ".join(loop))
    if found:
        print(f"{len(found)} include loop(s): put the shared name in the lower file")
        return 1
    print("every include in platform/ runs downwards")
    return 0


def self_test():
    # name | files (path: includes) | a loop expected
    cases = [
        ("downwards", {"platform/a.h": [], "platform/b.h": ["platform/a.h"],
                       "platform/b.cpp": ["platform/b.h", "platform/a.h"], "platform/c.cpp": ["platform/b.h"],
                       "platform/r/d.h": [], "platform/r/d.cpp": ["platform/r/d.h", "platform/b.h"]},
         False),
        ("header and source", {"platform/a.h": [], "platform/a.cpp": ["platform/b.h"],
                               "platform/b.h": ["platform/a.h"]}, True),
        ("through a room", {"platform/a.cpp": ["platform/r/b.h"], "platform/r/b.h": [],
                            "platform/r/b.cpp": ["platform/a.h"], "platform/a.h": []}, True),
        ("namesakes in two rooms", {"platform/r/a.h": [], "platform/r/a.cpp": ["platform/s/a.h"],
                                    "platform/s/a.h": [], "platform/s/a.cpp": ["platform/r/a.h"]}, True),
        ("a name from another folder", {"platform/a.cpp": ["platform/r/a.h"], "platform/r/a.h": [],
                                        "platform/r/a.cpp": []}, False),
        ("three files", {"platform/x/a.h": ["platform/x/b.h"], "platform/x/b.h": ["platform/c.h"],
                         "platform/c.h": ["platform/x/a.h"]}, True),
    ]
    failed = 0
    for name, tree, expect_loop in cases:
        with tempfile.TemporaryDirectory() as root:
            for path, includes in tree.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w") as f:
                    f.write("".join(f'#include "{i}"\n' for i in includes) + "#include <vector>\n")
            found = bool(loops(units(root)))
        if found != expect_loop:
            print(f"FAIL: {name}: {'a loop' if found else 'no loop'} found")
            failed = 1
    if not failed:
        print(f"all {len(cases)} cases as expected")
    return failed


if __name__ == "__main__":
    if sys.argv[1:] == ["--self-test"]:
        sys.exit(self_test())
    sys.exit(check(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
