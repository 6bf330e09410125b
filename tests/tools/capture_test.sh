#!/usr/bin/env bash
# The pictures of tools/run and tools/screenshot (ostra_capture, tools/lib.sh) are of a
# window's paint: a part of the screen that is all one colour (a window not yet painted
# shows black, or the bare screen) is taken again for a while and then refused with a
# message, and no file is written; a painted part is saved. On a private X display of its
# own, whose bare screen is one colour.
#   capture_test.sh
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
export OSTRA_ROOT_DIR=$root
exec xvfb-run -a -s "-screen 0 320x240x24" bash -c '
  . "$OSTRA_ROOT_DIR/tools/lib.sh"
  folder=$(mktemp -d)
  trap "rm -rf \"\$folder\"" EXIT
  failures=0
  check() {
    local what=$1; shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what" >&2; failures=$((failures + 1)); fi
  }

  export OSTRA_CAPTURE_WAIT=1
  message=$(ostra_capture "10 10 100 80" "$folder/bare.png" 2>&1); status=$?
  check "a picture of one colour is an error" test $status -ne 0
  check "and says so ($message)" grep -q "all one colour" <<<"$message"
  check "and saves nothing" test ! -e "$folder/bare.png"
  message=$(ostra_capture "" "$folder/none.png" 2>&1); status=$?
  check "no rectangle (no window) is an error ($message)" test $status -ne 0 -a ! -e "$folder/none.png"

  # A painted screen: a checkerboard on the root window.
  convert -size 64x64 pattern:checkerboard "$folder/painted-screen.png" && display -window root "$folder/painted-screen.png"
  check "a painted part is saved" ostra_capture "10 10 100 80" "$folder/painted.png"
  check "as a picture of that size" test "$(identify -format "%wx%h" "$folder/painted.png" 2>/dev/null)" = 100x80
  [ $failures -eq 0 ] || { echo "capture: $failures checks failed" >&2; exit 1; }
  echo "capture: every check passed"'
