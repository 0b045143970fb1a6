#!/usr/bin/env python3
"""Runs the autoplay headless and checks what it did.

story GAME SOURCE OUT PICTURE_CHECK: one story with a trace and pictures; every level that
    has its scene (the router's stand-ins excepted) completes exactly once, in order; between
    levels the next button shows a full-screen advertisement exactly when the level left is in
    the advertisement table; level 15 ends on the photo; no picture shows a black band above
    or below the squashed screen.
gallery GAME SOURCE OUT PICTURE_CHECK: the README's level pictures (docs/levels) are the
    pixels of the autoplay's completion frames at the gallery's width.
errors GAME SOURCE OUT: a bad command line exits 2 naming the option; a level that cannot be
    unlocked (the rewarded video closed early) stops the autoplay with status 1 and says why.
soak GAME SOURCE OUT CYCLES: several stories in one process; the live objects, actions and
    textures are the same after every cycle from the second on, and the resident memory of
    the last cycle stays within a few percent of the second.
"""
import json
import os
import re
import shutil
import subprocess
import sys

ADVERTISED = {1, 3, 4, 6, 9, 10, 12, 13}  # levels whose next button shows a full-screen ad
FANFARE = "View_Complete_Sfx.mp3"
PHOTO = "camera_click.mp3"
# Leaks show first in the live counts, which must stay flat. Under the sanitizers the
# allocator's quarantine moves resident memory by several percent from run to run, more on a
# loaded machine, so the suite's soak allows more than the 20-cycle release run's 5 %.
RSS_SLACK = float(os.environ.get("SAGA_SOAK_RSS_SLACK", "0.05"))


def router(source):
    """The scene class of each level, and which levels are still stand-ins."""
    text = open(os.path.join(source, "app", "Level_Router.cpp")).read()
    rows = re.findall(r'\{&(\w+(?:<\d+>)?)(?:::createScene)?, \w+, "(\w+)", "[^"]*"\}', text)
    scenes, stand_ins = {}, set()
    for level, (factory, scene) in enumerate(rows):
        scenes[level] = scene
        if factory.startswith("interim<"):
            stand_ins.add(level)
    return scenes, stand_ins


def run(cmd, out):
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    p = subprocess.run(cmd, cwd=out, capture_output=True, text=True)
    with open(os.path.join(out, "stdout.txt"), "w") as f:
        f.write(p.stdout)
    with open(os.path.join(out, "stderr.txt"), "w") as f:
        f.write(p.stderr)
    if p.returncode != 0:
        sys.exit(f"the autoplay exited with {p.returncode}:\n{p.stderr[-3000:]}")
    return p.stdout


def picture_check(tool, *args):
    p = subprocess.run([tool] + list(args), capture_output=True, text=True)
    if p.returncode not in (0, 1):
        sys.exit(f"picture_check failed ({p.returncode}): {p.stderr}")
    return p.stdout.strip()


def check_story(game, source, out, tool):
    run([game, "--headless", "--autoplay", "--trace", "trace.jsonl", "--store", "store.txt",
         "--screenshots", "shots", "--screenshot", "last.png"], out)
    events = [json.loads(line) for line in open(os.path.join(out, "trace.jsonl"))]
    scenes, stand_ins = router(source)
    if len(scenes) != 16:
        sys.exit(f"could not read the router table ({len(scenes)} rows)")
    existing = [n for n in range(1, 16) if n not in stand_ins]
    problems = []

    marks = [(i, e) for i, e in enumerate(events) if e["type"] == "autoplay"]
    started = [e["level"] for _, e in marks if e.get("event") == "start"]
    completed = [e["level"] for _, e in marks if e.get("event") == "complete"]
    if completed != existing:
        problems.append(f"levels completed {completed}, expected {existing}")
    if started != completed:
        problems.append(f"levels started {started} but completed {completed}")
    ends = [e for _, e in marks if e.get("event") == "end"]
    if len(ends) != 1 or ends[0]["completed"] != len(existing):
        problems.append(f"the story's end was {ends}")

    fanfares = [i for i, e in enumerate(events) if e["type"] == "sound" and e["file"] == FANFARE]
    if len(fanfares) != len(completed):
        problems.append(f"{len(fanfares)} completion fanfares for {len(completed)} levels")

    index = {}
    for i, e in marks:
        if e.get("event") in ("start", "complete"):
            index[(e["level"], e["event"])] = i
    for n in completed:
        begin, end = index[(n, "start")], index[(n, "complete")]
        inside = [i for i in fanfares if begin < i < end]
        if len(inside) != 1:
            problems.append(f"level {n} completed {len(inside)} times")
        entered = [e["name"] for e in events[begin:end] if e["type"] == "scene" and e["name"] != "Loading_Screen"]
        if not entered or entered[0] != scenes[n]:
            problems.append(f"level {n} played in {entered[:1]}, expected {scenes[n]}")

    # From each completion to the next level's scene: the next button and the advertisement
    # (asked for half-way through the loading screen).
    for a, b in zip(completed, completed[1:]):
        left = index[(a, "complete")]
        arrive = next((i for i in range(left, len(events))
                       if events[i]["type"] == "scene" and events[i]["name"] == scenes[b]), len(events))
        between = events[left:arrive]
        ads = [e for e in between if e["type"] == "host_call" and e["method"] == "ShowFullScreenAd"]
        want = 1 if a in ADVERTISED and b == a + 1 and not locked_default(b) else 0
        if len(ads) != want:
            problems.append(f"leaving level {a}: {len(ads)} full-screen advertisements, expected {want}")
        first = next((e["name"] for e in between if e["type"] == "scene"), None)
        expected = "Level_Screen" if locked_default(a + 1) else "Loading_Screen"
        if first != expected:
            problems.append(f"the next button of level {a} led to {first}, expected {expected}")

    if 15 in completed:
        begin, end = index[(15, "start")], index[(15, "complete")]
        photos = [e for e in events[begin:end] if e["type"] == "sound" and e["file"] == PHOTO]
        if len(photos) != 1:
            problems.append(f"{len(photos)} photos taken in level 15")
        last_scene = [e["name"] for e in events if e["type"] == "scene"][-1]
        if last_scene != "Photoshoot":
            problems.append(f"the story ended in {last_scene}, not on the photo")
    for n in completed:
        for moment in ("start", "mid", "complete"):
            if not os.path.isfile(os.path.join(out, "shots", f"level{n:02d}_{moment}.png")):
                problems.append(f"no picture of level {n} at its {moment}")
        if not os.path.isfile(os.path.join(source, "docs", "levels", f"level{n:02d}.png")):
            problems.append(f"the README has no picture of level {n}: run scripts/gallery.sh")
    shots = sorted(os.path.join(out, "shots", f) for f in os.listdir(os.path.join(out, "shots")))
    if shots:
        bands = picture_check(tool, "bands", *shots)
        if bands:
            problems.append("black bands:\n" + bands)
    if any(e["type"] == "exit" for e in events):
        problems.append("the game ended itself")
    if problems:
        sys.exit("\n".join(problems))
    print(f"{len(completed)} levels completed in order; stand-ins skipped: {sorted(stand_ins)}")


GALLERY_WIDTH = 160  # scripts/gallery.sh's --screenshot-width


def check_gallery(game, source, out, tool):
    run([game, "--headless", "--autoplay", "--store", "store.txt", "--screenshots", "shots",
         "--screenshot-width", str(GALLERY_WIDTH)], out)
    pictures = sorted(f for f in os.listdir(os.path.join(source, "docs", "levels")) if f.endswith(".png"))
    problems = []
    for name in pictures:
        frame = os.path.join(out, "shots", name.replace(".png", "_complete.png"))
        if not os.path.isfile(frame):
            problems.append(f"docs/levels/{name}: the autoplay made no such completion frame")
            continue
        differ = picture_check(tool, "same", os.path.join(source, "docs", "levels", name), frame)
        if differ:
            problems.append(differ)
    if len(pictures) != 15:
        problems.append(f"{len(pictures)} pictures in docs/levels, expected 15")
    if problems:
        sys.exit("\n".join(problems) + "\nthe README's pictures are stale: run scripts/gallery.sh")
    print(f"{len(pictures)} README pictures equal the autoplay's completion frames")


def locked_default(level):
    return level in (3, 6, 9, 12, 15)


def check_soak(game, source, out, cycles):
    stdout = run([game, "--headless", "--autoplay", "--cycles", str(cycles), "--store", "store.txt"], out)
    rows = re.findall(r"autoplay: cycle (\d+): (\d+) levels completed, \d+ skipped, [\d.]+ s of game time, "
                      r"rss (\d+) KiB, live objects (\d+), live actions (\d+), textures (\d+)", stdout)
    if len(rows) != cycles:
        sys.exit(f"{len(rows)} cycles reported, expected {cycles}:\n{stdout}")
    cycle = [tuple(int(v) for v in r) for r in rows]
    problems = []
    levels = {c[1] for c in cycle}
    if len(levels) != 1:
        problems.append(f"the cycles completed different numbers of levels: {sorted(levels)}")
    second, last = cycle[1], cycle[-1]
    for name, k in (("live objects", 3), ("live actions", 4), ("textures", 5)):
        counts = [c[k] for c in cycle[1:]]
        if len(set(counts)) != 1:
            problems.append(f"{name} after each cycle: {counts}")
    if last[2] > second[2] * (1 + RSS_SLACK):
        problems.append(f"resident memory grew from {second[2]} KiB after cycle 2 to {last[2]} KiB after cycle {cycles}")
    if problems:
        sys.exit("\n".join(problems))
    print(f"{cycles} cycles: rss {second[2]} KiB after cycle 2, {last[2]} KiB after cycle {cycles}; "
          f"{last[3]} live objects, {last[4]} live actions, {last[5]} textures")


def check_errors(game, source, out):
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    a_file = os.path.join(out, "a_file")
    open(a_file, "w").close()
    cases = [
        (["--headless", "--screenshots", "shots"], 2, "--autoplay"),
        (["--headless", "--cycles", "3"], 2, "--autoplay"),
        (["--headless", "--autoplay", "--cycles", "0"], 2, "--cycles"),
        (["--headless", "--autoplay", "--script", a_file], 2, "--autoplay"),
        (["--headless", "--autoplay", "--monkey", "5"], 2, "--autoplay"),
        (["--headless", "--autoplay", "--screenshots", a_file], 2, "--screenshots"),
        (["--headless", "--autoplay", "--host-video", "close", "--store", "store.txt"], 1,
         "level 3 stayed locked"),
    ]
    problems = []
    for args, status, says in cases:
        p = subprocess.run([game] + args, cwd=out, capture_output=True, text=True)
        if p.returncode != status or says not in p.stderr:
            problems.append(f"{' '.join(args)}: status {p.returncode}, expected {status} saying {says!r}:\n"
                            f"{p.stderr[-500:]}")
    if problems:
        sys.exit("\n".join(problems))
    print(f"{len(cases)} bad runs refused as expected")


def main():
    mode, game, source, out = sys.argv[1:5]
    if mode == "story":
        check_story(game, source, out, sys.argv[5])
    elif mode == "gallery":
        check_gallery(game, source, out, sys.argv[5])
    elif mode == "errors":
        check_errors(game, source, out)
    else:
        check_soak(game, source, out, int(sys.argv[5]))


if __name__ == "__main__":
    main()
