#!/usr/bin/env python3
"""Checks the trace of scripts/play_unlock.script: the screens in order, the sounds and host
calls of the unlock, and the unlocked level in the store file."""
import json
import re
import sys


def main(trace_path, store_path):
    events = [json.loads(line) for line in open(trace_path) if line.strip()]
    problems = []

    scenes = [e["name"] for e in events if e["type"] == "scene"]
    expected_scenes = [
        r"Loading_Screen", r"MainScreen", r"Loading_Screen", r"Level_Screen", r"Loading_Screen",
        r"Dating_View", r"Level_Screen", r"Loading_Screen", r"Haldi_Making_View",
    ]
    if len(scenes) != len(expected_scenes) or not all(
            re.fullmatch(p, s) for p, s in zip(expected_scenes, scenes)):
        problems.append(f"scenes were {scenes}")
    back = [e for e in events if e["type"] == "scene" and e["name"] == "Level_Screen"]
    if len(back) == 2 and back[1]["transition"] != "fade":
        problems.append("the back key did not fade to the level selection")

    # The unlock, in order: popup, yes, the video, the key, the popup closing.
    def is_sound(f):
        return lambda e: e["type"] == "sound" and e["file"] == f

    def is_call(m):
        return lambda e: e["type"] == "host_call" and e["method"] == m

    steps = [
        ("popup opens", is_sound("popup_on.mp3")),
        ("yes shows the video", is_call("ShowRewardedVideo")),
        ("and asks for the next one", is_call("requestNewRewardedVideo")),
        ("the video completes", lambda e: e["type"] == "host_callback"
         and e["name"] == "callSetRewardedVideoCompleted" and e["value"] == "true"),
        ("the level is unlocked", lambda e: e["type"] == "store"
         and e["key"] == "Level_Open[3]" and e["value"] is True),
        ("the popup closes", is_sound("Popup_close.mp3")),
        ("the card starts the level", is_sound("Sparkle_SFx.mp3")),
    ]
    # The callback's trace line is posted to the next frame, so the store write may come
    # first: match the first three in order, then the rest after them in any order.
    at = 0
    for i, (what, match) in enumerate(steps[:3]):
        while at < len(events) and not match(events[at]):
            at += 1
        if at == len(events):
            problems.append(f"missing, in order: {what}")
            break
        at += 1
    rest = events[at:]
    for what, match in steps[3:]:
        if not any(match(e) for e in rest):
            problems.append(f"missing after the video was asked for: {what}")

    taps = sum(1 for e in events if e["type"] == "sound" and e["file"] == "Tap_Sound.mp3")
    if taps < 6:
        problems.append(f"only {taps} tap sounds")
    if not re.search(r"^b Level_Open\[3\]=true$", open(store_path).read(), re.M):
        problems.append("the store file does not hold Level_Open[3]=true")

    for p in problems:
        print("play_unlock:", p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
