#!/usr/bin/env bash
# The desk at the DPI the system reports, in a fresh Wine prefix of its own, of the tree's
# architecture and run by the tree's loader (the suite's prefix stays at 96 DPI for the
# tests beside this one): for each DPI, the prefix's "LogPixels" is set and the app suite's
# RealDpi test starts the desk, which must take that DPI from the system, lay its panel out
# at the DPI's zoom and size its tray icon for it.
#   real_dpi_test.sh WORK_DIR TEST_APP_EXE
set -euo pipefail
. "$(dirname "$0")/../../tools/lib.sh"

work=$1
tests=$2
rm -rf "$work"
mkdir -p "$work"
# WORK_DIR lies in the build tree, whose architecture chooses the loader.
ostra_wine_env "$(dirname "$work")"
export WINEPREFIX="$work/prefix"
mkdir -p "$WINEPREFIX"
trap 'ostra_wineserver -k >/dev/null 2>&1 || true' EXIT
ostra_wine_make_prefix

failures=0
for dpi in 96 144 192 288; do
  # A process sees the prefix's DPI from its start; the server restarts with the new value.
  ostra_wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  ostra_wineserver -w
  if OSTRA_EXPECT_DPI=$dpi ostra_wine "$tests" --gtest_filter='RealDpi.*'; then
    echo "ok: the desk at $dpi DPI"
  else
    echo "FAILED: the desk at $dpi DPI" >&2
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))
