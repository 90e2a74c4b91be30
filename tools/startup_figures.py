#!/usr/bin/python3
"""Launch to the settled first screen, side by side: each run starts one program on a fresh
private Xvfb, reads the screen back every few milliseconds and notes when it reached the picture
it keeps (the last second's pictures: a blinking cursor gives two), with the program's CPU time
(all threads, scheduler nanoseconds) at that moment. Programs take turns, run after run.
Usage: /usr/bin/python3 tools/startup_figures.py [--runs N] [--verbose] [PROGRAM ...]
  PROGRAM is a path to a KELDORA build (its first screen waits at "Rules (Y/N)?"), or "pcbasic"
  (PC-BASIC 2.0.5 running tests/basic-games/05_Bagels/bagels.bas to its first INPUT) or
  "dosbox" (DOSBox 0.74 to its Z:\\> prompt). Default: build/release/keldora pcbasic dosbox.
Prints every run, then per program the median and slowest launch-to-settled time and the
median CPU time to the settled screen; --verbose adds when each run's picture changed (a star
marks the pictures the screen keeps).
Needs Debian's xvfb, python3-xlib, python3-pcbasic and dosbox. An idle machine gives the
figures a player sees: the wall times grow with the machine's load, the CPU times do not."""
import hashlib, os, signal, statistics, subprocess, sys, time

from Xlib import X, display as xdisplay

from private_xvfb import start_xvfb

BAGELS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "basic-games", "05_Bagels", "bagels.bas")
WATCH_SECONDS = 2.5   # long enough for DOSBox's slowest start
KEPT_SECONDS = 0.8    # a few cursor blinks: the pictures the screen keeps

args = sys.argv[1:]
runs = 5
if "--runs" in args:
    i = args.index("--runs")
    runs = int(args[i + 1])
    del args[i:i + 2]
verbose = "--verbose" in args
if verbose:
    args.remove("--verbose")
programs = args or ["build/release/keldora", "pcbasic", "dosbox"]


def command_of(program):
    if program == "pcbasic":
        return ["pcbasic", BAGELS, "--interface=sdl2"]
    if program == "dosbox":
        return ["dosbox"]
    return [os.path.abspath(program)]


def cpu_seconds(pid):
    total = 0
    try:
        for tid in os.listdir("/proc/%d/task" % pid):
            try:
                total += int(open("/proc/%d/task/%s/schedstat" % (pid, tid)).read().split()[0])
            except OSError:
                pass
    except OSError:
        pass
    return total / 1e9


def one_run(program):
    """(ms from launch to the settled screen, CPU seconds until then)."""
    xvfb, name = start_xvfb()
    watcher = xdisplay.Display(name)
    root = watcher.screen().root
    width, height = watcher.screen().width_in_pixels, watcher.screen().height_in_pixels
    env = dict(os.environ, DISPLAY=name)
    samples = []  # (seconds since launch, picture hash, CPU seconds)
    launched = time.monotonic()
    child = subprocess.Popen(command_of(program), env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while time.monotonic() - launched < WATCH_SECONDS:
            picture = root.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF).data
            now = time.monotonic() - launched
            samples.append((now, hashlib.blake2b(picture, digest_size=16).digest(),
                            cpu_seconds(child.pid)))
    finally:
        child.send_signal(signal.SIGKILL)
        child.wait()
        watcher.close()
        xvfb.terminate()
        xvfb.wait()
    end = samples[-1][0]
    kept = {h for t, h, _ in samples if t >= end - KEPT_SECONDS}
    first_black = samples[0][1]
    if kept == {first_black}:
        raise SystemExit("%s: the screen stayed as it started" % program)
    settled = len(samples) - 1
    while settled > 0 and samples[settled - 1][1] in kept:
        settled -= 1
    if verbose:
        changes = [(t, h) for i, (t, h, _) in enumerate(samples) if i and h != samples[i - 1][1]]
        print("  %s: %d samples, pictures changed at %s ms" % (
            os.path.basename(program), len(samples),
            ", ".join("%.0f%s" % (t * 1000, "*" if h in kept else "") for t, h in changes[:12])))
    return samples[settled][0] * 1000, samples[settled][2]


# One run of each first, not counted: first-run set-up (configuration files, caches).
for program in programs:
    one_run(program)

print("load average at the start: %s" % open("/proc/loadavg").read().split()[0])
results = {program: [] for program in programs}
for run in range(1, runs + 1):
    line = []
    for program in programs:
        ms, cpu = one_run(program)
        results[program].append((ms, cpu))
        line.append("%s %.0f ms (CPU %.0f ms)" % (program, ms, cpu * 1000))
    print("run %d: %s" % (run, "; ".join(line)), flush=True)
print()
for program in programs:
    times = sorted(ms for ms, _ in results[program])
    cpus = sorted(cpu * 1000 for _, cpu in results[program])
    print("%-28s median %6.0f ms  slowest %6.0f ms  CPU to settled median %5.0f ms" %
          (program, statistics.median(times), times[-1], statistics.median(cpus)))
