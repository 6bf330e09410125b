#!/usr/bin/env python3
"""Ctrl+C ends `ostractl meters` and leaves the card as it was found.

Runs ostractl-sim.exe meters on a pseudo-terminal, where Wine gives it a console, waits for
its first frame of bars, types Ctrl+C and waits for the program to end. It must end with
exit code 0, and its card's journal must end with Detach and the unmapping of the status
block (MapStatus, mode 0 in word 4).

    ctrl_c.py LOADER PROGRAM
"""
import os
import pty
import select
import sys
import tempfile
import time

LIMIT = 30  # seconds for each step


def read_until(fd, output, done):
    """Reads the terminal until done(output) or the limit; returns the output so far."""
    start = time.time()
    while not done(output) and time.time() - start < LIMIT:
        ready, _, _ = select.select([fd], [], [], 0.2)
        if ready:
            try:
                chunk = os.read(fd, 4096)
            except OSError:  # the program has ended and closed the terminal
                break
            if not chunk:
                break
            output += chunk
    return output


def wait_for_end(pid, fd):
    start = time.time()
    while time.time() - start < LIMIT:
        ended, status = os.waitpid(pid, os.WNOHANG)
        if ended:
            return os.waitstatus_to_exitcode(status)
        read_until(fd, b"", lambda out: len(out) > 0)
    os.kill(pid, 9)
    os.waitpid(pid, 0)
    return None


def main(loader, program):
    folder = tempfile.mkdtemp()
    journal = os.path.join(folder, "card.log")
    env = dict(os.environ, OSTRA_SIM="store=none;journal=Z:" + journal.replace("/", "\\"))
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(loader, [loader, program, "meters"], env)

    output = read_until(fd, b"", lambda out: b"master  R" in out)
    if b"master  R" not in output:
        os.kill(pid, 9)
        sys.exit("no frame of bars within %d s: %r" % (LIMIT, output[-300:]))
    os.write(fd, b"\x03")
    code = wait_for_end(pid, fd)
    if code is None:
        sys.exit("ostractl meters still ran %d s after Ctrl+C" % LIMIT)
    if code != 0:
        sys.exit("ostractl meters ended with %d after Ctrl+C" % code)

    with open(journal) as f:
        lines = [line.split() for line in f.read().splitlines()]
    os.unlink(journal)
    os.rmdir(folder)
    if len(lines) < 2 or lines[-2][:2] != ["1", "3"] or lines[-1][:2] != ["3", "3"] or lines[-1][5] != "0":
        sys.exit("the card was not left: the journal ends with %r" % lines[-2:])
    print("Ctrl+C ended the meters; the card was detached and unmapped")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
