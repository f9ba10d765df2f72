#!/bin/sh
# A 500 x 20,000 alignment converted from FASTA to PHYLIP, Clustal, MSF and
# Nexus by `tesselon convert`, EMBOSS seqret and Biopython's AlignIO.
#
#   bench/bench_align.sh [BUILD_DIR] [RECORDS] [COLUMNS]
#
# BUILD_DIR holds bin/tesselon (build it with -DCMAKE_BUILD_TYPE=Release for
# meaningful figures); default build-release. Prints the best of three runs of
# each tool per format (processor time, user + system) and the ratios
# peer / tesselon (above 1: we are faster). A peer that is not installed is left out. Generated files are
# removed afterwards.
set -eu

BUILD_DIR=${1:-build-release}
RECORDS=${2:-500}
COLUMNS=${3:-20000}
CLI="$BUILD_DIR/bin/tesselon"
if [ ! -x "$CLI" ]; then
    echo "bench_align: $CLI not found; build the target tesselon first" >&2
    exit 2
fi
# The distribution's python3 carries Biopython; a python3 earlier in PATH may not.
PY=python3
if [ -x /usr/bin/python3 ] && /usr/bin/python3 -c 'import Bio' 2>/dev/null; then PY=/usr/bin/python3; fi
HAVE_BIO=0
$PY -c 'import Bio' 2>/dev/null && HAVE_BIO=1
HAVE_SEQRET=0
command -v seqret > /dev/null 2>&1 && HAVE_SEQRET=1

WORK=$(mktemp -d "${TMPDIR:-/tmp}/bench_align.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
IN="$WORK/in.fa"

# An aligned FASTA file: related DNA records with scattered gaps, 60 columns
# per line, all of the same length.
awk -v n="$RECORDS" -v len="$COLUMNS" 'BEGIN {
    srand(11); bases = "ACGT"
    for (j = 1; j <= len; j++) ref[j] = substr(bases, 1 + int(rand() * 4), 1)
    for (i = 1; i <= n; i++) {
        printf(">seq%05d aligned record %d\n", i, i)
        line = ""
        for (j = 1; j <= len; j++) {
            r = rand()
            c = r < 0.03 ? "-" : (r < 0.08 ? substr(bases, 1 + int(rand() * 4), 1) : ref[j])
            line = line c
            if (length(line) == 60) { print line; line = "" }
        }
        if (line != "") print line
    }
}' > "$IN"

best() {
    # best of three processor times (user + system) of the command, in
    # seconds: wall-clock time on a shared machine says more about the other
    # jobs than about the tool. "-" when the tool cannot write the format.
    b=""
    for i in 1 2 3; do
        if ! /usr/bin/time -f '%U %S' -o "$WORK/time" "$@" > /dev/null 2>&1; then echo "-"; return; fi
        t=$(awk '{ print $1 + $2 }' "$WORK/time")
        if [ -z "$b" ] || [ "$(echo "$t < $b" | bc -l)" = 1 ]; then b=$t; fi
    done
    # a run too short for the clock's 10 ms still costs something
    [ "$(echo "$b < 0.01" | bc -l)" = 1 ] && b=0.01
    echo "$b"
}

BIO='import sys
from Bio import AlignIO
AlignIO.convert(sys.argv[1], "fasta", sys.argv[2], sys.argv[3], molecule_type="DNA")'

cat "$IN" > /dev/null   # warm the page cache for every tool
printf '%s records x %s columns, %s bytes of FASTA\n' "$RECORDS" "$COLUMNS" "$(wc -c < "$IN")"
printf '%-8s %10s %10s %10s %14s %14s\n' format tesselon seqret biopython seqret/ours biopython/ours
for entry in phylip:phylip:phylip clustal:aln:clustal msf:msf:msf nexus:nexus:nexus; do
    fmt=${entry%%:*}; rest=${entry#*:}; emboss=${rest%%:*}; biofmt=${rest#*:}
    ours=$(best "$CLI" convert "$IN" "$WORK/ours.$fmt" --to "$fmt" --pad --line-end lf)
    seq="-"; bp="-"; r1="-"; r2="-"
    if [ "$HAVE_SEQRET" = 1 ]; then
        seq=$(best seqret -auto -sequence "fasta::$IN" -outseq "$emboss::$WORK/seqret.$fmt")
    fi
    if [ "$HAVE_BIO" = 1 ]; then
        bp=$(best $PY -c "$BIO" "$IN" "$WORK/bio.$fmt" "$biofmt")   # Biopython cannot write MSF
    fi
    [ "$seq" != "-" ] && r1=$(printf '%.1f' "$(echo "$seq / $ours" | bc -l)") && seq=$(printf '%.2fs' "$seq")
    [ "$bp" != "-" ] && r2=$(printf '%.1f' "$(echo "$bp / $ours" | bc -l)") && bp=$(printf '%.2fs' "$bp")
    printf '%-8s %9.2fs %10s %10s %14s %14s\n' "$fmt" "$ours" "$seq" "$bp" "$r1" "$r2"
done
