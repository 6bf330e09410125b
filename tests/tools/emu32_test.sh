#!/usr/bin/env bash
# tools/emu32 runs a 32-bit program inside its private namespaces and leaves the machine
# outside as it found it: no binfmt_misc entry that was not there before, a 32-bit loader
# that does not start outside where it did not start before, no process of its own once it
# has ended or been stopped, and nothing in the machine's /tmp (no Wine server's folder).
#   emu32_test.sh WORK_DIR      (a folder outside /tmp for a Wine prefix of the test's own)
# Exit 77 (skipped) where no namespace can be made here (tools/emu32 --check says why).
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
emu32="$root/tools/emu32"
loader=/usr/lib/wine/wine
work=${1:?usage: emu32_test.sh WORK_DIR}

if ! why=$("$emu32" --check); then
  echo "emu32: skipped: $why"
  exit 77
fi

failures=0
check() {
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what" >&2; failures=$((failures + 1)); fi
}
# The entries of the machine's own binfmt_misc, when it has one mounted.
entries() { ls /proc/sys/fs/binfmt_misc 2>/dev/null | LC_ALL=C sort; }
starts_outside() { "$loader" --version >/dev/null 2>&1 && echo yes || echo no; }

before=$(entries)
outside_before=$(starts_outside)

# A 32-bit console program: Wine's 32-bit loader, an i386 ELF, prints its version.
file -b "$loader" | grep -q "ELF 32-bit LSB.*Intel 80386" || { echo "FAILED: $loader is not an i386 program" >&2; exit 1; }
out=$("$emu32" "$loader" --version 2>&1)
check "the 32-bit loader starts inside and prints its version ($out)" grep -q '^wine-' <<<"$out"
# Inside, the namespace's own binfmt_misc holds the entry, enabled, with its interpreter.
inside=$("$emu32" cat /proc/sys/fs/binfmt_misc/ostra-i386 2>&1)
check "inside, the entry is enabled" grep -qx enabled <<<"$inside"
check "inside, the entry hands i386 programs to qemu-i386 and keeps it open (F)" \
  grep -q "^flags: F" <<<"$inside"
# A command's exit code comes out of the namespace unchanged.
"$emu32" sh -c 'exit 7'
check "the command's exit code comes through" test $? = 7

# Its own PID namespace, whose first process the command is; its own /tmp, empty at first.
check "inside, the command runs in a PID namespace of its own, under its first process" \
  test "$("$emu32" readlink /proc/self/ns/pid)" != "$(readlink /proc/self/ns/pid)" -a \
       "$("$emu32" sh -c 'tr "\0" "\n" </proc/1/cmdline' | grep -cx ostra-emu32)" = 1
probe="ostra-emu32-probe-$$"
touch "/tmp/$probe-outside"
inside_tmp=$("$emu32" sh -c "touch /tmp/$probe-inside; ls -A /tmp; stat -f -c %T /tmp")
check "inside, /tmp is a tmpfs of its own ($(tr '\n' ' ' <<<"$inside_tmp"))" \
  test "$(tail -n 1 <<<"$inside_tmp")" = tmpfs
check "inside, /tmp holds nothing of the machine's /tmp" test "$(grep -c -- "$probe-outside" <<<"$inside_tmp")" = 0
check "outside, nothing written to /tmp inside is there" test ! -e "/tmp/$probe-inside"
rm -f "/tmp/$probe-outside"

# A Wine server inside keeps its folder in the private /tmp: none is left in the machine's
# (the folder is named after the prefix's device and inode).
rm -rf "$work"
mkdir -p "$work/prefix"
server_folder="server-$(printf '%x-%x' "$(stat -c %d "$work/prefix")" "$(stat -c %i "$work/prefix")")"
found_inside=$("$emu32" sh -c "WINEPREFIX='$work/prefix' /usr/lib/wine/wineserver -p0 &&
  for i in \$(seq 100); do ls -d /tmp/*wine*/$server_folder 2>/dev/null && break; sleep 0.1; done;
  WINEPREFIX='$work/prefix' /usr/lib/wine/wineserver -k")
check "inside, the Wine server's folder is in the private /tmp ($found_inside)" grep -q "^/tmp/.*/$server_folder$" <<<"$found_inside"
check "outside, no Wine server's folder of that prefix is left" \
  test -z "$(find /tmp -maxdepth 2 -name "$server_folder" 2>/dev/null)"
rm -rf "$work"

# Stopped (as tools/test stops a suite it started, or Ctrl+C), it ends every process that its
# command started; so does the command's own end. The processes are found outside as the
# descendants of tools/emu32, and by a sleep of a length that no other process uses.
descendants() {
  local pids=$1 next all=""
  while [ -n "$pids" ]; do
    all="$all $pids"
    next=""
    for p in $pids; do next="$next $(ps -o pid= --ppid "$p" 2>/dev/null | tr '\n' ' ')"; done
    pids=$(echo $next)
  done
  echo $all
}
# The processes of a list that still run (a zombie has ended).
alive() {
  local p
  for p in $1; do
    case "$(ps -o stat= -p "$p" 2>/dev/null)" in "" | Z*) ;; *) echo "$p" ;; esac
  done
}
# (SIGINT, Ctrl+C, is not sent here: a job that a script starts in the background ignores it,
# as tools/test's suite does; tools/test stops its suite by SIGTERM.)
for signal in TERM HUP; do
  "$emu32" sh -c 'sleep 4242 & sleep 4243 & wait' &
  runner=$!
  # tools/emu32, unshare, the namespace's first process and its two sleeps.
  for i in $(seq 100); do
    [ "$(descendants "$runner" | wc -w)" -ge 5 ] && break
    sleep 0.1
  done
  started=$(descendants "$runner")
  kill "-$signal" "$runner"
  for i in $(seq 100); do
    left=$(alive "$started")
    [ -z "$left" ] && break
    sleep 0.1
  done
  check "stopped by SIG$signal, every process it started has ended (of: $started; left: $(echo ${left:-none}))" \
    test -z "$left"
  for p in $left; do kill -KILL "$p" 2>/dev/null; done
  wait "$runner" 2>/dev/null
done
length=$((4200 + $$ % 97)).5
"$emu32" sh -c "sleep $length & exit 0"
for i in $(seq 50); do
  left=$(alive "$(pgrep -x -f "sleep $length")")
  [ -z "$left" ] && break
  sleep 0.1
done
check "ended, it leaves no process of its command running ($(echo ${left:-none}))" test -z "$left"
for p in $left; do kill -KILL "$p" 2>/dev/null; done

check "outside, the machine's binfmt entries are as before" test "$(entries)" = "$before"
check "outside, no ostra-i386 entry" test ! -e /proc/sys/fs/binfmt_misc/ostra-i386
check "outside, the 32-bit loader starts as before ($outside_before)" test "$(starts_outside)" = "$outside_before"

if [ $failures -ne 0 ]; then
  echo "emu32: $failures checks failed" >&2
  exit 1
fi
echo "emu32: every check passed"
