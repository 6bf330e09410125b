# Shared by the scripts in tools/: where things are built, for which architecture, and how
# Wine is set up. Source it; it defines functions and variables, and runs nothing.
#
# The product is a 32-bit Windows program. Some machines run no 32-bit code at all (their
# kernel has ia32 emulation off), so Wine's 32-bit loader cannot start there; the tests then
# run in a 64-bit build of the same sources under Wine's 64-bit loader.

OSTRA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
OSTRA_SCREEN="2400x1800x24"
# The loaders and the server, by their full paths: nothing depends on what PATH finds.
# The 32-bit loader is the one the wine wrapper script picks whenever it is installed; the
# 64-bit one is called directly (the wrapper would pick the 32-bit one). The toolchain
# files name the same loaders as the trees' emulators.
OSTRA_WINE32=/usr/lib/wine/wine
OSTRA_WINE64=/usr/lib/wine/wine64
OSTRA_WINESERVER=/usr/lib/wine/wineserver

# ostra_runs32: true when this machine runs 32-bit code, that is when Wine's 32-bit loader
# starts. Asked once per script run. Inside tools/emu32's namespace it is true as well.
ostra_runs32() {
  if [ -z "${OSTRA_RUNS32:-}" ]; then
    if [ -x "$OSTRA_WINE32" ] && "$OSTRA_WINE32" --version >/dev/null 2>&1; then
      OSTRA_RUNS32=1
    else
      OSTRA_RUNS32=0
    fi
    export OSTRA_RUNS32
  fi
  [ "$OSTRA_RUNS32" = 1 ]
}

# Under emulation a test takes 1.3 to 14 times as long as natively: tools/wine-ctest
# stretches every test's timeout by this factor there (OSTRA_TIMEOUT_SCALE, which
# tests/CMakeLists.txt reads).
OSTRA_EMULATED_TIMEOUT_SCALE=5

# ostra_emulates32: true when this machine runs no 32-bit code but tools/emu32 can run it
# under user-mode emulation. Asked once per script run; OSTRA_NO_EMU32 the reason when not.
ostra_emulates32() {
  if [ -z "${OSTRA_EMULATES32:-}" ]; then
    OSTRA_EMULATES32=0
    if ! ostra_runs32; then
      if OSTRA_NO_EMU32=$("$OSTRA_ROOT/tools/emu32" --check); then OSTRA_EMULATES32=1; fi
    fi
    export OSTRA_EMULATES32 OSTRA_NO_EMU32
  fi
  [ "$OSTRA_EMULATES32" = 1 ]
}

# ostra_why_no32: one line saying why the 32-bit builds cannot run here, and what is done
# about it: user-mode emulation, or nothing.
ostra_why_no32() {
  if ostra_emulates32; then
    echo "this machine runs no 32-bit code (Wine's 32-bit loader $OSTRA_WINE32 does not start), so the 32-bit builds run under user-mode emulation (tools/emu32: qemu-i386 in a private namespace)"
  else
    echo "this machine runs no 32-bit code (Wine's 32-bit loader $OSTRA_WINE32 does not start) and cannot emulate it ($OSTRA_NO_EMU32), so the 32-bit suite is skipped"
  fi
}

# ostra_arch: the architecture to run the program and the tools in: 32 where 32-bit code
# runs (the product's own), else 64. OSTRA_ARCH=32 or 64 chooses by hand; 32 on a machine
# that runs no 32-bit code goes through user-mode emulation (ostra_enter32).
ostra_arch() {
  if [ -n "${OSTRA_ARCH:-}" ]; then echo "$OSTRA_ARCH"
  elif ostra_runs32; then echo 32
  else echo 64
  fi
}

# ostra_enter32 SCRIPT [ARGUMENTS...]: for a script asked for the 32-bit build on a machine
# that runs no 32-bit code: starts the script again inside tools/emu32's namespace, where
# 32-bit code runs, saying so in one line; fails with the reason where it cannot. Returns
# at once in every other case. Call it after tools/setup (which installs the emulator).
ostra_enter32() {
  [ "$(ostra_arch)" = 32 ] || return 0
  ostra_runs32 && return 0
  if ! ostra_emulates32; then
    echo "$(basename "$1"): $(ostra_why_no32)" >&2
    exit 1
  fi
  echo "$(basename "$1"): this machine runs no 32-bit code; the 32-bit build runs under user-mode emulation (tools/emu32)" >&2
  exec "$OSTRA_ROOT/tools/emu32" "$@"
}

# ostra_tree KIND ARCH: the build folder of a kind of tree (checked, release, bench) for an
# architecture: build/KIND for 32-bit, build/KIND64 for 64-bit.
ostra_tree() {
  if [ "$2" = 64 ]; then echo "$OSTRA_ROOT/build/${1}64"; else echo "$OSTRA_ROOT/build/$1"; fi
}

# ostra_configure BUILD_DIR ARCH [cmake options...]: configure a tree with the cross
# toolchain of that architecture.
ostra_configure() {
  local dir=$1 arch=$2; shift 2
  local toolchain="$OSTRA_ROOT/cmake/i686-mingw.cmake"
  [ "$arch" = 64 ] && toolchain="$OSTRA_ROOT/cmake/x86_64-mingw.cmake"
  cmake -S "$OSTRA_ROOT" -B "$dir" -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
}

# ostra_build BUILD_DIR [targets...]: quiet when it succeeds, the whole log when it fails.
# With OSTRA_BUILD_NICE set, the compilers run at that niceness (a build beside a running
# suite leaves the processors to the tests first).
ostra_build() {
  local dir=$1; shift
  local args=() t log nice=()
  for t in "$@"; do args+=(--target "$t"); done
  [ -n "${OSTRA_BUILD_NICE:-}" ] && nice=(nice -n "$OSTRA_BUILD_NICE")
  log=$(mktemp)
  if ! "${nice[@]}" cmake --build "$dir" -j"$(nproc)" "${args[@]}" >"$log" 2>&1; then
    grep -v -E '^\[ *[0-9]+%\] ' "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}

# ostra_tree_arch BUILD_DIR: 32 or 64, as the tree was configured.
ostra_tree_arch() {
  if grep -q 'x86_64-mingw.cmake' "$1/CMakeCache.txt" 2>/dev/null; then echo 64; else echo 32; fi
}

# ostra_wine_env BUILD_DIR: a private Wine prefix inside the build tree, for the tree's
# architecture; no Mono or Gecko installers, no debug chatter. Sets OSTRA_WINE, the loader
# that runs the tree's executables (ostra_wine calls it). The 64-bit loader is called
# directly: the wine wrapper script picks the 32-bit one whenever it is installed.
ostra_wine_env() {
  export WINEPREFIX="$1/wineprefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  if [ "$(ostra_tree_arch "$1")" = 64 ]; then
    export WINEARCH=win64 WINELOADER="$OSTRA_WINE64" OSTRA_WINE="$OSTRA_WINE64"
  else
    unset WINEARCH WINELOADER
    export OSTRA_WINE="$OSTRA_WINE32"
  fi
}

# ostra_wine PROGRAM [arguments...]: runs a Windows program with the tree's loader.
ostra_wine() { "$OSTRA_WINE" "$@"; }

# ostra_wineserver [options...]: the server of the current prefix.
ostra_wineserver() { "$OSTRA_WINESERVER" "$@"; }

# ostra_wine_make_prefix: create the prefix with wineboot and check that it starts a program.
# A prefix whose creation broke off (its system folders left empty) would fail every test
# with "could not load kernel32.dll": it is made again once, and when the second one fails
# too, what wineboot said is shown and the caller stops.
ostra_wine_make_prefix() {
  case "$WINEPREFIX" in */wineprefix | */prefix) ;; *) echo "wine: unexpected prefix '$WINEPREFIX'" >&2; return 1 ;; esac
  local log attempt
  log=$(mktemp)
  for attempt in 1 2; do
    ostra_wine wineboot.exe -i >"$log" 2>&1 || true
    if ostra_wine cmd /c exit >>"$log" 2>&1; then
      rm -f "$log"
      return 0
    fi
    echo "wine: the new prefix $WINEPREFIX does not start a program (attempt $attempt); wineboot said:" >&2
    tail -n 20 "$log" >&2
    ostra_wineserver -k >/dev/null 2>&1 || true
    ostra_wineserver -w >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
  done
  rm -f "$log"
  return 1
}

# ostra_wine_start: create the prefix on first use and keep one wineserver running, so that
# every Windows process after it starts in about a tenth of a second. Needs DISPLAY.
# The program's windows are not left to an X window manager: without one (Xvfb), Wine
# would wait two seconds for a manager's answer each time a shown window is destroyed.
ostra_wine_start() {
  if [ ! -f "$WINEPREFIX/.ostra-ready-4" ]; then
    ostra_wine_make_prefix || return 1
    ostra_wineserver -p
    ostra_wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    # A process that traps ends at once with a report instead of waiting on a crash dialog.
    ostra_wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    # "Arial" is Liberation Sans (Arial's metrics) whatever family a font asks for, as
    # Windows gives Arial; without this, Wine answers a Roman family with a serif face.
    ostra_wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /t REG_SZ /d 'Liberation Sans' /f >/dev/null 2>&1
    # Wine draws the caption buttons with its Marlett font (Debian's fonts-wine); its 64-bit
    # loader does not look in Wine's own font folder, so the prefix carries a copy.
    if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
      mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
      cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    fi
    touch "$WINEPREFIX/.ostra-ready-4"
    # Start afresh: processes that the prefix's creation left running would slow every
    # later window's end by seconds.
    ostra_wineserver -k >/dev/null 2>&1 || true
    ostra_wineserver -w >/dev/null 2>&1 || true
  fi
  ostra_wineserver -p
  ostra_wine cmd /c exit >/dev/null 2>&1 || true
}

ostra_wine_stop() {
  ostra_wineserver -k >/dev/null 2>&1 || true
}

# ostra_release [cmake options...]: configure and build the shipped executables (the desk
# and ostractl, each also on the simulated card) and the window helper in build/release, the
# 32-bit product tree.
ostra_release() {
  OSTRA_RELEASE="$OSTRA_ROOT/build/release"
  ostra_configure "$OSTRA_RELEASE" 32 -DOSTRA_TESTS=OFF "$@"
  ostra_build "$OSTRA_RELEASE" ostradesk ostradesk-sim ostractl ostractl-sim ostra-kitgallery ostra-show
}

# ostra_runnable [cmake options...]: the tree whose executables run on this machine, with
# the desk and ostractl on the simulated card and the window helper built: build/release
# where 32-bit code runs, else build/release64. Sets OSTRA_RELEASE to it and its Wine
# environment.
ostra_runnable() {
  if [ "$(ostra_arch)" = 64 ]; then
    OSTRA_RELEASE="$(ostra_tree release 64)"
    ostra_configure "$OSTRA_RELEASE" 64 -DOSTRA_TESTS=OFF "$@"
    ostra_build "$OSTRA_RELEASE" ostradesk-sim ostractl-sim ostra-kitgallery ostra-show
  else
    ostra_release "$@"
  fi
  ostra_wine_env "$OSTRA_RELEASE"
}

# ostra_check_pe32 EXE [GUI|console]: fails unless EXE is a PE32 image for i386 (of that
# subsystem, as `file` names it, when one is given).
ostra_check_pe32() {
  local what
  what=$(file -b "$1")
  case "$what" in
    "PE32 executable (${2:-}"*"Intel 80386"*) ;;
    *) echo "$1 is not a PE32 i386 ${2:-} image: $what" >&2; return 1 ;;
  esac
}

# ostra_check_no_imports EXE DLL...: fails when the PE image EXE imports any of the DLLs (named
# in any case), as `objdump -p` lists its imports.
ostra_check_no_imports() {
  local exe=$1 dll found=0 dump imports
  shift
  # The x86-64 objdump of MinGW-w64 reads PE images of both architectures.
  dump=$(x86_64-w64-mingw32-objdump -p "$exe") || { echo "cannot read the imports of $exe" >&2; return 1; }
  imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump" | tr 'A-Z' 'a-z')
  [ -n "$imports" ] || { echo "$exe lists no imports" >&2; return 1; }
  for dll in "$@"; do
    if grep -qx "$(echo "$dll" | tr 'A-Z' 'a-z')" <<<"$imports"; then
      echo "$exe imports $dll" >&2
      found=1
    fi
  done
  return $found
}

# ostra_show_window [SETTLE_MS [--gallery]]: shows the running program's hidden window as a
# press on its tray icon does (with --gallery: waits for the kit gallery's window), waits
# for the window's own first paint (at most 20 seconds), then SETTLE_MS more (0 by default:
# time for the meters to move); prints "x y width height" of the window. Fails, saying why,
# when the window does not appear, show or paint.
ostra_show_window() {
  local out status=0
  out=$(ostra_wine "$OSTRA_RELEASE/ostra-show.exe" --settle-ms "${1:-0}" ${2:-}) || status=$?
  tr -d '\r' <<<"$out"
  return $status
}

# ostra_program WHAT: the executable that tools/run and tools/screenshot start for "desk"
# (the control desk on the simulated card) or "gallery" (the kit gallery), and the option
# that ostra_show_window takes for it.
ostra_program() {
  case "$1" in
    desk) echo "ostradesk-sim.exe" ;;
    gallery) echo "ostra-kitgallery.exe --gallery" ;;
    *) echo "$(basename "$0"): unknown program '$1'; the programs are: desk, gallery" >&2; return 1 ;;
  esac
}

# ostra_capture "x y w h" OUT.png: a picture of that part of the X screen. A picture of one
# colour is of no window's paint (the display server may show a window's first paint a
# moment after the window made it): it is taken again for at most OSTRA_CAPTURE_WAIT seconds
# (10), and if it stays of one colour it is an error, and OUT.png is not written.
ostra_capture() {
  local x y w h shot colours start=$SECONDS limit=${OSTRA_CAPTURE_WAIT:-10}
  read -r x y w h <<<"$1"
  if [ -z "$h" ]; then
    echo "capture: no window to take a picture of ('$1')" >&2
    return 1
  fi
  shot=$(mktemp --suffix=.png)
  while :; do
    if ! import -window root -crop "${w}x${h}+${x}+${y}" +repage "$shot" ||
       ! colours=$(identify -format '%k' "$shot"); then
      echo "capture: cannot take a picture of the window at ${x},${y} (${w}x${h})" >&2
      break
    fi
    if [ "$colours" -gt 1 ]; then
      cat "$shot" >"$2" && rm -f "$shot"
      return
    fi
    if [ $((SECONDS - start)) -ge "$limit" ]; then
      echo "capture: the picture of the window at ${x},${y} (${w}x${h}) is still all one colour after ${limit} s: the window has not painted; nothing saved" >&2
      break
    fi
    sleep 0.2
  done
  rm -f "$shot"
  return 1
}

# ostra_package_msi BIN_DIR VERSION OUT.msi: the installer package (package/ostradesk.wxs)
# of the shipped executables in BIN_DIR under VERSION.
ostra_package_msi() {
  local bin=$1 version=$2 out=$3 stage status=0
  # wixl 0.101 finds files by relative paths only: it runs in a folder of links to the
  # executables and the resources, with the read-me (its version filled in, in Windows'
  # line ends).
  stage=$(mktemp -d)
  ln -s "$(cd "$bin" && pwd)" "$stage/bin"
  ln -s "$OSTRA_ROOT/res" "$stage/res"
  mkdir "$stage/doc"
  sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$OSTRA_ROOT/package/README.txt" >"$stage/doc/README.txt"
  rm -f "$out"
  (cd "$stage" && wixl -a x86 -D Version="$version" -D BinDir=bin -D DocDir=doc -D ResDir=res \
                       -o "$stage/package.msi" "$OSTRA_ROOT/package/ostradesk.wxs") || status=$?
  [ $status = 0 ] && mv "$stage/package.msi" "$out"
  rm -rf "$stage"
  [ $status = 0 ] || return $status

  # What wixl 0.101 cannot say. The row that finds earlier packages includes its maximum
  # (this version: a later build of 3.2.0 replaces an earlier one) and migrates their
  # feature choices (attributes 1 + 256 + 512). The list of installed programs shows the
  # installed size (ARPSIZE, kilobytes, from the package's files).
  local row kb code min max
  row=$(msiinfo export "$out" Upgrade | tr -d '\r' | awk -F'\t' '$7 == "OLDERFOUND" { print $1 "\t" $2 "\t" $3 }')
  kb=$(msiinfo export "$out" File | tr -d '\r' | awk -F'\t' 'NR > 3 { sum += $4 } END { print int((sum + 1023) / 1024) }')
  IFS=$'\t' read -r code min max <<<"$row"
  msibuild "$out" \
    -q "DELETE FROM \`Upgrade\` WHERE \`ActionProperty\` = 'OLDERFOUND'" \
    -q "INSERT INTO \`Upgrade\` (\`UpgradeCode\`, \`VersionMin\`, \`VersionMax\`, \`Attributes\`, \`ActionProperty\`) VALUES ('$code', '$min', '$max', 769, 'OLDERFOUND')" \
    -q "INSERT INTO \`Property\` (\`Property\`, \`Value\`) VALUES ('ARPSIZE', '$kb')"
}

# ostra_package_zip MSI OUT.zip: the portable zip: the files that the package installs,
# side by side.
ostra_package_zip() {
  local files
  files=$(mktemp -d)
  (cd "$files" && msiextract "$1" >/dev/null)
  rm -f "$2"
  find "$files" -type f | LC_ALL=C sort | zip -q -j -X "$2" -@
  rm -rf "$files"
}
