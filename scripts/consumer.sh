#!/usr/bin/env bash
# Installs a built tree into a scratch prefix and builds tests/consumer
# against it twice: with find_package(Tesselon) and with pkg-config. Runs both
# programs, which also fetch an update file and a download from a local HTTP
# server (python3's http.server). Usage: consumer.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
prefix="$work/prefix"

# The update server: a folder with download/updates.dat and download/setup.bin.
mkdir -p "$work/www/download"
printf '[Versions]\r\nProgram=2.10\r\n' >"$work/www/download/updates.dat"
head -c 10240 /dev/zero >"$work/www/download/setup.bin"
: >"$work/server.log"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/www" >"$work/server.log" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 100); do
  port="$(sed -n 's/.* port \([0-9][0-9]*\).*/\1/p' "$work/server.log" | head -n 1)"
  [ -n "$port" ] && break
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "consumer: the local HTTP server did not start" >&2
  cat "$work/server.log" >&2
  exit 1
fi
export no_proxy="127.0.0.1,localhost"
update_server="http://127.0.0.1:$port"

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
"$work/cmake/consumer" "$root/examples/example.fasta" "$update_server"

export PKG_CONFIG_PATH="$prefix/lib/pkgconfig:$prefix/lib64/pkgconfig${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}"
libdir="$(pkg-config --variable=libdir tesselon)"
# shellcheck disable=SC2046
"$cxx" -std=c++20 $flags -o "$work/consumer-pc" "$root/tests/consumer/main.cpp" \
      $(pkg-config --cflags --libs tesselon hvu) -Wl,-rpath,"$libdir"
"$work/consumer-pc" "$root/examples/example.fasta" "$update_server"
# The Qt back end, when the tree was built with Qt.
if [ -f "$prefix/lib/pkgconfig/tesselon-qt.pc" ] || [ -f "$prefix/lib64/pkgconfig/tesselon-qt.pc" ]; then
  cmake -S "$root/tests/consumer-qt" -B "$work/cmake-qt" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
  cmake --build "$work/cmake-qt" >/dev/null
  QT_QPA_PLATFORM=offscreen "$work/cmake-qt/consumer-qt" "$root/examples/example.fasta"
  # shellcheck disable=SC2046
  "$cxx" -std=c++20 -fPIC $flags -o "$work/consumer-qt-pc" "$root/tests/consumer-qt/main.cpp" \
        $(pkg-config --cflags --libs tesselon hvu tesselon-qt) -Wl,-rpath,"$libdir"
  QT_QPA_PLATFORM=offscreen "$work/consumer-qt-pc" "$root/examples/example.fasta"
fi
echo "consumer: CMake package and pkg-config builds work" >&2
