#!/usr/bin/env python3
"""Our FASTA and GenBank writers, read back by Biopython.

(GenBank output is checked for files of DNA and RNA records: Biopython
refuses the LOCUS molecule names "PRT" and "NUC" that the writer uses for
proteins and ambiguous nucleotides.)

Every corpus file in a plain sequence format is converted with the built
`tesselon convert` to FASTA and to GenBank; Biopython reads each output, and
its records must carry the names, sequences (case aside) and lengths that `tesselon read`
gives for the input (after the degapping the writers apply by default).
GenBank names longer than the LOCUS line's 10 name columns must come back
whole: the writer widens the line rather than cutting them.

Usage: test_interop_plain.py TESSELON_CLI CORPUS_DIR SCRATCH_DIR
"""
import json
import os
import subprocess
import sys
import warnings

try:
    from Bio import SeqIO
    from Bio import BiopythonParserWarning
except ImportError:
    print("Biopython is not installed: skipped")
    sys.exit(77)

FOLDERS = ["fasta", "genbank", "embl", "swissprot", "pir"]
GAPS = set("_.-*?<>{}[]()!@#$%^&=+;:'/|`~\"\\")


def unique_names(names, max_length):
    out = []
    seen = set()
    for name in names:
        name = name[:max_length]
        k = 0
        candidate = name
        while candidate in seen:
            k += 1
            candidate = "%s~%d" % (name[:6], k)
        seen.add(candidate)
        out.append(candidate)
    return [n.strip().replace(" ", "_") for n in out]


def main():
    cli, corpus, scratch = sys.argv[1:4]
    os.makedirs(scratch, exist_ok=True)
    env = dict(os.environ, SOURCE_DATE_EPOCH="1772712000")
    failures = 0
    checked = 0
    for folder in FOLDERS:
        base = os.path.join(corpus, folder)
        if not os.path.isdir(base):
            continue
        for entry in sorted(os.listdir(base)):
            src = os.path.join(base, entry)
            read = subprocess.run([cli, "read", src, "--json"], capture_output=True, env=env)
            if read.returncode != 0:
                print("FAIL %s: tesselon read exit %d" % (src, read.returncode))
                failures += 1
                continue
            records = json.loads(read.stdout.decode("utf-8"))
            seqs = ["".join(c for c in r["sequence"] if c not in GAPS) for r in records]
            for fmt, bio_fmt in (("fasta", "fasta"), ("genbank", "genbank")):
                if fmt == "genbank" and any(r["type"] not in (1, 2) for r in records):
                    # Our LOCUS line names proteins "PRT" and ambiguous
                    # nucleotides "NUC"; Biopython accepts only DNA/RNA there.
                    print("skip %s -> genbank: Biopython refuses the molecule names PRT and NUC" % src)
                    continue
                out = os.path.join(scratch, "%s_%s.%s" % (folder, entry, fmt))
                conv = subprocess.run([cli, "convert", src, out, "--to", fmt], capture_output=True, env=env)
                if conv.returncode != 0:
                    print("FAIL %s -> %s: exit %d %s" % (src, fmt, conv.returncode, conv.stderr.decode()))
                    failures += 1
                    continue
                with warnings.catch_warnings():
                    warnings.simplefilter("ignore", BiopythonParserWarning)
                    back = list(SeqIO.parse(out, bio_fmt))
                if fmt == "fasta":
                    names = unique_names([r["name"] for r in records], 255)
                    got_names = [b.id for b in back]
                else:
                    # LOCUS lines carry the whole name, however long.
                    names = [r["name"].strip() for r in records]
                    got_names = [b.name for b in back]
                got = [str(b.seq) for b in back]
                problems = []
                if len(back) != len(records):
                    problems.append("%d records, expected %d" % (len(back), len(records)))
                else:
                    for i, (want, have) in enumerate(zip(seqs, got)):
                        if want.upper() != have.upper() or len(back[i]) != len(want):
                            problems.append("record %d: sequence differs (%d vs %d)" % (i, len(have), len(want)))
                        # An empty name leaves the field to Biopython's own idea.
                        if names[i] and names[i] != got_names[i]:
                            problems.append("record %d: name %r, expected %r" % (i, got_names[i], names[i]))
                if problems:
                    failures += 1
                    print("FAIL %s -> %s: %s" % (src, fmt, "; ".join(problems[:5])))
                checked += 1
    print("%d conversions checked, %d failed" % (checked, failures))
    if checked == 0:
        print("corpus absent: skipped")
        return 77
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
