#!/usr/bin/env python3
"""Checks the trace and screenshots of scripts/level13.script or scripts/level15.script."""
import json
import os
import re
import sys


def sounds(events, name):
    return [e for e in events if e["type"] == "sound" and e["file"] == name]


def calls(events, method):
    return [e for e in events if e["type"] == "host_call" and e["method"] == method]


def scene_road(events, expected, problems):
    scenes = [e["name"] for e in events if e["type"] == "scene"]
    if len(scenes) != len(expected) or not all(re.fullmatch(p, s) for p, s in zip(expected, scenes)):
        problems.append(f"scenes were {scenes}")


def check_13(events, problems):
    scene_road(events, [r"Loading_Screen", r"MainScreen", r"Loading_Screen", r"Level_Screen", r"Loading_Screen",
                        r"Stage_Decoration", r"Loading_Screen", r"Mandap_Decoration"], problems)
    entered = next((e["t"] for e in events if e["type"] == "scene" and e["name"] == "Stage_Decoration"), None)
    if entered is None:
        return
    # The stage's own events: from its entry to the next scene (level 14 plays sounds of its own).
    left = next((e["t"] for e in events if e["type"] == "scene" and e["t"] > entered), None)
    inside = [e for e in events if e["t"] >= entered and (left is None or e["t"] < left)]
    pops = sounds(inside, "Button_Scale.mp3")
    # Three styling tools in, three out, two figures in, two out, the garland in.
    if len(pops) != 11:
        problems.append(f"{len(pops)} tool pops in the stage, expected 11")
    hangs = sounds(inside, "Tool_Exit.mp3")
    if len(hangs) != 2:
        problems.append(f"{len(hangs)} garland sounds, expected 2")
    fanfare = sounds(events, "View_Complete_Sfx.mp3")
    if len(fanfare) != 1:
        problems.append(f"the level completed {len(fanfare)} times")
    elif hangs and abs(fanfare[0]["t"] - hangs[-1]["t"] - 1.0) > 0.05:
        problems.append("the completion burst is not 1 s after the second garland")
    if len(calls(events, "ShowFullScreenAd")) != 1:
        problems.append("next from level 13 shows one full-screen advertisement")
    lines = [e["text"] for e in inside if e["type"] == "log" and e["text"].startswith("Mala[")]
    if not lines or not lines[0].startswith("Mala[1]->setPosition("):
        problems.append(f"the touch-end log lines were {lines[:3]}")
    return ["level13_start", "level13_styled", "level13_carrying_bride", "level13_carrying_garland",
            "level13_complete", "level13_level14"]


def check_15(events, problems):
    scene_road(events, [r"Loading_Screen", r"MainScreen", r"Loading_Screen", r"Level_Screen", r"Loading_Screen",
                        r"Photoshoot", r"Level_Screen"], problems)
    if not calls(events, "ShowRewardedVideo"):
        problems.append("no rewarded video was shown")
    if not any(e["type"] == "store" and e["key"] == "Level_Open[15]" and e["value"] is True for e in events):
        problems.append("level 15 was never unlocked")
    clicks = sounds(events, "camera_click.mp3")
    if len(clicks) != 1:
        problems.append(f"{len(clicks)} camera clicks, expected 1")
    fanfare = sounds(events, "View_Complete_Sfx.mp3")
    if len(fanfare) != 1:
        problems.append(f"the level completed {len(fanfare)} times")
    elif clicks and abs(fanfare[0]["t"] - clicks[0]["t"] - 1.0) > 0.05:
        problems.append("the completion burst is not 1 s after the click")
    if clicks:
        taps_after = [e for e in sounds(events, "Tap_Sound.mp3") if e["t"] > clicks[0]["t"]]
        if taps_after:
            problems.append("a tool took a tap after the photo")
    back = [e for e in events if e["type"] == "scene" and e["name"] == "Level_Screen"]
    if back and back[-1]["transition"] != "fade":
        problems.append("the back key did not fade to the level selection")
    if calls(events, "ShowFullScreenAd"):
        problems.append("the photo shoot led on with an advertisement")
    return ["level15_locked", "level15_start", "level15_backdrop", "level15_photo", "level15_complete"]


def main(level, out):
    events = [json.loads(line) for line in open(os.path.join(out, "trace.jsonl")) if line.strip()]
    problems = []
    shots = {"13": check_13, "15": check_15}[level](events, problems) or []
    if any(e["type"] == "exit" for e in events):
        problems.append("the game ended itself")
    for shot in shots:
        if not os.path.exists(os.path.join(out, shot + ".png")):
            problems.append(f"missing screenshot {shot}.png")
    if problems:
        print(f"level {level}:\n  " + "\n  ".join(problems))
        return 1
    print(f"level {level} played through; screenshots in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
