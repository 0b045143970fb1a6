"""What the python trace checks share: the game run headless on a script, its trace read
back, and matchers for trace events."""
import json
import os
import shutil
import subprocess
import sys


def run(game, script, out, seed=5):
    """Plays `script` headless in a fresh `out`; returns the trace's events (exits on failure)."""
    game, script = os.path.abspath(game), os.path.abspath(script)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    with open(os.path.join(out, "stderr.txt"), "w") as err:
        rc = subprocess.call([game, "--headless", "--script", script, "--trace", "trace.jsonl",
                              "--store", "store.txt", "--seed", str(seed)], cwd=out, stdout=subprocess.DEVNULL,
                             stderr=err)
    if rc != 0:
        sys.exit(f"the game exited with {rc}; see {out}/stderr.txt")
    return [json.loads(l) for l in open(os.path.join(out, "trace.jsonl")) if l.strip()]


def sound(f):
    return lambda e: e["type"] == "sound" and e["file"] == f


def call(m):
    return lambda e: e["type"] == "host_call" and e["method"] == m
