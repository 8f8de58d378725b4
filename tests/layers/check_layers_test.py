#!/usr/bin/env python3
"""The text check of the layers on small trees that break or keep each of
its rules."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "..", "..", "scripts", "check_layers.py")


def lib(layer, links=(), public=()):
    return {"layer": layer, "archive": "", "links": list(links), "public": list(public),
            "closure": []}


# kit and core over format; trip over core, which it passes on; screens over
# kit and trip.
GRAPH = {
    "corvalo_format": lib("format"),
    "corvalo_kit": lib("kit", ["corvalo_format"], ["corvalo_format"]),
    "corvalo_core": lib("core", ["corvalo_format"]),
    "corvalo_trip": lib("trip", ["corvalo_core"], ["corvalo_core"]),
    "corvalo_screens": lib("screens", ["corvalo_kit", "corvalo_trip"]),
}

# Every fixture has these: a class of the kit, of the core and of trip.
BASE = {
    "src/kit/kit.h": "struct VcWindow {\n    int id;\n};\n",
    "src/core/lists.h": "struct ListItem {\n    const char* str;\n};\n",
    "src/trip/trip.h": "class TripStore final : public Base {\n",
    "src/format/mask.h": "int mask();\n",
}

# (what, files beside BASE, the breaches expected: file:line and the start of
# what is wrong)
CASES = [
    ("core includes format and itself by name",
     {"src/core/log_view.cpp": '#include "format/mask.h"\n#include <core/lists.h>\n'}, []),
    ("an include through .. goes past the include roots",
     {"src/core/calc.h": '// calc\n#include "../kit/kit.h"\n'},
     ['src/core/calc.h:2: includes "../kit/kit.h" by a path past']),
    ("so does one in angle brackets, behind a layer's own folder",
     {"src/core/calc.h": "#include <core/../kit/kit.h>\n"},
     ["src/core/calc.h:1: includes <core/../kit/kit.h> by a path past"]),
    ("and one from the root",
     {"src/core/calc.h": '#  include "/src/kit/kit.h"\n'},
     ['src/core/calc.h:1: includes "/src/kit/kit.h" by a path past']),
    ("a header named by a macro is refused, whatever it names",
     {"src/core/calc.cpp": '#define KIT_H "kit/kit.h"\n#include KIT_H\n'},
     ["src/core/calc.cpp:2: includes 'KIT_H', a name a macro gives"]),
    ("a dot in a name is no parent folder",
     {"src/core/calc.cpp": '#include "core/..calc.h"\n'}, []),
    ("a forward declaration of a kit class is a use of the kit",
     {"src/core/flight_state.h": "struct VcWindow;  // kit window\nstruct Own;\n"},
     ["src/core/flight_state.h:1: names VcWindow of kit, which core does not see"]),
    ("a kit class in a comment or a string is no use of the kit",
     {"src/core/calc.cpp": '// the VcWindow of the log\nconst char* s = "VcWindow";\n'}, []),
    ("screens name the classes of what they link and what trip passes on",
     {"src/screens/main.cpp": "VcWindow* w;\nTripStore* t;\nListItem* i;\n"}, []),
    ("trip names no class of the kit",
     {"src/trip/trip.cpp": "class VcWindow;\n"},
     ["src/trip/trip.cpp:1: names VcWindow of kit, which trip does not see"]),
    ("a folder of src/ that no library builds fails until one does",
     {"src/radio/tuner.cpp": "int tune();\n"},
     ["src/radio/tuner.cpp:1: layer radio has no library"]),
]


def run_check(root):
    graph = os.path.join(root, "graph.json")
    with open(graph, "w") as f:
        json.dump(GRAPH, f)
    p = subprocess.run([sys.executable, CHECK, graph, root], capture_output=True, text=True)
    lines = [l for l in p.stdout.splitlines() if l.startswith("src/")]
    return p.returncode, lines


def write_tree(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)


class Rules(unittest.TestCase):
    def test_cases(self):
        for what, files, expected in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                write_tree(root, {**BASE, **files})
                rc, lines = run_check(root)
                self.assertEqual(len(lines), len(expected), lines)
                for line, want in zip(lines, expected):
                    self.assertTrue(line.startswith(want), f"{line!r} is not {want!r}")
                self.assertEqual(rc, 1 if expected else 0)


if __name__ == "__main__":
    unittest.main()
