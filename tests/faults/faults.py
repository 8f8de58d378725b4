#!/usr/bin/env python3
"""Fault rounds against an installed Corvalo: the route importer killed with
SIGKILL in the middle of a --force --split import, two imports racing for one
new trip, imports into a full and a read-only directory; and the launcher
killed in its first start, two first starts at once, a stamp that is a link, a
FIFO or dated in the future, and a working directory that is full or
read-only. Every round checks the files left behind against what the README
says such a fault may leave. One line per round kind gives the counts; the
exit status is 1 when any round failed.

    faults.py PREFIX [--rounds N] [--seconds S] [--seed N] [--only KIND]

PREFIX is a `cmake --install` tree. The concurrent kinds run N / 2 rounds.
The full and read-only disks are small tmpfs mounts and read-only bind
mounts, made only when run as root (tests/faults/run.sh runs this in a mount
namespace of its own, so that no mount outlives it); otherwise they are
skipped with a message. Everything is made under one scratch directory, which
is removed at the end, however the run ends.
"""

import argparse
import os
import random
import re
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

TRIP_SIZE = 312
DATE = "2026-06-01"  # one magnetic model date, so that every run of a route writes the same bytes
HIDDEN = re.compile(r"^\.([A-Z0-9]{1,6})\.[A-Za-z0-9]{6}$")
PAGE = 4096
HANG_SECONDS = 20  # no round waits longer for a program than this
# A sanitizer build's leak check at exit stops the program's threads from a
# process of its own, which says this when the program is killed meanwhile.
SANITIZER_TRACER = re.compile(r"==\d+==Unable to get registers from thread \d+\.\n")


class Stop(Exception):
    """SIGTERM or SIGHUP: the run ends, cleaning up as it goes."""


class Tally:
    """One round kind: its rounds, its failures (the first few shown as they
    happen) and counters of what the rounds met."""

    shown_per_kind = 5

    def __init__(self, name):
        self.name = name
        self.rounds = 0
        self.failures = 0
        self.seen = {}
        self.facts = []
        self.skipped = None
        self.cut_short = False

    def round(self):
        self.rounds += 1

    def note(self, what):
        self.seen[what] = self.seen.get(what, 0) + 1

    def fail(self, why):
        self.failures += 1
        if self.failures <= self.shown_per_kind:
            print(f"FAIL {self.name}, round {self.rounds}: {why}", file=sys.stderr, flush=True)

    def line(self):
        if self.skipped:
            return f"{self.name}: skipped: {self.skipped}"
        seen = "; ".join(self.facts + [f"{k} {v}" for k, v in sorted(self.seen.items())])
        cut = " (stopped at the time limit)" if self.cut_short else ""
        return (f"{self.name}: {self.rounds} rounds, {self.failures} failures"
                + (f" ({seen})" if seen else "") + cut)


class Run:
    def __init__(self, prefix, scratch, seconds, rng):
        self.prefix = prefix
        self.scratch = scratch
        self.deadline = time.monotonic() + seconds
        self.rng = rng
        self.tallies = []
        self.mounts = []
        self.home = self.mkdir("home")
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("XDG_DATA_HOME", "CORVALO_HOME")}
        self.env["HOME"] = self.home
        self.importer = os.path.join(prefix, "libexec/corvalo/corvalo-import")
        self.launcher = os.path.join(prefix, "bin/corvalo")

    def tally(self, name):
        t = Tally(name)
        self.tallies.append(t)
        return t

    def mkdir(self, name):
        path = os.path.join(self.scratch, name)
        os.makedirs(path)
        return path

    def in_time(self, tally):
        if time.monotonic() < self.deadline:
            return True
        tally.cut_short = True
        return False

    # ---- mounts, root only

    def mount(self, args, at):
        subprocess.run(["mount"] + args + [at], check=True)
        self.mounts.append(at)

    def unmount(self, at):
        subprocess.run(["umount", at], check=False)
        self.mounts.remove(at)

    def unmount_all(self):
        for at in reversed(list(self.mounts)):
            self.unmount(at)


# ---- the importer


def route_text(letter, lat, legs):
    """legs + 1 points a degree of longitude apart along one parallel."""
    return "".join(f"{letter}{i} {lat} {i}\n" for i in range(legs + 1))


def read_file(path):
    with open(path, "rb") as f:
        return f.read()


def listing(d):
    return sorted(os.listdir(d))


def import_cmd(run, trips_dir, route, trip, *opts):
    return [run.importer, "--into", trips_dir, "--date", DATE, *opts, route, trip]


def start_program(cmd, cwd, env):
    return subprocess.Popen(cmd, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def finish(p):
    """(status, stdout, stderr) of a started program; status None when it hung
    and was killed."""
    try:
        out, err = p.communicate(timeout=HANG_SECONDS)
        status = p.returncode
    except subprocess.TimeoutExpired:
        p.kill()
        out, err = p.communicate()
        status = None
    return status, out.decode(errors="replace"), err.decode(errors="replace")


def run_program(cmd, cwd, env):
    return finish(start_program(cmd, cwd, env))


class Routes:
    """The route files and the exact bytes of the trips each one makes."""

    def __init__(self, run):
        self.dir = run.mkdir("routes")
        self.files = {
            # Nine trips each (65 to 72 legs), on two parallels: every part differs.
            "a": route_text("A", 10, 70),
            "b": route_text("B", 20, 70),
            # Five trips, for two sets of different sizes racing.
            "c": route_text("C", 30, 36),
            # One trip each.
            "s": route_text("S", 40, 3),
            "t": route_text("T", 50, 3),
        }
        self.parts = {}
        ref = run.mkdir("reference")
        for key, text in self.files.items():
            with open(os.path.join(self.dir, key + ".txt"), "w") as f:
                f.write(text)
            d = os.path.join(ref, key)
            os.mkdir(d)
            status, _, err = run_program(
                import_cmd(run, d, key + ".txt", "R", "--split"), self.dir, run.env)
            if status != 0:
                sys.exit(f"faults: the reference import of {key}.txt failed: {err}")
            self.parts[key] = [read_file(os.path.join(d, n)) for n in listing(d)]

    def file(self, key):
        return key + ".txt"

    def write_set(self, run, trips_dir, key, trip):
        status, _, err = run_program(
            import_cmd(run, trips_dir, self.file(key), trip, "--force", "--split"), self.dir,
            run.env)
        if status != 0:
            raise RuntimeError(f"writing {key} as {trip} into {trips_dir} failed: {err}")


def part_names(trip, n):
    return [trip] if n == 1 else [f"{trip}{k}" for k in range(1, n + 1)]


def check_whole(tally, d, names, routes):
    """Every file of `names` in d is 312 bytes, one route's exact part of its
    number; returns the bytes of each (None where missing)."""
    out = []
    for k, name in enumerate(names):
        path = os.path.join(d, name)
        if not os.path.lexists(path):
            out.append(None)
            continue
        data = read_file(path)
        if len(data) != TRIP_SIZE or not any(
                k < len(p) and data == p[k] for p in routes.parts.values()):
            tally.fail(f"{name} is torn or foreign: {len(data)} bytes")
        out.append(data)
    return out


def hidden_copies(d):
    return [n for n in os.listdir(d) if HIDDEN.match(n)]


def kill_rounds(run, routes, rounds):
    """--force --split of one nine-trip route over the other's set, killed
    after a random delay: each trip old or new and whole, the new ones the
    first few (the set is renamed in order), at most the one hidden copy the
    README allows, and a round that was not killed leaves the whole new set."""
    tally = run.tally("import kill -9, --force --split over an older set")
    d = run.mkdir("kill")
    names = part_names("K", 9)
    routes.write_set(run, d, "a", "K")
    # How long an import takes here, from its start to its end, at its quickest.
    spans = []
    for _ in range(5):
        t0 = time.monotonic()
        run_program(import_cmd(run, d, routes.file("a"), "K", "--force", "--split"), routes.dir,
                    run.env)
        spans.append(time.monotonic() - t0)
    span = min(spans)
    tally.facts.append(f"an import takes {span * 1000:.1f} ms, killed after 0 to that, "
                       "half of them in its second half")
    for _ in range(rounds):
        if not run.in_time(tally):
            break
        tally.round()
        before = [read_file(os.path.join(d, n)) for n in names]
        new = "b" if before[0] == routes.parts["a"][0] else "a"
        want = routes.parts[new]
        # The renames come last: half the kills aim at the second half.
        delay = run.rng.uniform(0, span) if run.rng.random() < 0.5 else run.rng.uniform(
            span / 2, span)
        p = start_program(import_cmd(run, d, routes.file(new), "K", "--force", "--split"),
                          routes.dir, run.env)
        time.sleep(delay)
        p.kill()
        _, _, err = finish(p)
        if p.returncode == -signal.SIGKILL:
            err = SANITIZER_TRACER.sub("", err)
        if err:
            tally.fail(f"standard error: {err!r}")
        for n in listing(d):
            if n not in names and not HIDDEN.match(n):
                tally.fail(f"left {n!r} behind")
        after = check_whole(tally, d, names, routes)
        if None in after:
            tally.fail(f"a trip is missing: {[n for n, a in zip(names, after) if a is None]}")
            routes.write_set(run, d, "a", "K")
            continue
        renamed = 0
        while renamed < len(names) and after[renamed] == want[renamed]:
            renamed += 1
        for k in range(renamed, len(names)):
            if after[k] != before[k]:
                tally.fail(f"{names[k]} changed though {names[renamed]} was not renamed")
        hidden = hidden_copies(d)
        for h in hidden:
            owner = HIDDEN.match(h).group(1)
            data = read_file(os.path.join(d, h))
            if owner not in names or data != routes.parts["a"][names.index(owner)] and \
                    data != routes.parts["b"][names.index(owner)]:
                tally.fail(f"hidden copy {h} is not a whole trip of its name")
        if len(hidden) > 1:
            tally.fail(f"{len(hidden)} hidden copies: {hidden}")
        if p.returncode == 0:
            tally.note("rounds that finished")
            if renamed != len(names) or hidden:
                tally.fail(f"a finished import left {renamed} trips new, hidden {hidden}")
        elif p.returncode != -signal.SIGKILL:
            tally.fail(f"exit status {p.returncode}")
        elif renamed == 0:
            tally.note("killed before a rename")
        elif renamed < len(names):
            tally.note("killed with the set part renamed")
        else:
            tally.note("killed with every trip renamed")
        if hidden:
            tally.note("left a hidden copy")


def concurrent_rounds(run, routes, rounds):
    """Two imports of different routes into one new trip name without --force:
    one writes, the other is refused as existing, and the trips are all the
    winner's. With --split, two sets of different sizes."""
    for split, first, second in ((False, "s", "t"), (True, "a", "c")):
        tally = run.tally("import race, two new imports of one name" +
                          (", --split (9 and 5 trips)" if split else ""))
        d = run.mkdir("race-split" if split else "race")
        opts = ["--split"] if split else []
        for _ in range(rounds):
            if not run.in_time(tally):
                break
            tally.round()
            keys = [first, second]
            run.rng.shuffle(keys)
            procs = []
            for key in keys:
                procs.append(start_program(import_cmd(run, d, routes.file(key), "N", *opts),
                                           routes.dir, run.env))
                # Now side by side, now the second a moment later: either may win.
                if run.rng.random() < 0.5:
                    time.sleep(run.rng.uniform(0, 0.008))
            results = [finish(p) for p in procs]
            statuses = sorted(r[0] for r in results)
            if statuses != [0, 1]:
                tally.fail(f"exit statuses {[r[0] for r in results]}: "
                           f"{[r[2] for r in results]}")
            else:
                w = 0 if results[0][0] == 0 else 1
                winner, loser = keys[w], results[1 - w]
                tally.note(f"{winner} won")
                if not re.fullmatch(r"corvalo-import: \w\.txt: trip N\d? exists; --force "
                                    r"replaces it\n", loser[2]):
                    tally.fail(f"the second is refused with {loser[2]!r}")
                if results[w][2]:
                    tally.fail(f"the winner said {results[w][2]!r}")
                want = routes.parts[winner]
                names = part_names("N", len(want))
                if listing(d) != sorted(names):
                    tally.fail(f"left {listing(d)}, not the winner's {names}")
                else:
                    for name, part in zip(names, want):
                        if read_file(os.path.join(d, name)) != part:
                            tally.fail(f"{name} is not the winner's")
            for n in os.listdir(d):
                os.unlink(os.path.join(d, n))

    # Two replacements of one trip at once both succeed, one after the other.
    tally = run.tally("import race, two --force imports over one trip")
    d = run.mkdir("race-force")
    routes.write_set(run, d, "s", "F")
    for _ in range(rounds):
        if not run.in_time(tally):
            break
        tally.round()
        procs = [start_program(import_cmd(run, d, routes.file(key), "F", "--force"), routes.dir,
                               run.env) for key in ("s", "t")]
        for status, _, err in [finish(p) for p in procs]:
            if status != 0:
                tally.fail(f"exit status {status}: {err!r}")
        if listing(d) != ["F"]:
            tally.fail(f"left {listing(d)}")
        data = read_file(os.path.join(d, "F"))
        if data not in (routes.parts["s"][0], routes.parts["t"][0]):
            tally.fail("F is neither import's trip")


def expect_refused(tally, run, routes, d, key, trip, opts, why):
    """An import into d that must be refused: status 1, one line saying so,
    nothing printed, the directory as it was."""
    before = {n: read_file(os.path.join(d, n)) for n in listing(d) if os.path.isfile(
        os.path.join(d, n))}
    tally.round()
    status, out, err = run_program(import_cmd(run, d, routes.file(key), trip, *opts), routes.dir,
                                   run.env)
    if status != 1 or out or not re.fullmatch(r"corvalo-import: [^\n]+\n", err):
        tally.fail(f"{why}: exit {status}, out {out[:80]!r}, err {err!r}")
    else:
        tally.note(repr(re.sub(rf"\b{trip}\d?\b", "NAME", err.strip().split(": ", 2)[-1])))
    after = {n: read_file(os.path.join(d, n)) for n in listing(d) if os.path.isfile(
        os.path.join(d, n))}
    if after != before:
        tally.fail(f"{why}: the directory changed: {sorted(set(after) ^ set(before))} "
                   f"{[n for n in after if n in before and after[n] != before[n]]}")


def full_disk(run, routes):
    """A tmpfs with room for k more pages, k = 0 to 9: a nine-trip --force set
    is refused whole while it cannot be written whole, and written at k = 9;
    a single trip replaced or made is refused on a full disk; then the same on
    a tmpfs out of inodes."""
    tally = run.tally("import on a full disk")
    if os.geteuid() != 0:
        tally.skipped = "needs root to mount a small tmpfs"
        return
    d = run.mkdir("full")
    run.mount(["-t", "tmpfs", "-o", "size=256k,mode=0755", "tmpfs"], d)
    try:
        for free in range(10):
            routes.write_set(run, d, "a", "F")
            routes.write_set(run, d, "s", "OLD")
            fill(d, free)
            if free < 9:
                expect_refused(tally, run, routes, d, "b", "F", ["--force", "--split"],
                               f"a set with room for {free} trips")
            else:
                tally.round()
                status, _, err = run_program(
                    import_cmd(run, d, routes.file("b"), "F", "--force", "--split"), routes.dir,
                    run.env)
                got = [read_file(os.path.join(d, n)) for n in part_names("F", 9)]
                if status != 0 or got != routes.parts["b"]:
                    tally.fail(f"a set with room for all nine: exit {status}: {err!r}")
            os.unlink(os.path.join(d, "filler"))
        routes.write_set(run, d, "s", "OLD")
        fill(d, 0)
        expect_refused(tally, run, routes, d, "t", "OLD", ["--force"], "a trip replaced")
        expect_refused(tally, run, routes, d, "t", "NEW", [], "a new trip")
    finally:
        run.unmount(d)

    run.mount(["-t", "tmpfs", "-o", "size=256k,nr_inodes=16,mode=0755", "tmpfs"], d)
    try:
        routes.write_set(run, d, "a", "F")
        free_inodes(d, 0)
        expect_refused(tally, run, routes, d, "b", "F", ["--force", "--split"],
                       "a set, no inode left")
        expect_refused(tally, run, routes, d, "t", "NEW", [], "a new trip, no inode left")
    finally:
        run.unmount(d)


def fill(d, free_pages):
    """Fills the tmpfs at d but for `free_pages` pages."""
    fd = os.open(os.path.join(d, "filler"), os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    try:
        block = b"\0" * PAGE
        try:
            while os.write(fd, block) == PAGE:
                pass
        except OSError:
            pass
        os.ftruncate(fd, max(0, os.fstat(fd).st_size - free_pages * PAGE))
    finally:
        os.close(fd)


def free_inodes(d, free):
    """Empty files in the tmpfs at d until `free` inodes are left."""
    names = []
    while True:
        name = os.path.join(d, f"filler{len(names)}")
        try:
            open(name, "w").close()
        except OSError:
            break
        names.append(name)
    for name in names[len(names) - free if free else len(names):]:
        os.unlink(name)
    return names[:len(names) - free]


def read_only(run, routes):
    """A directory that cannot be written (a read-only bind mount and a tmpfs
    remounted read-only as root, a directory without write permission
    otherwise): every import is refused and nothing there changes."""
    tally = run.tally("import into a read-only directory")
    cases = [("b", "F", ["--force", "--split"], "a set replaced"),
             ("t", "OLD", ["--force"], "a trip replaced"),
             ("t", "NEW", [], "a new trip"),
             ("c", "NEW", ["--split"], "a new set")]

    def each(d):
        for key, trip, opts, why in cases:
            expect_refused(tally, run, routes, d, key, trip, opts, why)

    def fill_with_trips(d):
        routes.write_set(run, d, "a", "F")
        routes.write_set(run, d, "s", "OLD")

    if os.geteuid() != 0:
        d = run.mkdir("read-only")
        fill_with_trips(d)
        os.chmod(d, 0o555)
        try:
            each(d)
        finally:
            os.chmod(d, 0o755)
        tally.facts.append("bind and tmpfs mounts skipped, not root")
        return
    d = run.mkdir("read-only-bind")
    fill_with_trips(d)
    run.mount(["--bind", d], d)
    try:
        subprocess.run(["mount", "-o", "remount,bind,ro", d], check=True)
        each(d)
    finally:
        run.unmount(d)
    d = run.mkdir("read-only-tmpfs")
    run.mount(["-t", "tmpfs", "-o", "size=256k,mode=0755", "tmpfs"], d)
    try:
        fill_with_trips(d)
        subprocess.run(["mount", "-o", "remount,ro", d], check=True)
        each(d)
    finally:
        run.unmount(d)


# ---- the launcher

STAMP = ".corvalo-links"
SCRATCH_PREFIX = STAMP + "."
# Without a terminal the planner ends at once: that it says so shows the
# launcher went on to it.
WENT_ON = "corvalo: needs a terminal\n"
CANNOT = re.compile(r"corvalo: cannot set up (.+): ([^\n]+)\n")
OLD_STAMP = "1.0.0 /opt/corvalo/libexec/corvalo morvik\n"


class Launcher:
    """Starts of bin/corvalo with CORVALO_HOME set, and what a whole working
    directory holds: a link to each installed data file and to morvik, the
    stamp, and no scratch name."""

    def __init__(self, run):
        self.run = run
        data = os.path.realpath(os.path.join(run.prefix, "share/corvalo"))
        self.want = {n: os.path.join(data, n) for n in os.listdir(data)
                     if os.path.isfile(os.path.join(data, n))}
        self.want["morvik"] = os.path.realpath(os.path.join(run.prefix, "libexec/corvalo/morvik"))
        self.cwd = run.mkdir("launch-from")
        self.old = None  # the older install's copies, once made

    def older_install(self, work):
        """A working directory as an install elsewhere left it: every link to
        a copy there, and that install's stamp."""
        if self.old is None:
            old = self.run.mkdir("launch-older")
            self.old = {}
            for name, target in self.want.items():
                self.old[name] = os.path.join(old, name)
                shutil.copy(target, self.old[name])
        os.mkdir(work)
        for name, target in self.old.items():
            os.symlink(target, os.path.join(work, name))
        with open(os.path.join(work, STAMP), "w") as f:
            f.write(OLD_STAMP)

    def env(self, work):
        env = dict(self.run.env)
        env["CORVALO_HOME"] = work
        return env

    def popen(self, work):
        return start_program([self.run.launcher], self.cwd, self.env(work))

    def start(self, work):
        status, _, err = run_program([self.run.launcher], self.cwd, self.env(work))
        return status, err

    def went_on(self, tally, work, why):
        status, err = self.start(work)
        if status is None:
            tally.fail(f"{why}: the start hangs")
        elif status != 1 or err != WENT_ON:
            tally.fail(f"{why}: exit {status}, {err!r}")
        else:
            return True
        return False

    def cannot(self, tally, work, why):
        """A start that must say it cannot set the directory up, once, and end 1."""
        status, err = self.start(work)
        m = CANNOT.fullmatch(err)
        if status != 1 or not m or m.group(1) != work:
            tally.fail(f"{why}: exit {status}, {err!r}")
            return
        tally.note(repr(m.group(2)))

    def links_right(self, tally, work, why, old_too=False):
        """Every link there leads to its installed file (or, with old_too, still
        to the older install's); the names present."""
        present = set()
        for name, target in self.want.items():
            path = os.path.join(work, name)
            if not os.path.lexists(path):
                continue
            present.add(name)
            ok = [target] + ([self.old[name]] if old_too else [])
            if not os.path.islink(path) or os.readlink(path) not in ok:
                tally.fail(f"{why}: {name} is not the link to {target}")
        return present

    def whole(self, tally, work, why, others=(), stamp=True):
        if not os.path.isdir(work):
            tally.fail(f"{why}: no working directory")
            return False
        failures = tally.failures
        present = self.links_right(tally, work, why)
        if present != set(self.want):
            tally.fail(f"{why}: links missing: {sorted(set(self.want) - present)[:5]}")
        st = os.lstat(os.path.join(work, STAMP)) if os.path.lexists(
            os.path.join(work, STAMP)) else None
        if stamp and (st is None or not stat.S_ISREG(st.st_mode) or st.st_mtime > time.time() + 1):
            tally.fail(f"{why}: no stamp, or not a plain file of now")
        extra = sorted(set(os.listdir(work)) - set(self.want) - {STAMP} - set(others))
        if extra:
            tally.fail(f"{why}: left {extra}")
        return tally.failures == failures

    def vouched(self, tally, work, why, once_more=False):
        """A start after a whole set goes straight on: the stamp stays as it is.
        With once_more, the start may check the set again first, once."""
        before = os.lstat(os.path.join(work, STAMP)).st_ino
        if not self.went_on(tally, work, why + ", started again"):
            return
        if os.lstat(os.path.join(work, STAMP)).st_ino == before:
            return
        if once_more:
            tally.note("checked again at the next start")
            self.vouched(tally, work, why + " and once more")
        else:
            tally.fail(f"{why}: the stamp does not vouch for the set it was written for")


def launcher_kill_rounds(run, launcher, rounds):
    """Starts killed after a random delay, the first in a fresh working
    directory and the first after an install elsewhere: what is there is right
    (or still as the older install left it, never missing), a stamp of ours
    only beside a whole set; the next start makes the set whole and the one
    after it trusts its stamp."""
    for upgrade in (False, True):
        tally = run.tally("launcher kill -9, " +
                          ("the start after an install elsewhere" if upgrade else "first start"))
        base = run.mkdir("launch-kill-upgrade" if upgrade else "launch-kill")

        def prepare(work):
            if upgrade:
                launcher.older_install(work)
            elif run.rng.random() < 0.5:
                os.mkdir(work)  # made by the user beforehand, empty

        spans = []
        for k in range(5):
            work = os.path.join(base, f"timing{k}")
            prepare(work)
            t0 = time.monotonic()
            launcher.start(work)
            spans.append(time.monotonic() - t0)
        span = min(spans)
        tally.facts.append(f"a start takes {span * 1000:.1f} ms, killed after 0 to that")
        for r in range(rounds):
            if not run.in_time(tally):
                break
            tally.round()
            work = os.path.join(base, f"w{r}")
            prepare(work)
            p = launcher.popen(work)
            time.sleep(run.rng.uniform(0, span))
            p.kill()
            _, _, err = finish(p)
            why = "after the kill"
            stamp = os.path.join(work, STAMP)
            if p.returncode == 1 and err == WENT_ON:
                tally.note("finished")
            elif p.returncode != -signal.SIGKILL:
                tally.fail(f"exit status {p.returncode}: {err!r}")
            elif not os.path.isdir(work):
                tally.note("killed before the directory")
            else:
                present = launcher.links_right(tally, work, why, old_too=upgrade)
                if upgrade and present != set(launcher.want):
                    tally.fail(f"{why}: missing {sorted(set(launcher.want) - present)[:5]}")
                if os.path.lexists(stamp) and read_file(stamp) != OLD_STAMP.encode():
                    tally.note("killed after the stamp")
                    made = {n for n in present
                            if os.readlink(os.path.join(work, n)) == launcher.want[n]}
                    if made != set(launcher.want):
                        tally.fail(f"{why}: a stamp beside {len(made)} of "
                                   f"{len(launcher.want)} links")
                else:
                    tally.note("killed among the links")
                for n in os.listdir(work):
                    if n not in launcher.want and n != STAMP and not n.startswith(SCRATCH_PREFIX):
                        tally.fail(f"{why}: left {n!r}")
            why = "the start after the kill"
            if launcher.went_on(tally, work, why) and launcher.whole(tally, work, why):
                launcher.vouched(tally, work, why)
            shutil.rmtree(work, ignore_errors=True)


def launcher_concurrent_rounds(run, launcher, rounds):
    """Two first starts at once, in a fresh working directory or one of an
    install elsewhere: both go on without a word, and the set is whole and
    vouched for."""
    tally = run.tally("launcher race, two first starts at once, fresh or after an install "
                      "elsewhere")
    base = run.mkdir("launch-race")
    for r in range(rounds):
        if not run.in_time(tally):
            break
        tally.round()
        work = os.path.join(base, f"w{r}")
        upgrade = r % 2 == 1
        if upgrade:
            launcher.older_install(work)
        elif run.rng.random() < 0.5:
            os.mkdir(work)
        procs = [launcher.popen(work)]
        if run.rng.random() < 0.5:
            time.sleep(run.rng.uniform(0, 0.003))
        procs.append(launcher.popen(work))
        for status, _, err in [finish(p) for p in procs]:
            if status != 1 or err != WENT_ON:
                tally.fail(f"exit {status}, {err!r}")
        # Two starts that both replace a link may each record the one it made, so the
        # stamp written last may name a link the other replaced: one needless check.
        if launcher.whole(tally, work, "after both"):
            launcher.vouched(tally, work, "after both", once_more=upgrade)
        shutil.rmtree(work, ignore_errors=True)


def launcher_stamp_rounds(run, launcher, rounds):
    """The stamp of a whole set replaced by what an attacker, a crash or a clock
    may leave: a link to a file elsewhere, a link to a FIFO, a FIFO, a hard
    link to a file elsewhere, a directory, a stamp dated tomorrow or a current
    one beside a planted morvik. Each start goes on at once, repairs the set
    (the planted morvik and a removed data link too), writes nothing through
    the link and leaves what it points at as it was."""
    outside = run.mkdir("launch-outside")
    planted = os.path.join(outside, "planted")
    with open(planted, "w") as f:
        f.write("#!/bin/sh\necho planted\n")
    os.chmod(planted, 0o755)
    kinds = ["a link to a file elsewhere", "a link to a FIFO elsewhere", "a FIFO",
             "a hard link to a file elsewhere", "a directory", "dated tomorrow",
             "current, beside a planted morvik"]
    base = run.mkdir("launch-stamp")
    for kind in kinds:
        tally = run.tally(f"launcher stamp {kind}")
        for r in range(rounds):
            if not run.in_time(tally):
                break
            tally.round()
            work = os.path.join(base, f"w{len(run.tallies)}-{r}")
            if not launcher.went_on(tally, work, "the first start"):
                continue
            stamp = os.path.join(work, STAMP)
            victim = os.path.join(outside, f"victim{r}")
            if kind in ("dated tomorrow", "current, beside a planted morvik"):
                if kind == "dated tomorrow":
                    tomorrow = time.time() + 86400
                    os.utime(stamp, (tomorrow, tomorrow))
                morvik = os.path.join(work, "morvik")
                os.unlink(morvik)
                os.symlink(planted, morvik)
                os.unlink(os.path.join(work, run.rng.choice(sorted(launcher.want))))
            else:
                os.unlink(stamp)
                if kind == "a link to a file elsewhere" or kind.startswith("a hard link"):
                    with open(victim, "w") as f:
                        f.write("the user's own\n")
                    (os.link if kind.startswith("a hard") else os.symlink)(victim, stamp)
                elif kind == "a link to a FIFO elsewhere":
                    os.mkfifo(victim)
                    os.symlink(victim, stamp)
                elif kind == "a FIFO":
                    os.mkfifo(stamp)
                else:
                    os.mkdir(stamp)
            why = f"a start with the stamp {kind}"
            if launcher.went_on(tally, work, why):
                if kind == "a directory":
                    # It cannot be replaced by a file: it counts for nothing, at every start.
                    launcher.whole(tally, work, why, stamp=False)
                    if not os.path.isdir(stamp):
                        tally.fail(f"{why}: the directory went")
                elif launcher.whole(tally, work, why):
                    launcher.vouched(tally, work, why)
            if kind in kinds[:2] or kind.startswith("a hard link"):
                if not os.path.lexists(victim):
                    tally.fail(f"{why}: the file elsewhere went")
                elif kind == "a link to a FIFO elsewhere":
                    if not stat.S_ISFIFO(os.lstat(victim).st_mode):
                        tally.fail(f"{why}: the FIFO elsewhere was replaced")
                elif read_file(victim) != b"the user's own\n":
                    tally.fail(f"{why}: written through to the file elsewhere")
            if read_file(planted) != b"#!/bin/sh\necho planted\n":
                tally.fail(f"{why}: the planted program was written to")
            shutil.rmtree(work, ignore_errors=True)
            if os.path.lexists(victim):
                os.unlink(victim)


def launcher_full_disk(run, launcher):
    """A working directory on a tmpfs out of inodes: with room for none or a
    few of the links, and a missing directory there, the start says it cannot
    set up, once, ends 1 and leaves no stamp; given room, the next start makes
    the set whole. Out of blocks but not of inodes, the links (inline in the
    inode) are made, the stamp cannot be: the start goes on, and nothing of the
    stamp is left."""
    tally = run.tally("launcher on a full disk")
    if os.geteuid() != 0:
        tally.skipped = "needs root to mount a small tmpfs"
        return
    d = run.mkdir("launch-full")
    links = len(launcher.want)
    for free in (0, 1, links // 2, links - 1):
        run.mount(["-t", "tmpfs", "-o", f"size=1m,nr_inodes={links + 40},mode=0755", "tmpfs"], d)
        try:
            tally.round()
            work = os.path.join(d, "work")
            os.mkdir(work)
            fillers = free_inodes(d, free)
            launcher.cannot(tally, work, f"room for {free} links")
            if os.path.lexists(os.path.join(work, STAMP)):
                tally.fail(f"room for {free} links: a stamp was left")
            launcher.links_right(tally, work, f"room for {free} links")
            for name in fillers:
                os.unlink(name)
            if launcher.went_on(tally, work, "given room"):
                launcher.whole(tally, work, "given room")
            if free == 0:
                tally.round()
                shutil.rmtree(work)
                fillers = free_inodes(d, 0)
                launcher.cannot(tally, work, "a working directory to be made")
                for name in fillers:
                    os.unlink(name)
        finally:
            run.unmount(d)
    run.mount(["-t", "tmpfs", "-o", "size=64k,mode=0755", "tmpfs"], d)
    try:
        tally.round()
        work = os.path.join(d, "work")
        os.mkdir(work)
        fill(d, 0)
        why = "no block left"
        if launcher.went_on(tally, work, why):
            launcher.links_right(tally, work, why)
            left = sorted(set(os.listdir(work)) - set(launcher.want))
            if left:
                tally.fail(f"{why}: left {left}")
    finally:
        run.unmount(d)


def launcher_read_only(run, launcher):
    """A working directory that cannot be written: empty, to be made in a
    parent that cannot be written, or a set with a link gone, the start says it
    cannot set up and ends 1; a whole set with its stamp still starts. As root
    on a read-only bind mount, else a directory without write permission."""
    tally = run.tally("launcher in a read-only directory")
    root = os.geteuid() == 0
    d = run.mkdir("launch-read-only")
    empty, whole, gone = (os.path.join(d, n) for n in ("empty", "whole", "gone"))
    os.mkdir(empty)
    for work in (whole, gone):
        tally.round()
        if launcher.went_on(tally, work, "the first start"):
            launcher.whole(tally, work, "the first start")
    os.unlink(os.path.join(gone, "morvik"))
    if root:
        run.mount(["--bind", d], d)
        subprocess.run(["mount", "-o", "remount,bind,ro", d], check=True)
    else:
        for p in (d, empty, whole, gone):
            os.chmod(p, 0o555)
    try:
        for work, why in ((empty, "an empty directory"), (gone, "a link gone"),
                          (os.path.join(d, "missing"), "a directory to be made")):
            tally.round()
            launcher.cannot(tally, work, why)
        tally.round()
        launcher.went_on(tally, whole, "a whole set")
    finally:
        if root:
            run.unmount(d)
        else:
            for p in (d, empty, whole, gone):
                os.chmod(p, 0o755)
    if not root:
        tally.facts.append("a bind mount skipped, not root")
    for work in (empty, gone):
        tally.round()
        if launcher.went_on(tally, work, "writable again"):
            launcher.whole(tally, work, "writable again")


# ---- the whole run


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("prefix")
    ap.add_argument("--rounds", type=int, default=200)
    ap.add_argument("--seconds", type=float, default=1800)
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--only", choices=["import", "launcher"], default=None)
    args = ap.parse_args()
    sys.stdout.reconfigure(line_buffering=True)
    seed = args.seed if args.seed is not None else random.randrange(1 << 32)
    print(f"faults: seed {seed}, {args.rounds} rounds a kind, at most {args.seconds:.0f} s",
          flush=True)

    def stop(signum, _frame):
        raise Stop(f"signal {signum}")

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGHUP, stop)
    scratch = tempfile.mkdtemp(prefix="corvalo-faults-")
    run = Run(os.path.abspath(args.prefix), scratch, args.seconds, random.Random(seed))
    interrupted = None
    try:
        if args.only in (None, "import"):
            routes = Routes(run)
            kill_rounds(run, routes, args.rounds)
            concurrent_rounds(run, routes, max(1, args.rounds // 2))
            full_disk(run, routes)
            read_only(run, routes)
        if args.only in (None, "launcher"):
            launcher = Launcher(run)
            launcher_kill_rounds(run, launcher, args.rounds)
            launcher_concurrent_rounds(run, launcher, max(1, args.rounds // 2))
            launcher_stamp_rounds(run, launcher, max(3, args.rounds // 20))
            launcher_full_disk(run, launcher)
            launcher_read_only(run, launcher)
    except (Stop, KeyboardInterrupt) as e:
        interrupted = str(e) or "interrupted"
    except (OSError, RuntimeError, subprocess.SubprocessError) as e:
        interrupted = f"cannot go on: {e}"
    finally:
        run.unmount_all()
        for root, dirs, _ in os.walk(scratch):
            for name in dirs:
                os.chmod(os.path.join(root, name), 0o755)
        shutil.rmtree(scratch, ignore_errors=True)
    for t in run.tallies:
        print(t.line())
    failures = sum(t.failures for t in run.tallies)
    if interrupted:
        print(f"faults: stopped ({interrupted})")
        return 1
    print(f"faults: {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
