#!/usr/bin/python3
"""Key-to-echo latency of the terminal front-end: types at the game's first guess prompt
through a pty of its own and times each key until its echo reaches the terminal; then the
CPU the game uses while it waits at the prompt.
Usage: /usr/bin/python3 tools/terminal_latency.py [build/default/keldora] [keys]"""
import os, re, select, sys, time

program = sys.argv[1] if len(sys.argv) > 1 else "build/default/keldora"
count = int(sys.argv[2]) if len(sys.argv) > 2 else 200
escape = re.compile(rb"\x1b\[[0-9;?]*[ -/]*[@-~]")

pid, fd = os.forkpty()
if pid == 0:
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    env["TERM"] = "xterm-256color"
    os.execve(program, [program, "--terminal"], env)

def read_until(test, timeout=10.0):
    seen = b""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        ready, _, _ = select.select([fd], [], [], 0.05)
        if ready:
            seen += os.read(fd, 65536)
            if test(escape.sub(b"", seen)):
                return seen
    raise SystemExit("timed out; last output: %r" % seen[-200:])

read_until(lambda text: b"Rules (Y/N)?" in text)
os.write(fd, b"n\r")
read_until(lambda text: b"Guess #1?" in text)
time.sleep(0.3)
samples = []
for i in range(count):
    key, echo = (b"1", b"1") if i % 2 == 0 else (b"\x7f", b" ")
    start = time.monotonic()
    os.write(fd, key)
    read_until(lambda text: echo in text)
    samples.append((time.monotonic() - start) * 1000)
    time.sleep(0.005 + (i % 7) * 0.003)  # keys land at different points of the refresh cycle

# Idle cost: CPU time used over 10 seconds at the prompt, the echo left in the line.
def cpu_seconds():
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

before, started = cpu_seconds(), time.monotonic()
end = started + 10
while time.monotonic() < end:
    if select.select([fd], [], [], 0.1)[0]:
        os.read(fd, 65536)
idle = (cpu_seconds() - before) / (time.monotonic() - started) * 100

os.write(fd, b"\x03")
os.waitpid(pid, 0)
samples.sort()
p = lambda q: samples[min(len(samples) - 1, int(q * len(samples)))]
print("keys %d  p50 %.1f ms  p99 %.1f ms  max %.1f ms  idle CPU %.2f%% of a core"
      % (len(samples), p(0.5), p(0.99), samples[-1], idle))
