#!/usr/bin/env python3
"""Runs the player until the preferences file holds the line it is waiting
for, then kills it as a crash would: no signal handler, no clean shutdown.

usage: KillWhenStored.py PREFS_FILE EXPECTED_LINE SECONDS PLAYER [ARGS...]

Prints the player's output. Exits 0 once the player was killed after the
line reached the file, 1 if the player ended by itself or the line never
came within SECONDS.
"""
import os
import signal
import subprocess
import sys
import time


def holds(path, line):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return line in f.read().splitlines()
    except OSError:
        return False


def main():
    prefs, line, seconds, command = sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4:]
    player = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    deadline = time.monotonic() + seconds
    stored = False
    while time.monotonic() < deadline and player.poll() is None:
        if holds(prefs, line):
            stored = True
            break
        time.sleep(0.02)
    ended_by_itself = player.poll() is not None
    if not ended_by_itself:
        player.send_signal(signal.SIGKILL)
    output, _ = player.communicate()
    sys.stdout.write(output.decode("utf-8", errors="replace"))
    if ended_by_itself:
        print("the run meant to be killed ended by itself")
        return 1
    if not stored:
        print("'%s' did not reach %s within %g s" % (line, prefs, seconds))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
