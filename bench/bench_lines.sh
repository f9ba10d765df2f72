#!/bin/sh
# Line reading through HVStdioFile against `wc -l` on the same 200 MB file.
#
#   bench/bench_lines.sh [BUILD_DIR] [SIZE_MB]
#
# BUILD_DIR holds bin/bench_lines (build it with -DCMAKE_BUILD_TYPE=Release
# for meaningful figures); default build-release. Prints the best of three
# runs of each and the ratio. The generated file is removed afterwards.
set -eu

BUILD_DIR=${1:-build-release}
SIZE_MB=${2:-200}
DRIVER="$BUILD_DIR/bin/bench_lines"
if [ ! -x "$DRIVER" ]; then
    echo "bench_lines: $DRIVER not found; build the target bench_lines first" >&2
    exit 2
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/bench_lines.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
FILE="$WORK/lines.fasta"

# FASTA-shaped text: a header every 20 lines, 60-column sequence lines,
# with a few longer lines mixed in.
awk -v target=$((SIZE_MB * 1024 * 1024)) 'BEGIN {
    srand(7); n = 0; size = 0
    bases = "ACGTACGTTGCAGGCCTTAAACGT"
    while (size < target) {
        if (n % 20 == 0) line = ">seq" n " generated record for the line benchmark"
        else if (n % 97 == 0) { line = ""; for (i = 0; i < 12; i++) line = line substr(bases, 1 + int(rand() * 10), 24) }
        else line = substr(bases bases bases, 1 + int(rand() * 10), 60)
        print line
        size += length(line) + 1; n++
    }
}' > "$FILE"

best() {
    # best of three wall-clock times of the command, in seconds
    b=""
    for i in 1 2 3; do
        s=$(date +%s.%N)
        "$@" > /dev/null
        e=$(date +%s.%N)
        t=$(echo "$e - $s" | bc -l)
        if [ -z "$b" ] || [ "$(echo "$t < $b" | bc -l)" = 1 ]; then b=$t; fi
    done
    echo "$b"
}

cat "$FILE" > /dev/null   # warm the page cache for both
WC=$(best wc -l "$FILE")
HV=$(best "$DRIVER" "$FILE")
LINES_WC=$(wc -l < "$FILE")
LINES_HV=$("$DRIVER" "$FILE" | sed 's/.*lines=\([0-9]*\).*/\1/')

printf 'file: %s MB, %s lines (HVStdioFile: %s)\n' "$SIZE_MB" "$LINES_WC" "$LINES_HV"
printf 'wc -l:        %.3f s\n' "$WC"
printf 'HVStdioFile:  %.3f s\n' "$HV"
printf 'ratio:        %.2f\n' "$(echo "$HV / $WC" | bc -l)"
[ "$LINES_WC" = "$LINES_HV" ]
