#!/bin/sh
# Whole-process conversions against peer tools (seqtk, seqkit, EMBOSS
# seqret), side by side, with peak memory and the linearity ratio at four
# times the size: see bench/bench_plain.py for what is measured.
#
#   bench/bench_plain.sh [BUILD_DIR] [SIZE_MB]
#
# BUILD_DIR holds bin/tesselon (configure it with -DCMAKE_BUILD_TYPE=Release
# for meaningful figures); default build-release. SIZE_MB (default 50) is the
# size of the generated FASTA input; every row also runs at four times it.
set -eu
exec python3 "$(dirname "$0")/bench_plain.py" "$@"
