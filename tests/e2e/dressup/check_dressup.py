#!/usr/bin/env python3
"""Plays scripts/level8.script or level9.script headless and checks the trace: the scenes in
order, the unlock, the panel's slides, completion exactly once, where next leads, and the
screenshots."""
import os
import re
import sys

sys.dont_write_bytecode = True  # keeps the source tree clean
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from headless_trace import call, run, sound  # noqa: E402

SCREENSHOTS = {
    8: ["level8_start", "level8_panel", "level8_hair", "level8_reward_popup", "level8_complete", "level8_next"],
    9: ["level9_unlock_popup", "level9_makeup_done", "level9_start", "level9_swap", "level9_complete",
        "level9_next"],
}


def main(game, script, level, out):
    level = int(level)
    events = run(game, script, out)
    problems = []

    def count(match):
        return sum(1 for e in events if match(e))

    def stored(key):
        return lambda e: e["type"] == "store" and e["key"] == key and e["value"] is True

    scenes = [e["name"] for e in events if e["type"] == "scene"]
    if level == 8:
        expected = ["Loading_Screen", "MainScreen", "Loading_Screen", "Level_Screen", "Loading_Screen",
                    "Makeup_View", "Level_Screen"]
    else:
        # A few make-up choices, back, the unlock, the dress-up, next on to level 10.
        expected = ["Loading_Screen", "MainScreen", "Loading_Screen", "Level_Screen", "Loading_Screen",
                    "Makeup_View", "Level_Screen", "Loading_Screen", "Bride_Dressup_View", "Loading_Screen",
                    "Dressup"]
    if len(scenes) != len(expected) or not all(re.fullmatch(p, s) for p, s in zip(expected, scenes)):
        problems.append(f"scenes were {scenes}, expected {expected}")

    completions = [e for e in events if sound("View_Complete_Sfx.mp3")(e)]
    if len(completions) != 1:
        problems.append(f"{len(completions)} completions, expected one")
    if count(call("ShowFullScreenAd")) != (0 if level == 8 else 1):
        problems.append("next from level 8 shows no advertisement, from level 9 one")
    if count(call("ShowRewardedVideo")) != 1:
        problems.append("one rewarded video expected")
    key = "Makeup_Open[8][4]" if level == 8 else "Level_Open[9]"
    if count(stored(key)) != 1:
        problems.append(f"{key} was not stored true once")
    slides = count(sound("Panel_Entry.mp3"))
    # Level 8: in and out for each of eleven categories. Level 9: four make-up categories in
    # and out, then the dress-up panel in once and out and in for each of six more.
    want_slides = 22 if level == 8 else 8 + 1 + 2 * 6
    if slides != want_slides:
        problems.append(f"{slides} panel slides, expected {want_slides}")
    praises = count(lambda e: e["type"] == "sound" and e["file"].startswith("Appriciation_"))
    if praises < (11 if level == 8 else 4 + 6):
        problems.append(f"only {praises} spoken praises")
    if count(lambda e: e["type"] == "exit"):
        problems.append("the game ended itself")

    if level == 9:
        bride_at = next((e["t"] for e in events if e["type"] == "scene" and e["name"] == "Bride_Dressup_View"), None)
        if bride_at is None or (completions and completions[0]["t"] < bride_at):
            problems.append("the completion was not the dress-up's")
        unlock_at = next((e["t"] for e in events if stored("Level_Open[9]")(e)), None)
        if bride_at is not None and (unlock_at is None or unlock_at > bride_at):
            problems.append("level 9 was entered before it was unlocked")

    for shot in SCREENSHOTS[level]:
        if not os.path.exists(os.path.join(out, shot + ".png")):
            problems.append(f"missing screenshot {shot}.png")

    for p in problems:
        print(f"level {level}:", p)
    if not problems:
        print(f"level {level} played through; screenshots in {out}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:5]))
