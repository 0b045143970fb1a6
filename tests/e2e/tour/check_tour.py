#!/usr/bin/env python3
"""Runs the monkey's tour of the levels and checks its summary line: the run passed, every
level was reached by its route and played in, and the events add up.

usage: check_tour.py GAME OUT_DIR EVENTS SEED [SEED...]
       check_tour.py --table OUT_DIRS MIN_EVENTS SCENE... (after the runs: the events per scene
       of every run's summary in the folders (a glob) added up; every scene visited, and each
       scene named, at least MIN_EVENTS)
"""
import glob
import os
import re
import subprocess
import sys

LEVELS = 15
BETWEEN = {"MainScreen", "Level_Screen", "Loading_Screen"}


def check(game, out, events, seed):
    store = os.path.join(out, f"tour_{seed}.store")
    if os.path.exists(store):
        os.remove(store)
    run = subprocess.run([game, "--headless", "--monkey-tour", str(events), "--seed", str(seed), "--store", store],
                         capture_output=True, text=True)
    errors = []
    if run.returncode != 0:
        errors.append(f"exit status {run.returncode}")
    for bad in ("runtime error", "AddressSanitizer", "FAILED"):
        if bad in run.stdout or bad in run.stderr:
            errors.append(f"'{bad}' in the output")
    lines = [l for l in run.stdout.splitlines() if l.startswith("monkey tour: ")]
    if len(lines) != 1:
        return errors + ["no summary line"], run
    line = lines[0]
    print(line)
    with open(os.path.join(out, f"summary_{seed}.txt"), "w") as f:
        f.write(line + "\n")
    m = re.match(r"monkey tour: (\d+) events sent, (\d+) launches, levels entered (\d+) of (\d+), .*?"
                 r"; levels: (.*); events per scene: (.*); scenes visited: (.*)$", line)
    if not m:
        return errors + ["the summary line has not its shape"], run
    sent, launches, entered, total = (int(m.group(i)) for i in range(1, 5))
    if sent != events:
        errors.append(f"{sent} events sent, {events} asked for")
    if entered != LEVELS or total != LEVELS:
        errors.append(f"levels entered {entered} of {total}")
    levels = {}
    for item in m.group(5).split(", "):
        lm = re.match(r"(\d+) (\S+) x(\d+)$", item)
        if not lm:
            errors.append(f"bad level entry '{item}'")
            continue
        levels[int(lm.group(1))] = (lm.group(2), int(lm.group(3)))
    per_scene = {}
    for item in m.group(6).split(", "):
        name, _, n = item.rpartition("=")
        per_scene[name] = int(n)
    visited = set(m.group(7).split(", "))
    if sum(per_scene.values()) != sent:
        errors.append(f"the events per scene add up to {sum(per_scene.values())}, not {sent}")
    for level in range(1, LEVELS + 1):
        if level not in levels:
            errors.append(f"level {level} was never entered")
            continue
        scene, visits = levels[level]
        if scene in BETWEEN:
            errors.append(f"level {level} 'entered' as {scene}")
        if scene not in visited:
            errors.append(f"level {level}'s scene {scene} is not among the scenes visited")
        if per_scene.get(scene, 0) == 0:
            errors.append(f"no events were sent in level {level}'s scene {scene}")
    # The route's own touches are not the monkey's: between the levels it sends few events.
    between = sum(per_scene.get(s, 0) for s in BETWEEN)
    if between * 10 > sent:
        errors.append(f"{between} of {sent} events were spent between the levels")
    return errors, run


def table(dirs, least, named):
    total = {}
    runs = 0
    for path in sorted(glob.glob(os.path.join(dirs, "summary_*.txt"))):
        runs += 1
        line = open(path).read()
        per_scene = re.search(r"; events per scene: (.*); scenes visited: (.*)$", line.strip())
        for item in per_scene.group(1).split(", "):
            scene, _, n = item.rpartition("=")
            total[scene] = total.get(scene, 0) + int(n)
        for scene in per_scene.group(2).split(", "):
            total.setdefault(scene, 0)
    print(f"events per scene over {runs} runs, {sum(total.values())} events:")
    failed = runs == 0
    for scene in sorted(set(total) | set(named)):
        if scene in BETWEEN:
            continue
        n = total.get(scene, 0)
        short = n < least
        failed |= short
        print(f"  {scene:24s} {n:9d}{'  FEWER THAN %d' % least if short else ''}")
    sys.exit(1 if failed else 0)


def main():
    if sys.argv[1] == "--table":
        table(sys.argv[2], int(sys.argv[3]), sys.argv[4:])
    game, out, events = sys.argv[1], sys.argv[2], int(sys.argv[3])
    os.makedirs(out, exist_ok=True)
    failed = False
    for seed in sys.argv[4:]:
        errors, run = check(game, out, events, seed)
        if errors:
            failed = True
            print(f"seed {seed}: " + "; ".join(errors))
            sys.stderr.write(run.stderr[-4000:])
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
