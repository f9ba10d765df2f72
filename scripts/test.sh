#!/usr/bin/env bash
# Installs what is missing, then runs every test:
#  1. a build with AddressSanitizer and UndefinedBehaviorSanitizer, and ctest;
#  2. an outside program built against the installed libraries, with CMake's
#     package and with pkg-config;
#  3. a short fuzzing run of every fuzz target (clang, libFuzzer).
# Fails on the first failure. SKIP_FUZZ=1 leaves out step 3.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${JOBS:-2}"
asan="${ASAN_BUILD_DIR:-$root/build-asan}"
fuzz="${FUZZ_BUILD_DIR:-$root/build-fuzz}"

bash "$root/scripts/setup.sh"

echo "== sanitized build and tests" >&2
cmake -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=Debug -DTESSELON_SANITIZE=ON
cmake --build "$asan" -j "$jobs"
ctest --test-dir "$asan" --output-on-failure -j "$jobs"

echo "== outside consumer" >&2
bash "$root/scripts/consumer.sh" "$asan"

if [ "${SKIP_FUZZ:-0}" != 1 ]; then
  echo "== fuzz smoke run" >&2
  cmake -S "$root" -B "$fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSELON_FUZZ=ON \
        -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
  cmake --build "$fuzz" --target fuzz -j "$jobs"
  bash "$root/fuzz/smoke.sh" "$fuzz/bin"
fi
echo "== all tests passed" >&2
