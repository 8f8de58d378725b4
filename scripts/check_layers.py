#!/usr/bin/env python3
"""Fails where a source of a layer reaches past what the compiler fences.

    check_layers.py GRAPH [ROOT]

The compiler refuses an include of a layer that a library does not see
(src/CMakeLists.txt says which it sees), however the include is written. It
cannot see three things, which this check reads in every source under
ROOT/src:
  - an include by a path with "..", or from /, which the compiler finds
    beside the including file or anywhere, past every include root;
  - an include whose name a macro gives, which this check cannot read
    either: a layer names its headers outright;
  - a class of a layer the library does not see, declared by hand: a header
    that names a kit window is as tied to the kit as one that includes kit.h.
GRAPH is the build's layers/graph.json (each library's folder and links). A
folder of src/ that no library builds is a breach too, so a new layer has to
say what it uses. Prints one line per breach, `file:line: what`, and exits 1
when there is any.
"""

import json
import os
import re
import sys

INCLUDE = re.compile(r"^\s*#\s*include\b\s*(.*)$")
LITERAL = re.compile(r'^(?:"([^"]*)"|<([^>]*)>)')
FORWARD = re.compile(r"^\s*(?:struct|class)\s+([A-Za-z_]\w*)\s*;")
DEFINITION = re.compile(
    r"^\s*(?:struct|class)\s+([A-Za-z_]\w*)\s*(?:final\s*)?(?::[^;{]*)?(?:\{.*)?$")
IDENT = re.compile(r"\b[A-Za-z_]\w*\b")
STRING = re.compile(r'"(?:[^"\\]|\\.)*"|\'(?:[^\'\\]|\\.)*\'')
SOURCE = (".h", ".hpp", ".cpp", ".cc", ".c")


def seen_by_layer(graph):
    """Layer -> the layers its sources see: its own, those its libraries link,
    and those a public link passes on, as the compiler's include roots do."""
    layer_of = {lib: g["layer"] for lib, g in graph.items()}

    def passed_on(lib, out):
        for p in graph[lib]["public"]:
            out.add(layer_of[p])
            passed_on(p, out)

    seen = {}
    for lib, g in graph.items():
        mine = seen.setdefault(g["layer"], {g["layer"]})
        for d in g["links"]:
            mine.add(layer_of[d])
            passed_on(d, mine)
    return seen


def sources(root):
    base = os.path.join(root, "src")
    for dirpath, dirnames, filenames in os.walk(base):
        dirnames.sort()
        for name in sorted(filenames):
            if name.endswith(SOURCE):
                yield os.path.relpath(os.path.join(dirpath, name), root)


def layer_of(rel):
    parts = rel.replace(os.sep, "/").split("/")
    return parts[1] if len(parts) > 2 else None


def code_of(line):
    """A line without its strings and its // comment (block comments are rare
    enough here to be read as code)."""
    line = STRING.sub('""', line)
    cut = line.find("//")
    return line if cut < 0 else line[:cut]


def read_lines(root, rel):
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        return f.read().splitlines()


def definitions(root, files):
    """Class name -> layer, for the classes our headers define."""
    owner = {}
    for rel in files:
        if not rel.endswith((".h", ".hpp")):
            continue
        for line in read_lines(root, rel):
            if FORWARD.match(line):
                continue
            m = DEFINITION.match(line)
            if m:
                owner.setdefault(m.group(1), layer_of(rel))
    return owner


def include_breach(argument):
    """What is wrong with the text after #include, or None."""
    m = LITERAL.match(argument)
    if not m:
        return f"includes {argument.strip()!r}, a name a macro gives: name the header outright"
    name = m.group(1) if m.group(1) is not None else m.group(2)
    if name.startswith("/") or ".." in name.split("/"):
        return f"includes {m.group(0)} by a path past the include roots: write it from its layer"
    return None


def check(root, graph):
    seen = seen_by_layer(graph)
    files = list(sources(root))
    owner = definitions(root, files)
    breaches = []
    for rel in files:
        layer = layer_of(rel)
        if layer is None:
            continue
        if layer not in seen:
            breaches.append(f"{rel}:1: layer {layer} has no library: build it with corvalo_layer")
            continue
        named = set()
        for n, line in enumerate(read_lines(root, rel), 1):
            m = INCLUDE.match(line)
            if m:
                why = include_breach(m.group(1))
                if why:
                    breaches.append(f"{rel}:{n}: {why}")
                continue
            # A class of another layer named in code: a forward declaration
            # or a use through another header. The first use in a file tells.
            for name in IDENT.findall(code_of(line)):
                other = owner.get(name)
                if other and other not in seen[layer] and name not in named:
                    named.add(name)
                    breaches.append(f"{rel}:{n}: names {name} of {other}, which {layer} does "
                                    f"not see")
    return breaches


def main(argv):
    if len(argv) < 2:
        print("usage: check_layers.py GRAPH [ROOT]", file=sys.stderr)
        return 2
    root = argv[2] if len(argv) > 2 else os.path.join(os.path.dirname(__file__), "..")
    if not os.path.isdir(os.path.join(root, "src")):
        print(f"{root}: no src/ folder", file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        graph = json.load(f)
    breaches = check(root, graph)
    for b in breaches:
        print(b)
    if breaches:
        print(f"{len(breaches)} places reach past the layers' fences")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
