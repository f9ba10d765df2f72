#!/usr/bin/env bash
# Installs what is missing, builds the command and runs it on the bundled
# examples: the format catalogue, then the recognised format of each example.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
jobs="${JOBS:-2}"

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESSELON_TESTS=OFF >/dev/null
cmake --build "$build" --target tesselon -j "$jobs"

tesselon="$build/bin/tesselon"
echo "== tesselon formats"
"$tesselon" formats
echo "== tesselon detect examples/*"
"$tesselon" detect "$root"/examples/*.gb "$root"/examples/*.fasta "$root"/examples/*.aln
echo "== tesselon convert examples/example.gb example.fasta --to fasta"
"$tesselon" convert "$root/examples/example.gb" "$build/example.fasta" --to fasta
cat "$build/example.fasta"
