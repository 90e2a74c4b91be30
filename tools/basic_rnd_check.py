#!/usr/bin/python3
"""Plays every corpus program that draws random numbers with a simple cycle of replies (numbers,
YES and NO) through the plain front-end, and checks that none shows a runtime error dialog or
crashes. Prints for each program whether it reached END before the replies ran out.

    /usr/bin/python3 tools/basic_rnd_check.py KELDORA_BASIC OUT_DIR [REPLIES]
"""
import concurrent.futures
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAMES = os.path.join(ROOT, "tests", "basic-games")
TIMEOUT = int(60 * float(os.environ.get("KELDORA_TEST_TIME_SCALE", "1")))
CYCLE = ["1", "YES", "3", "2", "NO", "5", "4", "10"]
# Programs the cycle would drive into their own faults (bounds the program never meant to reach):
# replies that play them as intended, then the cycle.
REPLIES = {
    # outposts 1-4, then a shot at every other square: the game ends within 21 shots a side
    "11_Bombardment_bombardment": ["1,2,3,4"] + [str(i) for i in range(5, 26)] + ["NO"],
    # two colours, one position, one round
    "60_Mastermind_mastermind": ["2", "1", "1", "B", "W", "", "1,0", "0,1", "1,0", "NO"],
}
# Programs that never ask and never end (Poetry writes verse forever): played for a while.
ENDLESS = {"70_Poetry_poetry"}


def programs():
    for folder in sorted(os.listdir(GAMES)):
        path = os.path.join(GAMES, folder)
        if not os.path.isdir(path):
            continue
        for name in sorted(os.listdir(path)):
            if name.endswith(".bas") and b"RND" in open(os.path.join(path, name), "rb").read():
                yield os.path.join(path, name)


def play(translator, out_dir, source, replies):
    name = os.path.basename(os.path.dirname(source)) + "_" + os.path.basename(source)[:-4]
    program = os.path.join(out_dir, name)
    build = subprocess.run([translator, "build", source, "-o", program], capture_output=True, text=True)
    if build.returncode != 0:
        return name, "did not build: " + build.stderr[-300:], False
    lines = REPLIES.get(name, []) + [CYCLE[i % len(CYCLE)] for i in range(replies)]
    keys = "".join(line + "\n" for line in lines).encode()
    timeout = 5 if name in ENDLESS else TIMEOUT
    try:
        run = subprocess.run([program, "--plain"], input=keys, capture_output=True, timeout=timeout)
        text, status = run.stdout.decode("utf-8", "replace"), run.returncode
    except subprocess.TimeoutExpired as stopped:
        if name not in ENDLESS:
            return name, "still running after %d s" % timeout, False
        text, status = (stopped.stdout or b"").decode("utf-8", "replace"), 0
    run = subprocess.CompletedProcess([], status)
    dialog = re.search(r"^.*Error \d+ in line \d+.*$", text, re.M)
    if dialog or run.returncode < 0:
        return name, (dialog.group(0) if dialog else "ended by signal %d" % -run.returncode), False
    if name in ENDLESS:
        return name, None, False
    return name, None, "Press any key to continue" in text


def main():
    translator, out_dir = sys.argv[1], sys.argv[2]
    replies = int(sys.argv[3]) if len(sys.argv) > 3 else 200
    os.makedirs(out_dir, exist_ok=True)
    failed = ended = 0
    sources = list(programs())
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        for name, problem, reached_end in pool.map(lambda s: play(translator, out_dir, s, replies), sources):
            ended += reached_end
            if problem:
                failed += 1
            quiet = "played for a while (it never ends)" if name in ENDLESS else "played until the replies ran out"
            print("%-40s %s" % (name, problem or ("reached END" if reached_end else quiet)))
    print("%d programs with RND: %d without an error dialog, %d reached END" % (len(sources), len(sources) - failed, ended))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
