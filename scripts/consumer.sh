#!/usr/bin/env bash
# Installs a built tree into a scratch prefix and builds tests/consumer
# against it twice: with find_package(Tesselon) and with pkg-config. Runs both
# programs. Usage: consumer.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null

# A sanitized tree needs the sanitizer runtime in the program too.
flags=""
if grep -q '^TESSELON_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
  flags="-fsanitize=address,undefined"
fi
cxx="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")"

cmake -S "$root/tests/consumer" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$work/cmake" >/dev/null
"$work/cmake/consumer" "$root/examples/example.fasta"

export PKG_CONFIG_PATH="$prefix/lib/pkgconfig:$prefix/lib64/pkgconfig${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}"
libdir="$(pkg-config --variable=libdir tesselon)"
# shellcheck disable=SC2046
"$cxx" -std=c++20 $flags -o "$work/consumer-pc" "$root/tests/consumer/main.cpp" \
      $(pkg-config --cflags --libs tesselon hvu) -Wl,-rpath,"$libdir"
"$work/consumer-pc" "$root/examples/example.fasta"
echo "consumer: CMake package and pkg-config builds work" >&2
