#!/usr/bin/env bash
# tools/emu32 runs a 32-bit program inside its private namespace and leaves the machine
# outside as it found it: no binfmt_misc entry that was not there before, and a 32-bit
# loader that does not start outside where it did not start before.
#   emu32_test.sh
# Exit 77 (skipped) where no namespace can be made here (tools/emu32 --check says why).
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
emu32="$root/tools/emu32"
loader=/usr/lib/wine/wine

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

check "outside, the machine's binfmt entries are as before" test "$(entries)" = "$before"
check "outside, no ostra-i386 entry" test ! -e /proc/sys/fs/binfmt_misc/ostra-i386
check "outside, the 32-bit loader starts as before ($outside_before)" test "$(starts_outside)" = "$outside_before"

if [ $failures -ne 0 ]; then
  echo "emu32: $failures checks failed" >&2
  exit 1
fi
echo "emu32: every check passed"
