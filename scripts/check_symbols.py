#!/usr/bin/env python3
"""Fails when a layer's library needs a symbol of a library it does not link.

    check_symbols.py NM GRAPH [LIBRARY=ARCHIVE ...]

GRAPH is the build's layers/graph.json: every layer library with its archive
and the layer libraries its link brings in (the programs in it are not read). A symbol that one of those
libraries leaves undefined and only a library outside that set defines is a
call across a fence (a function of a layer above, declared by hand): one line
per such symbol, `library: needs SYMBOL of OTHER`, and exit 1. Symbols no
layer library defines (the C and C++ run-times, ncurses, GeographicLib) are
not this check's business. LIBRARY=ARCHIVE reads that library from another
archive, as built from a copy of the tree.
"""

import json
import subprocess
import sys


def symbols(nm, archive, which):
    """The names nm lists for `archive`, --defined-only or --undefined-only."""
    out = subprocess.run([nm, "-P", which, archive], capture_output=True, text=True, check=True)
    names = set()
    for line in out.stdout.splitlines():
        fields = line.split()
        # Member headers ("lib.a[x.o]:") carry no type.
        if len(fields) >= 2 and not fields[0].endswith(":"):
            names.add(fields[0])
    return names


def demangle(names):
    try:
        out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True,
                             text=True, check=True)
        return out.stdout.splitlines()
    except (OSError, subprocess.CalledProcessError):
        return list(names)


def check(nm, graph):
    graph = {lib: g for lib, g in graph.items() if not g.get("program")}
    defined = {lib: symbols(nm, g["archive"], "--defined-only") for lib, g in graph.items()}
    owners = {}
    for lib, names in defined.items():
        for name in names:
            owners.setdefault(name, set()).add(lib)
    breaches = []
    for lib, g in graph.items():
        allowed = {lib, *g["closure"]}
        for name in sorted(symbols(nm, g["archive"], "--undefined-only")):
            others = owners.get(name)
            if others and not others & allowed:
                breaches.append((lib, name, sorted(others)))
    readable = demangle([name for _, name, _ in breaches])
    return [f"{lib}: needs {shown} of {', '.join(others)}"
            for (lib, _, others), shown in zip(breaches, readable)]


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    nm, graph_file = argv[1], argv[2]
    with open(graph_file, encoding="utf-8") as f:
        graph = json.load(f)
    for swap in argv[3:]:
        lib, _, archive = swap.partition("=")
        if lib not in graph:
            print(f"{lib}: no such layer library in {graph_file}", file=sys.stderr)
            return 2
        graph[lib]["archive"] = archive
    breaches = check(nm, graph)
    for b in breaches:
        print(b)
    if breaches:
        print(f"{len(breaches)} symbols are needed from a library the layer does not link")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
