#!/usr/bin/env bash
# Installs what is missing, builds tesselon-gui and starts it (with the files
# given, if any). Needs a desktop session; QT_QPA_PLATFORM=offscreen runs it
# without one.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
jobs="${JOBS:-2}"

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESSELON_TESTS=OFF >/dev/null
cmake --build "$build" --target tesselon-gui -j "$jobs"
if [ $# -eq 0 ]; then
  set -- "$root/examples/example.gb"
fi
exec "$build/bin/tesselon-gui" "$@"
