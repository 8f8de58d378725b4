#!/usr/bin/env python3
"""Fails when a source file reaches a layer that is not below its own.

    check_layers.py [ROOT]

Reads every `#include "..."` of ours under ROOT/src (and bench/, tools/), and
every forward declaration of a class another layer defines: a header that
names a kit window is as tied to the kit as one that includes kit.h. Prints
one line per breach, `file:line: what: rule`, and exits 1 when there is any.
A folder of src/ that the table below does not know is a breach too, so a new
layer has to say what it may use.
"""

import os
import re
import sys

# What each layer may include besides itself. The formatting library sits
# below both the core's log layout and the kit; the kit's term/ backends are
# part of the kit.
ANY = "any"  # every layer but the lister's
ALLOWED = {
    "format": set(),
    "platform": set(),
    "kit": {"format"},
    "core": {"format"},
    "trip": {"core", "platform", "format"},
    "output": {"trip", "core", "platform", "format"},
    "route": {"core", "platform", "format"},
    "importer": {"route", "trip", "core", "platform", "format"},
    # The program's windows sit over everything of talvern.
    "screens": ANY,
    # morvik shares nothing with talvern.
    "lister": set(),
    # The launcher's quick start runs before anything else of the planner: libc alone.
    "launch": set(),
}
# Programs over the layers: the benchmarks and the tools.
TOP = {"bench", "tools"}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
FORWARD = re.compile(r"^\s*(?:struct|class)\s+([A-Za-z_]\w*)\s*;")
DEFINITION = re.compile(
    r"^\s*(?:struct|class)\s+([A-Za-z_]\w*)\s*(?:final\s*)?(?::[^;{]*)?(?:\{.*)?$")
SELF = "scripts/check_layers.py"
IDENT = re.compile(r"\b[A-Za-z_]\w*\b")
STRING = re.compile(r'"(?:[^"\\]|\\.)*"|\'(?:[^\'\\]|\\.)*\'')
SOURCE = (".h", ".hpp", ".cpp", ".cc", ".c")


def sources(root):
    for top in ("src",) + tuple(sorted(TOP)):
        base = os.path.join(root, top)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(SOURCE):
                    yield os.path.relpath(os.path.join(dirpath, name), root)


def layer_of(rel):
    """The layer of a path relative to the root: src/<layer>/..., or bench, tools."""
    parts = rel.replace(os.sep, "/").split("/")
    if parts[0] == "src" and len(parts) > 2:
        return parts[1]
    if parts[0] in TOP:
        return parts[0]
    return None


def may_use(layer, other):
    if other is None or other == layer:
        return True
    if layer in TOP or ALLOWED.get(layer) == ANY:
        return other != "lister"
    return other in ALLOWED.get(layer, set())


def rule(layer):
    if layer in TOP or ALLOWED.get(layer) == ANY:
        return f"{layer} may use any layer but lister"
    mine = sorted(ALLOWED[layer])
    return f"{layer} may use only {', '.join([layer] + mine)}"


def resolve(root, rel, target):
    """The layer an include names: beside the including file first, then from src/."""
    here = os.path.dirname(rel)
    beside = os.path.normpath(os.path.join(here, target))
    if os.path.exists(os.path.join(root, beside)):
        return layer_of(beside)
    first = target.split("/")[0]
    if "/" in target and (first in ALLOWED or os.path.isdir(os.path.join(root, "src", first))):
        return first
    # Not ours in the tree: a header the build writes (the version), or one
    # a target's own include path finds outside src/.
    return None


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
        layer = layer_of(rel)
        if layer in TOP:
            continue
        for line in read_lines(root, rel):
            if FORWARD.match(line):
                continue
            m = DEFINITION.match(line)
            if m:
                owner.setdefault(m.group(1), layer)
    return owner


def check(root):
    files = list(sources(root))
    owner = definitions(root, files)
    breaches = []
    for rel in files:
        layer = layer_of(rel)
        if layer is None:
            continue
        if layer not in ALLOWED and layer not in TOP:
            breaches.append(f"{rel}:1: layer {layer} has no rule: give it one in {SELF}")
            continue
        named = set()
        for n, line in enumerate(read_lines(root, rel), 1):
            m = INCLUDE.match(line)
            if m:
                other = resolve(root, rel, m.group(1))
                if not may_use(layer, other):
                    breaches.append(f'{rel}:{n}: includes "{m.group(1)}": {rule(layer)}')
                continue
            # A class of another layer named in code: a forward declaration
            # or a use through another header. The first use in a file tells.
            for name in IDENT.findall(code_of(line)):
                other = owner.get(name)
                if name not in named and not may_use(layer, other):
                    named.add(name)
                    breaches.append(f"{rel}:{n}: names {name} of {other}: {rule(layer)}")
    return breaches


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    if not os.path.isdir(os.path.join(root, "src")):
        print(f"{root}: no src/ folder", file=sys.stderr)
        return 2
    breaches = check(root)
    for b in breaches:
        print(b)
    if breaches:
        print(f"{len(breaches)} places reach a layer that is not below their own")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
