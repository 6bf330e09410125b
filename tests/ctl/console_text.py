#!/usr/bin/env python3
"""ostractl writes names in any language to a console whole, its errors too.

Runs ostractl-sim.exe on a pseudo-terminal, where Wine gives it a console, so that it writes
through the console (UTF-16) rather than into a file or a pipe. Its presets folder holds
"Café" and "録音" (recording); `presets` must list both names as they are, and the error of a
bad name ("Café?") must show the name as typed, on standard error, which is the console too.

    console_text.py LOADER PROGRAM
"""
import os
import pty
import re
import select
import shutil
import sys
import tempfile
import time

LIMIT = 30  # seconds for each run

PRESET = ("OSTRA preset 1\r\nsource = mic\r\nboost = on\r\nphantom = on\r\nmonitor = on\r\n"
          "input = +12.0,+12.0\r\noutput = +6.0,+6.0\r\nmaster = -6.0,-6.0\r\nrate = 48000\r\n"
          "wheel = 1\r\nlatency = 128\r\n")
NAMES = ["Café", "録音"]


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def on_console(loader, args, env):
    """Runs the loader with args on a pseudo-terminal; returns (exit code, what the terminal
    showed, escape sequences taken out)."""
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(loader, [loader] + args, env)
    output = b""
    start = time.time()
    code = None
    while time.time() - start < LIMIT:
        ready, _, _ = select.select([fd], [], [], 0.2)
        if ready:
            try:
                chunk = os.read(fd, 4096)
            except OSError:  # the program has ended and closed the terminal
                chunk = b""
            output += chunk
        ended, status = os.waitpid(pid, os.WNOHANG)
        if ended:
            code = os.waitstatus_to_exitcode(status)
            break
    if code is None:
        os.kill(pid, 9)
        os.waitpid(pid, 0)
        sys.exit("%s did not end within %d s: %r" % (args, LIMIT, output[-300:]))
    text = re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]|\x1b\][^\x07]*\x07|\r", b"", output)
    return code, text.decode("utf-8", "replace")


def main(loader, program):
    folder = tempfile.mkdtemp()
    presets = os.path.join(folder, "TARNEX", "Ostra", "Presets")
    os.makedirs(presets)
    for name in NAMES:
        with open(os.path.join(presets, name + ".preset"), "w", encoding="utf-8", newline="") as f:
            f.write(PRESET)
    env = dict(os.environ, OSTRA_SIM="store=none")
    failures = []
    try:
        # Wine sets APPDATA for a program from the user's profile: cmd passes the folder on.
        listing = "set APPDATA=%s&& %s presets" % (windows_path(folder), windows_path(program))
        code, shown = on_console(loader, ["cmd", "/c", listing], env)
        expected = "".join("  %s\n" % name for name in NAMES)
        if code != 0 or expected not in shown:
            failures.append("presets: exit %s, the console showed %r, not %r" % (code, shown, expected))

        code, shown = on_console(loader, [program, "store", "Café?"], env)
        expected = "ostractl: store: Café?: a name may not contain \"?\""
        if code != 1 or expected not in shown:
            failures.append("store Café?: exit %s, the console showed %r, not %r" % (code, shown, expected))
    finally:
        shutil.rmtree(folder)
    if failures:
        sys.exit("\n".join(failures))
    print("the console showed every name whole, in the listing and in the error")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
