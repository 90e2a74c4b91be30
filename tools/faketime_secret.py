#!/usr/bin/python3
"""The secret number KELDORA picks when started under faketime at given times of day: plays the
game in the terminal front-end (in a tmux of its own), guesses wrong 20 times and reads "My number
was". Run it on two builds to hold their secrets side by side.
Usage: /usr/bin/python3 tools/faketime_secret.py PROGRAM [--shift SECONDS] [--compare FILE]
                                                [TIME ...]
  TIME is hh:mm:ss local time on 2027-01-01 (a table of times of day by default);
  --shift starts the program that many seconds later than TIME;
  --compare reads the lines an earlier run printed and marks every secret that differs (exit
  status 1 when any does); its times are used when no TIME is given.
Prints one line per time: TIME SECRET.
Needs Debian's faketime and tmux. faketime starts its clock at a whole second, so a program that waits
for the next second before RANDOMIZE TIMER draws one second later than one that does not."""
import datetime, os, re, subprocess, sys, time

args = sys.argv[1:]
if not args:
    raise SystemExit(__doc__)
program = args.pop(0)
shift = 0
if "--shift" in args:
    i = args.index("--shift")
    shift = int(args[i + 1])
    del args[i:i + 2]
expected = {}
if "--compare" in args:
    i = args.index("--compare")
    for line in open(args[i + 1]):
        clock, secret = line.split()[:2]
        expected[clock] = secret
    del args[i:i + 2]
times = args or list(expected) or ["00:00:00", "00:00:07", "06:30:15", "10:00:00", "12:34:56", "17:59:59",
                 "23:59:58", "23:59:59"]
games = 0


def tmux(*command):
    # A server of its own for every game: a new one on a socket just killed may not start.
    socket = "keldora-faketime-%d-%d" % (os.getpid(), games)
    return subprocess.run(["tmux", "-L", socket] + list(command),
                          capture_output=True, text=True).stdout


def secret_at(clock):
    global games
    games += 1
    start = datetime.datetime(2027, 1, 1) + datetime.timedelta(
        hours=int(clock[0:2]), minutes=int(clock[3:5]), seconds=int(clock[6:8]) + shift)
    command = "env -u DISPLAY TERM=xterm-256color faketime -f '%s' %s --terminal" % (
        start.strftime("@%Y-%m-%d %H:%M:%S"), os.path.abspath(program))
    tmux("new-session", "-d", "-x", "80", "-y", "25", command)

    def wait_for(pattern, timeout=15.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            found = re.search(pattern, tmux("capture-pane", "-p"), re.M)
            if found:
                return found
            time.sleep(0.02)
        raise SystemExit("%s: timed out waiting for %r; screen:\n%s"
                         % (clock, pattern, tmux("capture-pane", "-p")))

    try:
        wait_for(r"Rules \(Y/N\)\?")
        tmux("send-keys", "n", "Enter")
        for guess in range(1, 21):
            wait_for(r"Guess #%d\? *$|You guessed it" % guess)
            if re.search("You guessed it", tmux("capture-pane", "-p")):
                return "102"
            tmux("send-keys", "102", "Enter")
        return wait_for(r"My number was\s+(\d+)").group(1)
    finally:
        tmux("kill-server")


differ = 0
for clock in times:
    secret = secret_at(clock)
    if clock in expected and expected[clock] != secret:
        differ += 1
        print(clock, secret, "differs from", expected[clock], flush=True)
    else:
        print(clock, secret, "same" if clock in expected else "", flush=True)
sys.exit(1 if differ else 0)
