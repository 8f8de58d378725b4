#!/usr/bin/env python3
"""The layer check: small trees that break or keep each rule, and a bad
include planted in a copy of the real tree."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CHECK = os.path.join(ROOT, "scripts", "check_layers.py")

# Every fixture has these: a kit class and a core header for the cases to reach.
BASE = {
    "src/kit/kit.h": "struct VcWindow {\n    int id;\n};\n",
    "src/core/lists.h": "struct ListItem {\n    const char* str;\n};\n",
    "src/format/mask.h": "int mask();\n",
}

# (what, files beside BASE, the breaches expected: file:line and the rule's words)
CASES = [
    ("core may use the formatting library and itself",
     {"src/core/log_view.cpp": '#include "format/mask.h"\n#include "lists.h"\n'}, []),
    ("kit may not include core",
     {"src/kit/forms.cpp": '// forms\n#include "core/lists.h"\n'},
     ['src/kit/forms.cpp:2: includes "core/lists.h": kit may use only kit, format']),
    ("an include by a relative path is read for the layer it reaches",
     {"src/core/calc.h": '#include "../kit/kit.h"\n'},
     ['src/core/calc.h:1: includes "../kit/kit.h": core may use only core, format']),
    ("spaces after the hash still make an include",
     {"src/platform/drive.h": '#  include "kit/kit.h"\n'},
     ['src/platform/drive.h:1: includes "kit/kit.h": platform may use only platform']),
    ("a forward declaration of a kit class is a use of the kit",
     {"src/core/flight_state.h": "struct VcWindow;  // kit window\nstruct Own;\n"},
     ["src/core/flight_state.h:1: names VcWindow of kit: core may use only core, format"]),
    ("a kit class in a comment or a string is no use of the kit",
     {"src/core/calc.cpp": '// the VcWindow of the log\nconst char* s = "VcWindow";\n'}, []),
    ("screens use every layer of talvern",
     {"src/screens/main.cpp":
      '#include "kit/kit.h"\n#include "core/lists.h"\n#include "trip/trip.h"\n'
      '#include "output/log.h"\n#include "platform/drive.h"\n'}, []),
    ("output may use trip, trip may not use output",
     {"src/output/log_form.cpp": '#include "trip/trip.h"\n',
      "src/trip/trip.h": '#include "output/log.h"\n'},
     ['src/trip/trip.h:1: includes "output/log.h": trip may use only trip, core, format, '
      'platform']),
    ("the importer uses route and trip, route not trip",
     {"src/importer/main.cpp": '#include "route/gpx.h"\n#include "trip/trip.h"\n',
      "src/route/gpx.cpp": '#include "trip/trip.h"\n'},
     ['src/route/gpx.cpp:1: includes "trip/trip.h": route may use only route, core, format, '
      'platform']),
    ("morvik uses nothing of talvern, and nothing of talvern uses morvik",
     {"src/lister/main.cpp": '#include "core/lists.h"\n#include "corvalo_version.h"\n',
      "src/screens/shell.cpp": '#include "lister/trip_names.h"\n'},
     ['src/lister/main.cpp:1: includes "core/lists.h": lister may use only lister',
      'src/screens/shell.cpp:1: includes "lister/trip_names.h": screens may use any layer '
      'but lister']),
    ("the launcher's quick start uses nothing of talvern, and the screens may use it",
     {"src/launch/quick_start.cpp": '#include "launch/quick_start.h"\n#include "format/mask.h"\n',
      "src/launch/quick_start.h": "bool quick();\n",
      "src/screens/main.cpp": '#include "launch/quick_start.h"\n'},
     ['src/launch/quick_start.cpp:2: includes "format/mask.h": launch may use only launch']),
    ("tools and benchmarks sit over the layers",
     {"tools/pictures/pictures.cpp": '#include "screens/screens.h"\n#include "svg.h"\n',
      "bench/bench.cpp": '#include "kit/kit.h"\n#include "lister/trip_names.h"\n'},
     ['bench/bench.cpp:2: includes "lister/trip_names.h": bench may use any layer but lister']),
    ("a folder of src/ without a rule fails until it gets one",
     {"src/radio/tuner.cpp": "int tune();\n"},
     ["src/radio/tuner.cpp:1: layer radio has no rule"]),
]


def run_check(root):
    p = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
    lines = [l for l in p.stdout.splitlines() if ":" in l and not l[0].isdigit()]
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


class PlantedInclude(unittest.TestCase):
    def test_real_tree_fails_on_a_planted_include(self):
        with tempfile.TemporaryDirectory() as root:
            for top in ("src", "bench", "tools"):
                shutil.copytree(os.path.join(ROOT, top), os.path.join(root, top))
            _, before = run_check(root)
            cell = os.path.join(root, "src", "kit", "cell.h")
            with open(cell) as f:
                lines = f.read().splitlines(keepends=True)
            lines.insert(1, '#include "screens/screens.h"\n')
            with open(cell, "w") as f:
                f.writelines(lines)
            rc, after = run_check(root)
            self.assertEqual(rc, 1)
            self.assertEqual(sorted(set(after) - set(before)),
                             ['src/kit/cell.h:2: includes "screens/screens.h": '
                              'kit may use only kit, format'])


if __name__ == "__main__":
    unittest.main()
