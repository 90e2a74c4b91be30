#!/usr/bin/python3
"""Figures of keldora-basic, all in one run:
  - a compute-heavy BASIC program (bench/basic/sieve.bas) built by keldora-basic, against the
    same source run by PC-BASIC 2.0.5 (Debian's python3-pcbasic): the time of each and the ratio;
  - translation time per 1,000 BASIC lines (the corpus's largest program, repeated);
  - `keldora-basic run` of Super Star Trek to its first screen from an empty cache, then again.

    /usr/bin/python3 tools/basic_figures.py [KELDORA_BASIC]     (default build/release/keldora-basic)
"""
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TREK = os.path.join(ROOT, "tests", "basic-games", "84_Super_Star_Trek", "superstartrek.bas")
SIEVE = os.path.join(ROOT, "bench", "basic", "sieve.bas")


def timed(command, **kwargs):
    start = time.perf_counter()
    result = subprocess.run(command, capture_output=True, **kwargs)
    return time.perf_counter() - start, result


def seconds_until(command, text, env=None, limit=600):
    """Seconds until the program, in the plain front-end, has written the line holding `text`
    (bytes); NaN when it does not within the limit. Its input stays open."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, env=env)
    seen, elapsed = b"", float("nan")
    while time.perf_counter() - start < limit:
        ready, _, _ = select.select([process.stdout], [], [], 0.5)
        if not ready:
            continue
        chunk = os.read(process.stdout.fileno(), 65536)
        if not chunk:
            break
        seen += chunk
        if text in seen:
            elapsed = time.perf_counter() - start
            break
    process.kill()
    process.wait()
    return elapsed


def pcbasic_seconds_until(source, text, limit=900):
    """PC-BASIC's filter interface, its input held open (it ends when its input closes)."""
    start = time.perf_counter()
    process = subprocess.Popen(["pcbasic", source, "--interface=none", "--quit=True"],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, cwd=tempfile.gettempdir())
    seen, elapsed = b"", float("nan")
    while time.perf_counter() - start < limit:
        ready, _, _ = select.select([process.stdout], [], [], 0.5)
        if not ready:
            continue
        chunk = os.read(process.stdout.fileno(), 65536)
        if not chunk:
            break
        seen += chunk
        if text in seen:
            elapsed = time.perf_counter() - start
            break
    process.kill()
    process.wait()
    return elapsed


def main():
    translator = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release", "keldora-basic")
    scratch = tempfile.mkdtemp()
    try:
        program = os.path.join(scratch, "sieve")
        subprocess.run([translator, "build", SIEVE, "-o", program], check=True)
        # Both run to the last line the program prints.
        ours = seconds_until([program, "--plain"], b"C(30,30) =")
        theirs = pcbasic_seconds_until(SIEVE, b"C(30,30) =")
        print("sieve.bas built by keldora-basic: %.3f s; PC-BASIC 2.0.5: %.2f s; ratio %.0f x" %
              (ours, theirs, theirs / ours))

        source = open(TREK).read()
        lines = source.count("\n")
        copies = 10
        # Ten copies of the program with their line numbers shifted: 10 times the lines.
        big = []
        for c in range(copies):
            for line in source.splitlines():
                number, _, rest = line.partition(" ")
                big.append("%d %s" % (int(number) + c * 10000 if c < 6 else int(number), rest))
        big_path = os.path.join(scratch, "big.bas")
        open(big_path, "w").write("\n".join(big[: lines * 6]) + "\n")
        best = min(timed([translator, "translate", big_path, "-o", os.devnull])[0] for _ in range(5))
        print("translation: %.1f ms per 1,000 BASIC lines (%d lines in %.3f s)" %
              (best / (lines * 6) * 1000 * 1000, lines * 6, best))

        env = dict(os.environ, XDG_CACHE_HOME=os.path.join(scratch, "cache"))
        first_screen = b"------*------"  # the ship drawn on its first screen
        cold = seconds_until([translator, "run", TREK, "--", "--plain"], first_screen, env)
        warm = seconds_until([translator, "run", TREK, "--", "--plain"], first_screen, env)
        cached = [os.path.join(env["XDG_CACHE_HOME"], "keldora-basic", n)
                  for n in os.listdir(os.path.join(env["XDG_CACHE_HOME"], "keldora-basic"))][0]
        direct = seconds_until([cached, "--plain"], first_screen, env)
        print("keldora-basic run superstartrek.bas to its first screen: empty cache %.2f s, "
              "second run %.3f s; the cached program started directly %.3f s" % (cold, warm, direct))
    finally:
        shutil.rmtree(scratch)


if __name__ == "__main__":
    sys.stdout.reconfigure(line_buffering=True)
    main()
