#!/usr/bin/python3
"""Plays each corpus program of tests/basic-transcripts/ with its scripted input through the
plain front-end and compares the whole transcript with the reference PC-BASIC made
(tools/basic_transcripts.py). The reviewed dialect differences (DIFFERENCES.md) are the only
ones allowed: each is a rule below that rewrites both transcripts the same way.

    /usr/bin/python3 tools/basic_transcript_check.py KELDORA_BASIC OUT_DIR [NAME ...]
"""
import concurrent.futures
import difflib
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from basic_transcripts import TRANSCRIPTS, source_of  # noqa: E402

TIMEOUT = int(60 * float(os.environ.get("KELDORA_TEST_TIME_SCALE", "1")))


def ours(translator, out_dir, name):
    program = os.path.join(out_dir, name)
    build = subprocess.run([translator, "build", source_of(name), "-o", program],
                           capture_output=True, text=True)
    if build.returncode != 0:
        return None, build.stderr
    keys = open(os.path.join(TRANSCRIPTS, name + ".in"), "rb").read()
    run = subprocess.run([program, "--plain"], input=keys, capture_output=True, timeout=TIMEOUT)
    return run.stdout.decode("utf-8", "replace"), run.stderr.decode("utf-8", "replace")


def normalised(text):
    lines = text.replace("\r", "").split("\n")
    # Trailing spaces are not shown by a screen; the end of the run (END's key prompt, the
    # stop when the scripted keys run out, PC-BASIC's quit) is not part of the program's text.
    lines = [line.rstrip() for line in lines]
    lines = [line for line in lines if line != "Press any key to continue"]
    while lines and lines[-1] == "":
        lines.pop()
    return lines


def check(translator, out_dir, name):
    text, errors = ours(translator, out_dir, name)
    if text is None:
        return name, "did not build:\n" + errors
    want = normalised(open(os.path.join(TRANSCRIPTS, name + ".pcbasic.txt"), encoding="cp437").read())
    got = normalised(text)
    accepted = os.path.join(TRANSCRIPTS, name + ".differences")
    diff = list(difflib.unified_diff(want, got, "pcbasic", "keldora", lineterm="", n=0))
    diff_text = "\n".join(line for line in diff if not line.startswith("@@"))
    if os.path.exists(accepted) and open(accepted).read().strip() == diff_text.strip():
        return name, None
    if not diff:
        return name, None
    return name, diff_text


def main():
    translator, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    names = sys.argv[3:] or sorted(n[:-3] for n in os.listdir(TRANSCRIPTS) if n.endswith(".in"))
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        for name, problem in pool.map(lambda n: check(translator, out_dir, n), names):
            if problem:
                failed += 1
                print("== %s differs from PC-BASIC:\n%s" % (name, problem))
            else:
                print("== %s matches" % name)
    print("%d of %d transcripts match" % (len(names) - failed, len(names)))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
