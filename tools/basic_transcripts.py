#!/usr/bin/python3
"""Makes the reference transcripts of tests/basic-transcripts/: each NAME.in is the scripted
input of the corpus program NAME (folder_file of tests/basic-games/, or NAME.bas beside it), typed into PC-BASIC 2.0.5
(Debian's python3-pcbasic); what the program prints is written to NAME.pcbasic.txt.

    /usr/bin/python3 tools/basic_transcripts.py [NAME ...]

PC-BASIC ends when its input closes, even with keys still unread, so the input is written into
a pipe that stays open; the run ends when the program ends or prints nothing for a while."""
import os
import select
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAMES = os.path.join(ROOT, "tests", "basic-games")
TRANSCRIPTS = os.path.join(ROOT, "tests", "basic-transcripts")
QUIET_SECONDS = 3

# Keywords run into names, which GW-BASIC's reader (and so PC-BASIC's) takes for names: the
# reference is made from the source with a space put in, as the interpreters of 1978 read it.
SPACED = {
    "78_Sine_Wave_sinewave": [(b"REMARKABLE", b"REM ARKABLE")],
}


def source_of(name):
    own = os.path.join(TRANSCRIPTS, name + ".bas")
    if os.path.exists(own):
        return own  # a program of the tests' own, beside its keys
    for folder in os.listdir(GAMES):
        if name.startswith(folder + "_"):
            path = os.path.join(GAMES, folder, name[len(folder) + 1:] + ".bas")
            if os.path.exists(path):
                return path
    raise SystemExit("no program for " + name)


def reference(name):
    keys = open(os.path.join(TRANSCRIPTS, name + ".in"), "rb").read().replace(b"\n", b"\r")
    source = open(source_of(name), "rb").read()
    for old, new in SPACED.get(name, []):
        source = source.replace(old, new)
    program = "/tmp/basic_transcripts_%d.bas" % os.getpid()
    with open(program, "wb") as f:
        f.write(source)
    process = subprocess.Popen(["pcbasic", program, "--interface=none", "--quit=True"],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, cwd="/tmp")
    process.stdin.write(keys)
    process.stdin.flush()
    out, last = b"", time.time()
    while True:
        ready, _, _ = select.select([process.stdout], [], [], 0.2)
        if ready:
            chunk = os.read(process.stdout.fileno(), 65536)
            if not chunk:
                break
            out, last = out + chunk, time.time()
        elif time.time() - last > QUIET_SECONDS:
            break
    process.kill()
    process.wait()
    os.remove(program)
    return out.replace(b"\r\n", b"\n").replace(b"\r", b"\n")


def main():
    names = sys.argv[1:] or sorted(n[:-3] for n in os.listdir(TRANSCRIPTS) if n.endswith(".in"))
    for name in names:
        text = reference(name)
        with open(os.path.join(TRANSCRIPTS, name + ".pcbasic.txt"), "wb") as f:
            f.write(text)
        print(name, len(text.splitlines()), "lines")


if __name__ == "__main__":
    main()
