#!/usr/bin/env bash
# Renders every dialog and window of both libraries with the Qt back end into
# docs/screenshots/ (offscreen; no X server needed).
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j "${JOBS:-2}" --target tesselon-screenshots hvu-screenshots
out="$root/docs/screenshots"
mkdir -p "$out"
QT_QPA_PLATFORM=offscreen "$build/bin/tesselon-screenshots" "$out"
QT_QPA_PLATFORM=offscreen "$build/bin/hvu-screenshots" "$out"
