#!/usr/bin/python3
"""Idle cost of a runtime program under a private Xvfb: CPU of the whole process (all threads,
from /proc/PID/task/*/schedstat) over a span, and each thread's wake-ups per second (voluntary context switches).
Usage: /usr/bin/python3 tools/idle_figures.py PROGRAM [ARG...] [--seconds N] [--settle N]
  build/release/keldora                      waits at "Rules (Y/N)?" with the blinking cursor
  build/release/tests/busy_demo delay        cursor hidden, in a timed delay"""
import os, signal, subprocess, sys, time

from private_xvfb import start_xvfb

args = sys.argv[1:]
def option(name, default):
    if name in args:
        i = args.index(name)
        value = float(args[i + 1])
        del args[i:i + 2]
        return value
    return default
seconds = option("--seconds", 30.0)
settle = option("--settle", 3.0)
if not args:
    raise SystemExit(__doc__)

xvfb, display = start_xvfb()
program = subprocess.Popen(args, env=dict(os.environ, DISPLAY=display),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    time.sleep(settle)
    pid = program.pid

    # The scheduler's nanoseconds on a CPU: /proc/PID/stat's 10 ms ticks are too coarse for
    # figures below a tenth of a percent.
    def cpu_seconds(path):
        return int(open(path + "/schedstat").read().split()[0]) / 1e9

    def process_cpu_seconds():
        total = 0.0
        for tid in os.listdir("/proc/%d/task" % pid):
            try:
                total += cpu_seconds("/proc/%d/task/%s" % (pid, tid))
            except OSError:
                pass
        return total

    def threads():
        seen = {}
        for tid in os.listdir("/proc/%d/task" % pid):
            path = "/proc/%d/task/%s" % (pid, tid)
            try:
                name = open(path + "/comm").read().strip()
                switches = [int(line.split()[1]) for line in open(path + "/status")
                            if line.startswith("voluntary_ctxt_switches")][0]
                seen[int(tid)] = (name, switches, cpu_seconds(path))
            except OSError:
                pass
        return seen

    before, cpu_before, start = threads(), process_cpu_seconds(), time.monotonic()
    time.sleep(seconds)
    after, cpu_after, span = threads(), process_cpu_seconds(), time.monotonic() - start
    if program.poll() is not None:
        raise SystemExit("the program ended with %d before the measurement" % program.returncode)
    print("%s: idle CPU %.3f%% of a core over %.0f s" %
          (" ".join(os.path.basename(a) for a in args), 100 * (cpu_after - cpu_before) / span, span))
    for tid in sorted(after):
        if tid not in before:
            continue
        name, switches, cpu = after[tid]
        print("  thread %-7d %-16s %7.1f wake-ups/s  %6.3f%% CPU" %
              (tid, name, (switches - before[tid][1]) / span, 100 * (cpu - before[tid][2]) / span))
finally:
    program.send_signal(signal.SIGTERM)
    try:
        program.wait(timeout=3)
    except subprocess.TimeoutExpired:
        program.kill()
    xvfb.terminate()
    xvfb.wait()
