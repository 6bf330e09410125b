#!/usr/bin/env bash
# The installer package as a user meets it, in a fresh 64-bit Wine prefix of its own: the
# package that tools/package built, installed silently, replaced by a package with a higher
# version, its "start at logon" turned off, and removed. msiexec runs under Wine's 64-bit loader and
# installs the 32-bit package without running 32-bit code; the installed program is started
# too, where this machine runs 32-bit code natively or under user-mode emulation.
#   package_test.sh WORK_DIR
set -euo pipefail
. "$(dirname "$0")/../../tools/lib.sh"

# On a machine that runs no 32-bit code, the whole test runs inside tools/emu32's namespace
# (where only 32-bit programs are emulated), so that the installed program starts as well.
if [ -z "${OSTRA_EMU32:-}" ] && ! ostra_runs32 && ostra_emulates32; then
  exec "$OSTRA_ROOT/tools/emu32" bash "$0" "$@"
fi

work=$1
failures=0
# check DESCRIPTION COMMAND...: runs the command; a failure is named and counted.
check() {
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what" >&2; failures=$((failures + 1)); fi
}
same() { [ "$1" = "$2" ] || { echo "  got '$1', expected '$2'" >&2; return 1; }; }
not() { ! "$@" >/dev/null 2>&1; }

# The package and the zip that tools/package made (tools/test makes them before the suite
# runs), and a newer package: the same build under the next build number, which the installer
# must take for an upgrade although it compares only three parts of a version.
release="$OSTRA_ROOT/build/release"
version=$(cat "$release/ostra-version.txt" 2>/dev/null || true)
msi="$OSTRA_ROOT/build/package/ostradesk-$version.msi"
zip="$OSTRA_ROOT/build/package/ostradesk-$version-win32.zip"
for made in "$msi" "$zip"; do
  if [ -z "$version" ] || [ ! -f "$made" ] || [ "$release/ostradesk.exe" -nt "$made" ]; then
    echo "package: no package of the current release build ($made): run tools/package first" >&2
    exit 1
  fi
done
next="${version%.*}.$((${version##*.} + 1))"
rm -rf "$work"
mkdir -p "$work"
newer="$work/ostradesk-$next.msi"
ostra_package_msi "$release" "$next" "$newer"

# The files of a package, by name, one a line.
files_of() { msiinfo export "$1" File | tr -d '\r' | awk -F'\t' 'NR > 3 { sub(/.*\|/, "", $3); print $3 }' | LC_ALL=C sort; }
check "the zip holds the files of the package" same "$(zipinfo -1 "$zip" | LC_ALL=C sort)" "$(files_of "$msi")"
for file in ostradesk.exe ostractl.exe README.txt; do
  check "the package holds $file" grep -q -x -F "$file" <<<"$(files_of "$msi")"
done
check "the shipped executable names no execution level" \
  same "$(grep -c -a requestedExecutionLevel "$release/ostradesk.exe" || true)" 0
texts=$(i686-w64-mingw32-strings -el "$release/ostradesk.exe")
for text in "$version" TARNEX "OSTRA v3.2 control desk" ostradesk.exe; do
  check "the shipped executable's version information says '$text'" grep -q -x -F "$text" <<<"$texts"
done

# A fresh prefix, with one wineserver for all of its processes.
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINELOADER="$OSTRA_WINE64" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
ostra_wineserver -p
trap 'ostra_wineserver -k >/dev/null 2>&1 || true' EXIT
"$OSTRA_WINE64" wineboot.exe -i >/dev/null 2>&1 || true

win() { "$OSTRA_WINE64" "$@" 2>/dev/null | tr -d '\r'; }
msiexec() { "$OSTRA_WINE64" msiexec "$@" /qn >/dev/null 2>&1; }
# reg_value KEY NAME [32|64]: a value's data, empty when there is none.
reg_value() {
  win reg query "$1" /v "$2" "/reg:${3:-64}" | awk -v name="$2" '
    { line = $0; sub(/^    /, "", line) }
    index(line, name "    REG_") == 1 { sub(/^[^ ].*    REG_[A-Z_]+    /, "", line); print line }'
}
# keys_named PARENT VALUE DATA [32|64]: the subkeys of PARENT whose VALUE is DATA.
keys_named() {
  win reg query "$1" /s "/reg:${4:-64}" | awk -v name="$2" -v data="$3" '
    /^HKEY/ { key = $0 }
    { line = $0; sub(/^    /, "", line) }
    line == name "    REG_SZ    " data { print key }'
}

drive="$WINEPREFIX/drive_c"
folder="$drive/Program Files (x86)/TARNEX"
target='C:\Program Files (x86)\TARNEX\OSTRA\ostradesk.exe'
run='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
products='HKLM\Software\Classes\Installer\Products'
name="OSTRA v3.2 control desk"
# A per-machine package puts its shortcut among every user's programs; Wine 8's installer
# puts it among the installing user's (its ProgramMenuFolder ignores ALLUSERS).
shortcuts=("$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/$name.lnk"
           "$drive/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/$name.lnk")
shortcut() { local s; for s in "${shortcuts[@]}"; do [ -f "$s" ] && echo "$s"; done; return 0; }
entries() { keys_named "$uninstall" DisplayName "$name" 32; }
windows_path() { echo "$drive/$(echo "${1#C:\\}" | tr '\\' '/')"; }

installed_as() {  # installed_as VERSION: the checks of an installed package of VERSION
  local entry
  check "$1: the program is installed as built" cmp -s "$folder/OSTRA/ostradesk.exe" "$release/ostradesk.exe"
  check "$1: its command line is installed as built" cmp -s "$folder/OSTRA/ostractl.exe" "$release/ostractl.exe"
  check "$1: the read-me has Windows' line ends and the version" \
    grep -q -F "version $1"$'\r' "$folder/OSTRA/README.txt"
  check "$1: one Start-menu shortcut" same "$(shortcut | wc -l)" 1
  check "$1: the shortcut starts the program" grep -q -a -F "$target" "$(shortcut | head -1)"
  check "$1: one entry in the list of installed programs" same "$(entries | wc -l)" 1
  entry=$(entries | head -1)
  check "$1: the entry shows its version" same "$(reg_value "$entry" DisplayVersion 32)" "$1"
  check "$1: the entry shows its publisher" same "$(reg_value "$entry" Publisher 32)" TARNEX
  check "$1: the entry shows the size of the installed files" same "$(reg_value "$entry" Size 32)" \
    "$(find "$folder/OSTRA" -type f -printf '%s\n' | awk '{ sum += $1 } END { print int((sum + 1023) / 1024) }')"
  local product icon
  product=$(keys_named "$products" ProductName "$name" | head -1)
  icon=$(reg_value "$product" ProductIcon)
  check "$1: the entry has the program's icon" cmp -s "$(windows_path "$icon")" "$OSTRA_ROOT/res/icons/ostra.ico"
}

echo "package: installing $version"
check "the package installs" msiexec /i "$msi"
installed_as "$version"
check "start at logon: the program's value in the 32-bit view" same "$(reg_value "$run" "OSTRA control desk" 32)" "\"$target\""
check "start at logon: nothing in the 64-bit view" same "$(reg_value "$run" "OSTRA control desk" 64)" ""

if ostra_runs32; then
  code=0
  timeout 120 env -u WINELOADER "$OSTRA_WINE32" "$target" >/dev/null 2>&1 || code=$?
  check "the installed program, without a card, ends with code 0" same "$code" 0
else
  echo "package: $(ostra_why_no32 | sed 's/the 32-bit suite is skipped/the installed program is not started/')"
fi

echo "package: upgrading to $next"
check "the newer package installs over it" msiexec /i "$newer"
installed_as "$next"
check "start at logon: still on" same "$(reg_value "$run" "OSTRA control desk" 32)" "\"$target\""

echo "package: start at logon turned off"
check "the feature is removed" msiexec /i "$newer" REMOVE=StartAtLogon
check "start at logon: no value" same "$(reg_value "$run" "OSTRA control desk" 32)" ""
check "the program stays" test -f "$folder/OSTRA/ostradesk.exe"

echo "package: uninstalling"
check "the package uninstalls" msiexec /x "$newer"
check "no program folder" test ! -e "$folder"
check "no shortcut" same "$(shortcut)" ""
check "no entry in the list of installed programs" same "$(entries)" ""
check "no installer record" same "$(keys_named "$products" ProductName "$name")" ""
check "no start at logon" same "$(reg_value "$run" "OSTRA control desk" 32)" ""
check "no key of the program's own" not "$OSTRA_WINE64" reg query 'HKLM\Software\TARNEX' /reg:32

if [ $failures -ne 0 ]; then
  echo "package: $failures checks failed" >&2
  exit 1
fi
echo "package: every check passed"
