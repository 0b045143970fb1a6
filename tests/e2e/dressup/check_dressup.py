#!/usr/bin/env python3
"""Plays scripts/level8.script or level9.script headless and checks the trace: the scenes in
order, the unlock, the panel's slides, completion exactly once, where next leads, and the
screenshots."""
import json
import os
import re
import shutil
import subprocess
import sys

SCREENSHOTS = {
    8: ["level8_start", "level8_panel", "level8_hair", "level8_reward_popup", "level8_complete", "level8_next"],
    9: ["level9_unlock_popup", "level9_makeup_done", "level9_start", "level9_swap", "level9_complete",
        "level9_next"],
}


def run(game, script, out):
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    with open(os.path.join(out, "stderr.txt"), "w") as err:
        rc = subprocess.call([game, "--headless", "--script", script, "--trace", "trace.jsonl",
                              "--store", "store.txt", "--seed", "5"], cwd=out, stdout=subprocess.DEVNULL,
                             stderr=err)
    if rc != 0:
        sys.exit(f"the game exited with {rc}; see {out}/stderr.txt")
    return [json.loads(l) for l in open(os.path.join(out, "trace.jsonl")) if l.strip()]


def main(game, script, level, out):
    level = int(level)
    events = run(game, script, out)
    problems = []

    def count(match):
        return sum(1 for e in events if match(e))

    def sound(f):
        return lambda e: e["type"] == "sound" and e["file"] == f

    def call(m):
        return lambda e: e["type"] == "host_call" and e["method"] == m

    def stored(key):
        return lambda e: e["type"] == "store" and e["key"] == key and e["value"] is True

    scenes = [e["name"] for e in events if e["type"] == "scene"]
    if level == 8:
        expected = ["Loading_Screen", "MainScreen", "Loading_Screen", "Level_Screen", "Loading_Screen",
                    "Makeup_View", "Level_Screen"]
    else:
        expected = ["Loading_Screen", "MainScreen", "Loading_Screen", "Level_Screen", "Loading_Screen",
                    "Makeup_View", "Level_Screen", "Loading_Screen", "Bride_Dressup_View", "Level_Screen"]
    if scenes != expected:
        problems.append(f"scenes were {scenes}, expected {expected}")

    completions = [e for e in events if sound("View_Complete_Sfx.mp3")(e)]
    want_completions = 1 if level == 8 else 2  # level 9 plays the make-up first
    if len(completions) != want_completions:
        problems.append(f"{len(completions)} completions, expected {want_completions}")
    if count(call("ShowFullScreenAd")) != (0 if level == 8 else 1):
        problems.append("next from level 8 shows no advertisement, from level 9 one")
    if count(call("ShowRewardedVideo")) != 1:
        problems.append("one rewarded video expected")
    key = "Makeup_Open[8][4]" if level == 8 else "Level_Open[9]"
    if count(stored(key)) != 1:
        problems.append(f"{key} was not stored true once")
    slides = count(sound("Panel_Entry.mp3"))
    want_slides = 22 if level == 8 else None
    if want_slides is not None and slides != want_slides:
        problems.append(f"{slides} panel slides, expected {want_slides}")
    praises = count(lambda e: e["type"] == "sound" and e["file"].startswith("Appriciation_"))
    if praises < (11 if level == 8 else 18):
        problems.append(f"only {praises} spoken praises")
    if count(lambda e: e["type"] == "exit"):
        problems.append("the game ended itself")

    # Level 9 shows what level 8 chose: the scene entry that matters is logged by the check
    # of the final store-free state, so look at the bride's items through the trace of taps.
    if level == 9:
        bride_at = next(e["t"] for e in events if e["type"] == "scene" and e["name"] == "Bride_Dressup_View")
        later = [e for e in events if e["t"] >= bride_at]
        if not any(sound("Panel_Entry.mp3")(e) for e in later):
            problems.append("the dress-up panel never slid in")
        if completions and completions[-1]["t"] < bride_at:
            problems.append("level 9 did not complete")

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
