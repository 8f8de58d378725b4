#!/usr/bin/env python3
"""The layers' fences on a copy of the real tree: an include of a layer a
library does not see (quoted, angled, through a macro) does not compile, an
include through ".." fails the text check, a function of a layer above,
declared by hand and called, fails the symbol check, and src/ given as an
include root fails the configuration.

    fence_test.py ROOT GRAPH NM CXX

ROOT is the tree to copy, GRAPH the layers/graph.json of a build of it whose
archives stand in for the libraries the copy does not build, NM and CXX the
tools of that build.
"""

import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT, GRAPH, NM, CXX = (sys.argv[1:5] if len(sys.argv) >= 5 else (None,) * 4)
SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts")

# (what, file, the lines put after its first include, a file the compiler
# reads it through, what its error names)
REFUSED = [
    ("core includes the kit, quoted", "src/core/wind.cpp", '#include "kit/kit.h"', None,
     "kit/kit.h"),
    ("core includes the screens, angled", "src/core/wind.cpp", "#include <screens/screens.h>",
     None, "screens/screens.h"),
    ("core includes trip through a macro", "src/core/wind.cpp",
     '#define PLANTED_HEADER "trip/trip_store.h"\n#include PLANTED_HEADER', None,
     "trip/trip_store.h"),
    ("a kit header includes the core, for every source of the kit", "src/kit/cell.h",
     '#include "core/flight_state.h"', "src/kit/compose.cpp", "core/flight_state.h"),
    ("route includes trip, which only the importer links", "src/route/legs.cpp",
     '#include "trip/trip_store.h"', None, "trip/trip_store.h"),
    ("the screens include the lister's header", "src/screens/shell.cpp",
     '#include "lister/trip_names.h"', None, "lister/trip_names.h"),
]


def plant(tree, rel, text):
    """Puts `text` after the first include of the file; returns what it was."""
    path = os.path.join(tree, rel)
    with open(path) as f:
        before = f.read()
    lines = before.splitlines(keepends=True)
    at = next(i for i, l in enumerate(lines) if l.startswith("#include")) + 1
    with open(path, "w") as f:
        f.writelines(lines[:at] + [text + "\n"] + lines[at:])
    return before


def restore(tree, rel, text):
    with open(os.path.join(tree, rel), "w") as f:
        f.write(text)


@unittest.skipUnless(ROOT, "fence_test.py ROOT GRAPH NM CXX")
class PlantedInCopy(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.tree = os.path.join(cls.scratch.name, "tree")
        shutil.copytree(ROOT, cls.tree, symlinks=True,
                        ignore=shutil.ignore_patterns(".git", "build*"))
        cls.build = os.path.join(cls.scratch.name, "build")
        subprocess.run(["cmake", "-S", cls.tree, "-B", cls.build, "-DBUILD_TESTING=OFF",
                        "-DCMAKE_BUILD_TYPE=Debug", "-DCORVALO_WERROR=ON",
                        f"-DCMAKE_CXX_COMPILER={CXX}", "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON"],
                       check=True, capture_output=True)
        with open(os.path.join(cls.build, "compile_commands.json")) as f:
            cls.commands = {os.path.normpath(c["file"]): c for c in json.load(f)}

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def compile(self, rel):
        """Compiles one source of the copy as its library does: (status, errors)."""
        c = self.commands[os.path.normpath(os.path.join(self.tree, rel))]
        p = subprocess.run(shlex.split(c["command"]), cwd=c["directory"], capture_output=True,
                           text=True)
        return p.returncode, p.stderr

    def test_an_include_of_a_layer_not_seen_does_not_compile(self):
        rc, err = self.compile("src/core/wind.cpp")
        self.assertEqual(rc, 0, err)
        for what, rel, text, through, header in REFUSED:
            with self.subTest(what):
                before = plant(self.tree, rel, text)
                try:
                    rc, err = self.compile(through or rel)
                finally:
                    restore(self.tree, rel, before)
                self.assertNotEqual(rc, 0)
                self.assertIn(f"{header}: No such file", err)

    def test_an_include_of_a_layer_seen_compiles(self):
        before = plant(self.tree, "src/trip/ready.cpp",
                       '#include "core/flight_state.h"\n#include <platform/drive.h>')
        try:
            rc, err = self.compile("src/trip/ready.cpp")
        finally:
            restore(self.tree, "src/trip/ready.cpp", before)
        self.assertEqual(rc, 0, err)

    def test_an_include_through_dot_dot_fails_the_text_check(self):
        rel = "src/core/wind.cpp"
        before = plant(self.tree, rel, '#include "../platform/drive.h"')
        try:
            # The compiler finds it beside the including file.
            self.assertEqual(self.compile(rel)[0], 0)
            p = subprocess.run([sys.executable, os.path.join(SCRIPTS, "check_layers.py"), GRAPH,
                                self.tree], capture_output=True, text=True)
        finally:
            restore(self.tree, rel, before)
        self.assertEqual(p.returncode, 1, p.stdout)
        self.assertIn('src/core/wind.cpp:2: includes "../platform/drive.h" by a path past',
                      p.stdout)

    def test_src_as_an_include_root_fails_to_configure(self):
        rel = "src/trip/CMakeLists.txt"
        path = os.path.join(self.tree, rel)
        with open(path) as f:
            before = f.read()
        with open(path, "a") as f:
            f.write("target_include_directories(corvalo_trip PRIVATE ${PROJECT_SOURCE_DIR}/src)\n")
        try:
            p = subprocess.run(["cmake", "-S", self.tree, "-B",
                                os.path.join(self.scratch.name, "configured"),
                                "-DBUILD_TESTING=OFF"], capture_output=True, text=True)
        finally:
            restore(self.tree, rel, before)
        self.assertNotEqual(p.returncode, 0)
        self.assertIn("corvalo_trip takes src/ as an include root", p.stderr)

    def test_a_call_declared_by_hand_fails_the_symbol_check(self):
        rel = "src/core/wind.cpp"
        before = plant(self.tree, rel, "int vcBell();\nint planted_bell() { return vcBell(); }")
        try:
            subprocess.run(["cmake", "--build", self.build, "--target", "corvalo_core", "-j", "4"],
                           check=True, capture_output=True)
        finally:
            restore(self.tree, rel, before)
        archive = os.path.join(self.build, "src", "core", "libcorvalo_core.a")
        p = subprocess.run([sys.executable, os.path.join(SCRIPTS, "check_symbols.py"), NM, GRAPH,
                            f"corvalo_core={archive}"], capture_output=True, text=True)
        self.assertEqual(p.returncode, 1, p.stdout + p.stderr)
        self.assertEqual([l for l in p.stdout.splitlines() if l.startswith("corvalo_")],
                         ["corvalo_core: needs vcBell() of corvalo_kit"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
