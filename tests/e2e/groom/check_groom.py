#!/usr/bin/env python3
"""Plays scripts/level10.script or level11.script headless and checks the trace: the scenes in
order, the sounds that matter (slides, praises, the taking off), the rewarded unlock of dress 1
before it is worn, completion exactly once and after the last choice, the host calls of the
next button, and the screenshots."""
import os
import sys

sys.dont_write_bytecode = True  # keeps the source tree clean
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from headless_trace import call, run, sound  # noqa: E402

SCREENSHOTS = {
    10: ["level10_start", "level10_panel", "level10_reward_popup", "level10_unlocked", "level10_dress",
         "level10_safa_panel", "level10_complete", "level10_next"],
    11: ["level11_start", "level11_panel", "level11_bun", "level11_complete", "level11_next"],
}
SCENE = {10: "Dressup", 11: "Gajra_View"}


def main(game, script, level, out):
    level = int(level)
    events = run(game, script, out)
    problems = []

    def count(match, since=0.0):
        return sum(1 for e in events if e["t"] >= since and match(e))

    def first(match):
        return next((e["t"] for e in events if match(e)), None)

    scenes = [e["name"] for e in events if e["type"] == "scene"]
    lead = ["Loading_Screen", "MainScreen", "Loading_Screen", "Level_Screen", "Loading_Screen", SCENE[level]]
    # Next from 10 opens the open level 11 through the loading screen; from 11 the level
    # selection on the locked level 12.
    tail = ["Loading_Screen", "Gajra_View"] if level == 10 else ["Level_Screen"]
    if scenes != lead + tail:
        problems.append(f"scenes were {scenes}, expected {lead + tail}")

    entered = first(lambda e: e["type"] == "scene" and e["name"] == SCENE[level]) or 0.0
    completions = [e["t"] for e in events if sound("View_Complete_Sfx.mp3")(e)]
    if len(completions) != 1:
        problems.append(f"{len(completions)} completions, expected one")
    praises = [e["t"] for e in events if e["type"] == "sound" and e["file"].startswith("Appriciation_")]
    if len(praises) != 3:
        problems.append(f"{len(praises)} spoken praises, expected one a category")
    if completions and praises and completions[0] - praises[-1] < 1.0:
        problems.append("the completion came less than 1 s after the last choice")

    ads = count(call("ShowFullScreenAd"))
    if ads != (1 if level == 10 else 0):
        problems.append(f"{ads} full-screen advertisements; leaving 10 shows one, leaving 11 none")
    slides = count(sound("Panel_Entry.mp3"), entered)
    # 10: in once, then out and in for the safas and the carpets. 11: in and out per category.
    want = 5 if level == 10 else 6
    if slides != want:
        problems.append(f"{slides} panel slides, expected {want}")

    if level == 10:
        key = "Dressup_Open[1][1]"
        if count(call("ShowRewardedVideo")) != 1:
            problems.append("one rewarded video expected")
        unlocked = first(lambda e: e["type"] == "store" and e["key"] == key and e["value"] is True)
        if unlocked is None or unlocked < entered:
            problems.append(f"{key} was not stored true in the level")
        elif not praises or praises[0] < unlocked:
            problems.append("dress 1 was worn before it was unlocked")
        if count(sound("popup_on.mp3"), entered) != 1 or count(sound("Popup_close.mp3"), entered) != 1:
            problems.append("the reward popup did not open and close once")
    else:
        if count(call("ShowRewardedVideo")):
            problems.append("nothing is locked in the gajra")
        # Three thumbnails, three closes, the worn gajra taken off again, the next button.
        taps = count(sound("Tap_Sound.mp3"), entered)
        if taps != 8:
            problems.append(f"{taps} tap sounds in the level, expected 8")
    if count(lambda e: e["type"] == "exit"):
        problems.append("the game ended itself")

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
