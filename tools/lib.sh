# Shared by the scripts in tools/: where things are built and how Wine is set up.
# Source it; it defines functions and variables, and runs nothing.

OSTRA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
OSTRA_SCREEN="1024x768x24"

# ostra_configure BUILD_DIR [cmake options...]: configure a tree with the cross toolchain.
ostra_configure() {
  local dir=$1; shift
  cmake -S "$OSTRA_ROOT" -B "$dir" -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$OSTRA_ROOT/cmake/i686-mingw.cmake" \
        -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
}

# ostra_build BUILD_DIR [targets...]: quiet when it succeeds, the whole log when it fails.
ostra_build() {
  local dir=$1; shift
  local args=() t log
  for t in "$@"; do args+=(--target "$t"); done
  log=$(mktemp)
  if ! cmake --build "$dir" -j"$(nproc)" "${args[@]}" >"$log" 2>&1; then
    grep -v -E '^\[ *[0-9]+%\] ' "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}

# ostra_wine_env BUILD_DIR: a private Wine prefix inside the build tree, no Mono or Gecko
# installers, no debug chatter.
ostra_wine_env() {
  export WINEPREFIX="$1/wineprefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
}

# ostra_wine_start: create the prefix on first use and keep one wineserver running, so that
# every Windows process after it starts in about a tenth of a second. Needs DISPLAY.
# The program's windows are not left to an X window manager: without one (Xvfb), Wine
# would wait two seconds for a manager's answer each time a shown window is destroyed.
ostra_wine_start() {
  if [ ! -f "$WINEPREFIX/.ostra-ready-2" ]; then
    wineboot -i >/dev/null 2>&1 || true
    wineserver -p
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    # A process that traps ends at once with a report instead of waiting on a crash dialog.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    touch "$WINEPREFIX/.ostra-ready-2"
    # Start afresh: processes that the prefix's creation left running would slow every
    # later window's end by seconds.
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
  fi
  wineserver -p
  wine cmd /c exit >/dev/null 2>&1 || true
}

ostra_wine_stop() {
  wineserver -k >/dev/null 2>&1 || true
}

# ostra_release [cmake options...]: configure and build the shipped executables (and the
# window helper) in build/release.
ostra_release() {
  OSTRA_RELEASE="$OSTRA_ROOT/build/release"
  ostra_configure "$OSTRA_RELEASE" -DOSTRA_TESTS=OFF "$@"
  ostra_build "$OSTRA_RELEASE" ostradesk ostradesk-sim ostra-show
}

# ostra_show_window [SETTLE_MS]: shows the running program's hidden window as a press on its
# tray icon does; prints "x y width height" of the window.
ostra_show_window() {
  wine "$OSTRA_RELEASE/ostra-show.exe" --settle-ms "${1:-700}" | tr -d '\r'
}

# ostra_capture "x y w h" OUT.png: a picture of that part of the X screen.
ostra_capture() {
  local x y w h
  read -r x y w h <<<"$1"
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$2"
}
