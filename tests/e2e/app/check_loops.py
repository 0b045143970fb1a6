#!/usr/bin/env python3
"""Every sound started with loop on is stopped (by its id, or by a stop of all effects) by
the time the scene that started it is left: before the next scene change in the trace, or
before the run ends (the scripts end with the finger lifted, so nothing is held).

check_loops.py TRACE.jsonl"""
import json
import sys


def main(path):
    playing = {}  # id -> (file, t, scene)
    scene = None
    loops = 0
    problems = []
    with open(path) as f:
        for line in f:
            ev = json.loads(line)
            kind = ev["type"]
            if kind == "sound" and ev.get("loop"):
                loops += 1
                playing[ev["id"]] = (ev["file"], ev["t"], scene)
            elif kind == "sound_stop":
                playing.pop(ev["id"], None)
            elif kind == "sound_stop_all":
                playing.clear()
            elif kind == "scene":
                for sid, (file, t, where) in sorted(playing.items()):
                    problems.append(f"{file} (id {sid}, looping since t={t} in {where}) still plays when "
                                    f"{ev['name']} comes in at t={ev['t']}")
                playing.clear()
                scene = ev["name"]
    for sid, (file, t, where) in sorted(playing.items()):
        problems.append(f"{file} (id {sid}, looping since t={t} in {where}) still plays at the end of the run")
    for p in problems:
        print("FAIL:", p)
    print(f"{loops} looping sounds in {path}, {len(problems)} left playing")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
