#!/usr/bin/env python3
"""Checks the trace of scripts/level2.script or scripts/level12.script: the screens in order,
the sounds that matter inside the level, one completion at its time, the next button's host
calls, and the screenshots."""
import json
import os
import re
import sys

PRAISE = re.compile(r"Appriciation_.*\.mp3")

LEVELS = {
    2: {
        "scene": "Card_Decoration",
        "scenes": [r"Loading_Screen", r"MainScreen", r"Loading_Screen", r"Level_Screen", r"Loading_Screen",
                   r"Card_Decoration", r"Level_Screen"],
        # sound -> how often inside the level
        "sounds": {"Button_Scale.mp3": 4, "Sparkle_SFx.mp3": 8 * 5, "View_Complete_Sfx.mp3": 1},
        "praises": 8,
        "log": "Use_Sprite[",
        "full_screen_ads": 0,
        "unlock": None,
        "shots": ["level2_selection", "level2_start", "level2_colour_sweep", "level2_icon_jump",
                  "level2_decorated", "level2_complete", "level2_next_level3"],
    },
    12: {
        "scene": "Ganpati_Sthapan",
        "scenes": [r"Loading_Screen", r"MainScreen", r"Loading_Screen", r"Level_Screen", r"Loading_Screen",
                   r"Ganpati_Sthapan", r"Loading_Screen", r"Stage_Decoration"],
        # ten slides in, ten out, thirteen drops; thirteen drop bursts and the tilak's
        "sounds": {"Tool_Exit.mp3": 33, "Sparkle_SFx.mp3": 14, "View_Complete_Sfx.mp3": 1},
        "praises": 14,
        "log": "Use_sprite[",
        "full_screen_ads": 1,
        "unlock": 12,
        "shots": ["level12_selection", "level12_unlocked", "level12_start", "level12_carrying",
                  "level12_tools_placed", "level12_tilak", "level12_offering", "level12_aarti",
                  "level12_flowers", "level12_complete", "level12_next_loading"],
    },
}


def main(level, out):
    want = LEVELS[level]
    events = [json.loads(line) for line in open(os.path.join(out, "trace.jsonl")) if line.strip()]
    problems = []

    scenes = [e for e in events if e["type"] == "scene"]
    names = [e["name"] for e in scenes]
    if len(names) != len(want["scenes"]) or not all(re.fullmatch(p, s) for p, s in zip(want["scenes"], names)):
        problems.append(f"scenes were {names}")
    entered = [i for i, e in enumerate(events) if e["type"] == "scene" and e["name"] == want["scene"]]
    if len(entered) != 1:
        problems.append(f"{want['scene']} entered {len(entered)} times")
        return report(level, problems)
    start = entered[0]
    end = next((i for i in range(start + 1, len(events)) if events[i]["type"] == "scene"), len(events))
    inside = events[start:end]
    if events[start]["transition"] != "page_forward":
        problems.append("the level is not entered by a forward page turn")

    sounds = [e["file"] for e in inside if e["type"] == "sound"]
    for f, n in want["sounds"].items():
        if sounds.count(f) != n:
            problems.append(f"{f} played {sounds.count(f)} times in the level, expected {n}")
    praises = sum(1 for f in sounds if PRAISE.fullmatch(f))
    if praises != want["praises"]:
        problems.append(f"{praises} praises, expected {want['praises']}")
    logs = [e["text"] for e in inside if e["type"] == "log" and e["text"].startswith(want["log"])]
    if not logs or not logs[0].startswith(want["log"] + "1]"):
        problems.append(f"no position log lines counted from 1: {logs[:3]}")

    # Completion: level 2 one second after its last thumbnail tap, level 12 ten seconds
    # after the aarti tap (the finale at 6 s, the burst 4 s later).
    done = [e["t"] for e in inside if e["type"] == "sound" and e["file"] == "View_Complete_Sfx.mp3"]
    taps = [e["t"] for e in inside if e["type"] == "sound" and e["file"] == "Tap_Sound.mp3"]
    if done:
        before = [t for t in taps if t < done[0]]
        if level == 2:
            gap, expected = done[0] - before[-1], 1.0
        else:
            aarti = [t for t in before if done[0] - t > 9.0]
            gap, expected = (done[0] - aarti[-1], 10.0) if aarti else (0, 10.0)
        if abs(gap - expected) > 0.05:
            problems.append(f"completion came {gap:.3f} s after the deciding tap, expected {expected}")
        if not [t for t in taps if t > done[0]]:
            problems.append("the next button was not tapped after completion")

    ads = [e for e in events if e["type"] == "host_call" and e["method"] == "ShowFullScreenAd"]
    if len(ads) != want["full_screen_ads"]:
        problems.append(f"{len(ads)} full-screen advertisements, expected {want['full_screen_ads']}")
    if ads and done and ads[0]["t"] < done[0]:
        problems.append("the advertisement came before the level was complete")

    store = open(os.path.join(out, "store.txt")).read()
    if want["unlock"]:
        key = f"Level_Open[{want['unlock']}]"
        if not any(e["type"] == "host_call" and e["method"] == "ShowRewardedVideo" for e in events[:start]):
            problems.append("the rewarded video was not shown before the level")
        if not re.search(r"^b " + re.escape(key) + r"=true$", store, re.M):
            problems.append(f"the store file does not hold {key}=true")
    if re.search(r"^b Level_Open\[3\]=true$", store, re.M):
        problems.append("completing a level unlocked level 3")
    if any(e["type"] == "exit" for e in events):
        problems.append("the game ended itself")

    for shot in want["shots"]:
        if not os.path.exists(os.path.join(out, shot + ".png")):
            problems.append(f"missing screenshot {shot}.png")
    return report(level, problems)


def report(level, problems):
    for p in problems:
        print(f"level {level}:", p)
    if not problems:
        print(f"level {level} played through")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(int(sys.argv[1]), sys.argv[2]))
