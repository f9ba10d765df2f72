#!/bin/sh
# Plain sequence conversions timed against peer tools, on generated data:
#   FASTA -> FASTA   (tesselon, seqtk, seqkit, EMBOSS seqret, Biopython)
#   GenBank -> FASTA (tesselon, seqret, Biopython)
#   FASTA -> GenBank (tesselon, seqret, Biopython)
#
#   bench/bench_plain.sh [BUILD_DIR] [FASTA_MB] [GENBANK_MB]
#
# BUILD_DIR holds bin/tesselon (configure it with -DCMAKE_BUILD_TYPE=Release
# for meaningful figures); default build-release. FASTA_MB (default 200) and
# GENBANK_MB (default 100) are the approximate sizes of the generated inputs.
# Prints each tool's best wall-clock time of RUNS (default 3) runs, its peak
# resident memory, and the ratio peer time / tesselon time (above 1: we are
# faster). Peers that are not installed are left out. Generated files are
# removed afterwards.
set -eu

BUILD_DIR=${1:-build-release}
FASTA_MB=${2:-200}
GENBANK_MB=${3:-100}
RUNS=${RUNS:-3}
CLI="$BUILD_DIR/bin/tesselon"
if [ ! -x "$CLI" ]; then
    echo "bench_plain: $CLI not found; build the target tesselon first" >&2
    exit 2
fi
PY=python3
if [ -x /usr/bin/python3 ] && /usr/bin/python3 -c 'import Bio' 2>/dev/null; then PY=/usr/bin/python3; fi
HAVE_BIO=0
$PY -c 'import Bio' 2>/dev/null && HAVE_BIO=1
have() { command -v "$1" > /dev/null 2>&1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/bench_plain.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
PROFILE="$WORK/profile.ini"

# Inputs: DNA records of 500 to 20,000 bases (FASTA: 60 per line; GenBank:
# the usual numbered ORIGIN block), cut from one random pool.
$PY - "$WORK" "$FASTA_MB" "$GENBANK_MB" <<'PYEOF'
import random, sys
work, fasta_mb, gb_mb = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rnd = random.Random(7)
pool = "".join(rnd.choice("ACGT") for _ in range(1 << 20))
pool = pool + pool[:20000]

def records(limit):
    total, i = 0, 0
    while total < limit:
        n = rnd.randint(500, 20000)
        start = rnd.randrange(0, 1 << 20)
        i += 1
        seq = pool[start:start + n]
        total += n
        yield i, seq

with open(work + "/in.fa", "w") as f:
    for i, seq in records(fasta_mb * 1000000 * 60 // 61):
        f.write(">seq%07d generated record %d\n" % (i, i))
        for p in range(0, len(seq), 60):
            f.write(seq[p:p + 60] + "\n")

with open(work + "/in.gb", "w") as f:
    for i, seq in records(gb_mb * 1000000 * 10 // 14):
        name = "GEN%07d" % i
        f.write("LOCUS       %-10s%18d bp    DNA     linear   SYN 05-MAR-2026\n" % (name, len(seq)))
        f.write("DEFINITION  Generated record %d.\nACCESSION   %s\nVERSION     %s.1\n" % (i, name, name))
        f.write("FEATURES             Location/Qualifiers\n     source          1..%d\n" % len(seq))
        f.write("ORIGIN      \n")
        for p in range(0, len(seq), 60):
            chunk = seq[p:p + 60].lower()
            f.write("%9d %s\n" % (p + 1, " ".join(chunk[k:k + 10] for k in range(0, len(chunk), 10))))
        f.write("//\n")
PYEOF

cat > "$WORK/bio.py" <<'PYEOF'
import sys
from Bio import SeqIO
src, src_fmt, dst, dst_fmt = sys.argv[1:5]
if dst_fmt == "genbank":
    SeqIO.convert(src, src_fmt, dst, dst_fmt, molecule_type="DNA")
else:
    SeqIO.convert(src, src_fmt, dst, dst_fmt)
PYEOF

# measure NAME COMMAND...: best wall time of $RUNS runs and peak RSS (MB).
measure() {
    name=$1; shift
    best=""; peak=0
    i=0
    while [ $i -lt "$RUNS" ]; do
        i=$((i + 1))
        /usr/bin/time -f "%e %M" -o "$WORK/time.txt" "$@" > /dev/null 2>&1 || { echo "  $name: failed"; return; }
        t=$(cut -d' ' -f1 "$WORK/time.txt"); m=$(cut -d' ' -f2 "$WORK/time.txt")
        if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
        if [ "$m" -gt "$peak" ]; then peak=$m; fi
    done
    if [ "$name" = tesselon ]; then OURS=$best; fi
    ratio=$(echo "scale=2; $best / $OURS" | bc -l)
    printf "  %-10s %8.2f s  %7d MB peak  ratio %s\n" "$name" "$best" $((peak / 1024)) "$ratio"
}

size_mb() { echo $(( $(stat -c %s "$1") / 1000000 )); }

echo "FASTA -> FASTA ($(size_mb "$WORK/in.fa") MB input)"
OURS=1
measure tesselon "$CLI" --profile "$PROFILE" convert "$WORK/in.fa" "$WORK/out.fa" --to fasta
have seqtk && measure seqtk sh -c "seqtk seq -l 60 '$WORK/in.fa' > '$WORK/seqtk.fa'"
have seqkit && measure seqkit seqkit seq -w 60 "$WORK/in.fa" -o "$WORK/seqkit.fa"
have seqret && measure seqret seqret -sequence "fasta::$WORK/in.fa" -outseq "fasta::$WORK/seqret.fa" -auto
[ $HAVE_BIO = 1 ] && measure biopython $PY "$WORK/bio.py" "$WORK/in.fa" fasta "$WORK/bio.fa" fasta
rm -f "$WORK"/seqtk.fa "$WORK"/seqkit.fa "$WORK"/seqret.fa "$WORK"/bio.fa

echo "GenBank -> FASTA ($(size_mb "$WORK/in.gb") MB input)"
measure tesselon "$CLI" --profile "$PROFILE" convert "$WORK/in.gb" "$WORK/gb.fa" --to fasta
have seqret && measure seqret seqret -sequence "genbank::$WORK/in.gb" -outseq "fasta::$WORK/seqret.fa" -auto
[ $HAVE_BIO = 1 ] && measure biopython $PY "$WORK/bio.py" "$WORK/in.gb" genbank "$WORK/bio.fa" fasta
rm -f "$WORK"/seqret.fa "$WORK"/bio.fa

echo "FASTA -> GenBank ($(size_mb "$WORK/gb.fa") MB input)"
measure tesselon "$CLI" --profile "$PROFILE" convert "$WORK/gb.fa" "$WORK/out.gb" --to genbank
have seqret && measure seqret seqret -sequence "fasta::$WORK/gb.fa" -outseq "genbank::$WORK/seqret.gb" -auto
[ $HAVE_BIO = 1 ] && measure biopython $PY "$WORK/bio.py" "$WORK/gb.fa" fasta "$WORK/bio.gb" genbank
