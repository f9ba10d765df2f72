#!/usr/bin/env bash
# Runs a Qt test program once more on a real X server (Xvfb) with Qt's xcb
# platform, so that the windowing path is exercised as well as offscreen.
# Usage: run_xvfb.sh PROGRAM GTEST_FILTER
# Exits 77 (ctest: skipped) when xvfb-run is not installed.
set -u
prog="$1"
filter="$2"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found (Debian packages xvfb and xauth): the run under X is skipped" >&2
  exit 77
fi
export QT_QPA_PLATFORM=xcb
# Sanitized builds: the system libraries the xcb platform loads keep
# allocations to the end; ours are still checked.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$prog" --gtest_filter="$filter"
