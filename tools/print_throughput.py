#!/usr/bin/python3
"""Printing throughput: runs print_lines executables (100,000 short lines as fast as they can)
in turn under one private Xvfb, a few rounds, and prints each one's median time and the ratio
of each to the first.
Usage: /usr/bin/python3 tools/print_throughput.py BASELINE_PRINT_LINES OTHER_PRINT_LINES [--rounds N]"""
import os, statistics, subprocess, sys

from private_xvfb import start_xvfb

args = sys.argv[1:]
rounds = 3
if "--rounds" in args:
    i = args.index("--rounds")
    rounds = int(args[i + 1])
    del args[i:i + 2]
if not args:
    raise SystemExit(__doc__)

xvfb, display = start_xvfb()
times = {program: [] for program in args}
try:
    for _ in range(rounds):
        for program in args:
            run = subprocess.run([program], env=dict(os.environ, DISPLAY=display),
                                 capture_output=True, text=True, timeout=600)
            if " in " not in run.stdout:
                print("%s: no figure (exit %d) %s" % (program, run.returncode, run.stderr[:200]))
                continue
            times[program].append(int(run.stdout.split(" in ")[1].split()[0]))
finally:
    xvfb.terminate()
    xvfb.wait()
base = statistics.median(times[args[0]])
for program in args:
    median = statistics.median(times[program])
    print("%-60s median %6d ms  (runs %s)  ratio to the first %.2f" %
          (program, median, times[program], median / base))
