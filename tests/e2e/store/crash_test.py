#!/usr/bin/env python3
"""Kills the game with SIGKILL while it saves, over two launches in a row, and checks that
the launch after still finds a complete store holding a value no launch ever rewrites.

usage: crash_test.py GAME OUTDIR [PAIRS]

Each pair starts from a store whose unlock flags are all set (so every launch rewrites them
back to their defaults) plus a marker key the game never touches. Launch A and launch B are
each killed, at the N-th call of a file operation (strace injects the SIGKILL exactly there)
or at a random moment; launch C then runs to its end and must show the marker and every key,
and leave a store file that passes its own check.
"""
import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import time

HEADER = "# shaadi-saga store 1"
MARKER = "crash_marker"
MARKER_VALUE = 424242


def fnv(text):
    h = 2166136261
    for c in text.encode():
        h ^= c
        h = (h * 16777619) & 0xFFFFFFFF
    return h


def complete(path):
    """The file's own check: header, every line counted, the checksum of the lines."""
    try:
        lines = open(path, encoding="utf-8", errors="replace").read().split("\n")
    except OSError:
        return False
    if not lines or lines[0] != HEADER:
        return False
    body = []
    for line in lines[1:]:
        m = re.match(r"# end (\d+) ([0-9a-f]+)", line)
        if m:
            text = "".join(l + "\n" for l in body)
            return int(m.group(1)) == len(body) and int(m.group(2), 16) == fnv(text)
        body.append(line)
    return False


def write_store(path, lines):
    body = "".join(l + "\n" for l in lines)
    with open(path, "w") as f:
        f.write(HEADER + "\n" + body + "# end %d %08x 1\n" % (len(lines), fnv(body)))


def launch(game, store, extra=(), kill=None, seconds="0.3", dump=False):
    cmd = [game, "--headless", "--seconds", seconds, "--store", store]
    if dump:
        cmd.append("--dump-store")
    if kill and kill[0] == "syscall":
        _, name, n = kill
        cmd = ["strace", "-f", "-o", "/dev/null", "-e", "trace=" + name,
               "-e", "inject=%s:signal=SIGKILL:when=%d" % (name, n)] + cmd
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0")
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    if kill and kill[0] == "time":
        time.sleep(kill[1])
        p.kill()
    out, _ = p.communicate()
    return p.returncode, out.decode(errors="replace")


def main():
    game, out = sys.argv[1], sys.argv[2]
    pairs = int(sys.argv[3]) if len(sys.argv) > 3 else 500
    if shutil.which("strace") is None:
        print("SKIP: strace is not installed (scripts/deps.sh installs it)")
        return 77
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)

    # The seed: what a launch writes, with every unlock flag set and the marker added.
    fresh = os.path.join(out, "fresh.txt")
    rc, _ = launch(game, fresh, seconds="0.05")
    if rc != 0 or not complete(fresh):
        print("FAIL: a plain launch did not write a complete store")
        return 1
    lines = [l for l in open(fresh).read().split("\n")[1:] if l and not l.startswith("# end")]
    keys = {l[2:].split("=", 1)[0] for l in lines}
    seeded = [re.sub(r"=false$", "=true", l) if "_Open[" in l else l for l in lines]
    seeded.append("i %s=%d" % (MARKER, MARKER_VALUE))
    seed = os.path.join(out, "seed.txt")
    write_store(seed, sorted(seeded, key=lambda l: l[2:]))

    # How often a launch on the seed makes each file operation: the kill points.
    counts = {}
    trace = os.path.join(out, "count.strace")
    shutil.copy(seed, os.path.join(out, "count.txt"))
    subprocess.run(["strace", "-f", "-c", "-o", trace, "-e", "trace=openat,write,fsync,link,rename,unlink",
                    game, "--headless", "--seconds", "0.3", "--store", os.path.join(out, "count.txt")],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env=dict(os.environ, SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0"))
    for line in open(trace):
        parts = line.split()
        if len(parts) >= 5 and parts[-1] in ("openat", "write", "fsync", "link", "rename", "unlink"):
            counts[parts[-1]] = int(parts[3])
    if counts.get("rename", 0) < 1:
        print("FAIL: a launch on the seed store saved nothing (counts %s)" % counts)
        return 1
    print("file operations of one launch:", counts)

    # Every call of the saving operations, then random calls of the busy ones and random moments.
    points = [("syscall", name, n) for name in ("fsync", "link", "rename", "unlink") for n in range(1, counts.get(name, 0) + 1)]
    rng = random.Random(20261224)

    def random_point():
        r = rng.random()
        if r < 0.35:
            return ("time", rng.uniform(0.0, 0.25))
        if r < 0.55:
            return ("syscall", "write", rng.randint(1, max(1, counts.get("write", 1))))
        if r < 0.7:
            return ("syscall", "openat", rng.randint(1, max(1, counts.get("openat", 1))))
        return rng.choice(points)

    # Every pair of the first saves' operations (a crash, then another crash in the next
    # launch's recovery), then random pairs.
    early = [p for p in points if p[2] <= 6]
    combos = [(a, b) for a in early for b in early]
    rng.shuffle(combos)
    cases = []
    for i in range(pairs):
        a, b = combos[i] if i < len(combos) else (random_point(), random_point())
        cases.append((i, a, b))

    def run(case):
        i, a, b = case
        d = os.path.join(out, "case%04d" % i)
        os.makedirs(d)
        store = os.path.join(d, "store.txt")
        shutil.copy(seed, store)
        launch(game, store, kill=a)
        launch(game, store, kill=b)
        rc, dump = launch(game, store, seconds="0.05", dump=True)
        got = dict(l.split("=", 1) for l in dump.split("\n") if "=" in l)
        problems = []
        if got.get(MARKER) != str(MARKER_VALUE):
            problems.append("the marker is gone")
        missing = keys - set(got)
        if missing:
            problems.append("%d keys are missing" % len(missing))
        if not complete(store):
            problems.append("the store file is not complete")
        if rc != 0:
            problems.append("the launch after exited %d" % rc)
        if not problems:
            shutil.rmtree(d)
        return i, a, b, problems

    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 2)) as pool:
        for i, a, b, problems in pool.map(run, cases):
            if problems:
                failures.append((i, a, b, problems))
    kills = 2 * len(cases)
    print("%d kills over %d pairs of launches; %d pairs lost something" % (kills, len(cases), len(failures)))
    for i, a, b, problems in failures[:20]:
        print("  case %d: killed at %s then %s: %s" % (i, a, b, "; ".join(problems)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
