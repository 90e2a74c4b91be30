#!/usr/bin/python3
"""Figures of the plain front-end, with a build's executables (default build/release):
  - 100,000 keys into a program that INPUTs a text and a number in turn (tests/input_demo):
    through a pipe with --plain, and as one bracketed paste into the terminal front-end on a
    pty; every key arrives (the transcript holds every line), the peak memory of each, the time
    per key and its ratio to the terminal's;
  - a 10 MB line (at a text prompt and at a number prompt) and 10 MB of random bytes piped into
    the game: the time it takes and the exit code.
Usage: /usr/bin/python3 tools/plain_figures.py [BUILD_DIR] [--keys N]"""
import os, pty, random, re, select, signal, subprocess, sys, tempfile, threading, time

args = sys.argv[1:]
keys = 100000
if "--keys" in args:
    i = args.index("--keys")
    keys = int(args[i + 1])
    del args[i:i + 2]
build = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "build", "release")
input_demo = os.path.join(build, "tests", "input_demo")
keldora = os.path.join(build, "keldora")
env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}

pair = "abcdefgh\n1234567\n"
pairs = (keys + len(pair) - 1) // len(pair)
script = pair * pairs


def peak_kb(pid):
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def arrived(text):
    return text.count("[abcdefgh]") == pairs and len(re.findall(r"= 1234567\b", text)) == pairs


def plain_run():
    child = subprocess.Popen([input_demo, "--plain"], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, env=env)
    out, peak = b"", 0
    while b"Text?" not in out:  # ready: start-up waits for a new second of the clock
        out += os.read(child.stdout.fileno(), 65536)
    start = time.monotonic()
    writer = threading.Thread(target=lambda: (child.stdin.write(script.encode()), child.stdin.close()))
    writer.start()
    while True:
        ready, _, _ = select.select([child.stdout], [], [], 0.05)
        peak = max(peak, peak_kb(child.pid))
        if ready:
            chunk = os.read(child.stdout.fileno(), 65536)
            if not chunk:
                break
            out += chunk
    child.wait()
    writer.join()
    took = time.monotonic() - start
    return took, peak, arrived(out.decode("utf-8", "replace")), child.returncode


def terminal_run():
    transcript = tempfile.mktemp(prefix="keldora-terminal-", suffix=".txt")
    pid, master = pty.fork()
    if pid == 0:
        os.execve(input_demo, [input_demo, "--transcript", transcript],
                  dict(env, TERM="xterm-256color"))
    seen = b""
    while b"\x1b[?2004h" not in seen:  # ready, and bracketed paste asked for
        seen += os.read(master, 65536)
    start = time.monotonic()
    data = ("\x1b[200~" + script + "\x1b[201~").encode()
    peak, done = 0, False
    while not done:
        _, writable, _ = select.select([master], [master] if data else [], [], 0.05)
        if select.select([master], [], [], 0)[0]:
            os.read(master, 65536)
        if data and writable:
            n = os.write(master, data[:4096])
            data = data[n:]
        peak = max(peak, peak_kb(pid))
        if not data:
            with open(transcript) as f:
                done = arrived(f.read())
        if time.monotonic() - start > 600:
            break
    took = time.monotonic() - start
    os.write(master, b"\x03")
    _, status = os.waitpid(pid, 0)
    os.unlink(transcript)
    return took, peak, done, os.waitstatus_to_exitcode(status)


def piped_game(data, label):
    start = time.monotonic()
    run = subprocess.run([keldora, "--plain"], input=data, capture_output=True, env=env,
                         timeout=3600)
    print("  %-42s %7.1f s  exit %d  %d bytes out" %
          (label, time.monotonic() - start, run.returncode, len(run.stdout)))


plain = plain_run()
terminal = terminal_run()
print("%d keys (%d lines) into INPUT:" % (len(script), 2 * pairs))
for name, (took, peak, whole, code) in (("plain, through a pipe", plain),
                                        ("terminal, one bracketed paste", terminal)):
    print("  %-30s %6.3f s  %5.2f us a key  peak %6d kB  every key arrived: %s  exit %d" %
          (name, took, took * 1e6 / len(script), peak, whole, code))
print("  plain / terminal time per key: %.2f" % (plain[0] / terminal[0]))
line = 10 * 1000 * 1000
print("10 MB into the game through a pipe (the times include start-up, up to 1 s):")
piped_game(b"x" * line + b"\nn\n", "10 MB line at \"Rules (Y/N)?\"")
piped_game(b"n\n" + b"7" * line + b"\n", "10 MB line at \"Guess #1?\"")
piped_game(b"n\n" + random.Random(1).randbytes(line), "10 MB of random bytes")
