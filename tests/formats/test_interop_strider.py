#!/usr/bin/env python3
"""Strider text written by EMBOSS seqret, read by us.

Every FASTA and GenBank file of the corpus is converted by seqret to Strider
(-osformat2 strider); `tesselon read --json` must recognise each output as
Strider and give seqret's records: the name (the first word after the DNA
marker, as seqret writes it, a trailing comma included) and the sequence
(case aside) that seqret itself reads back from its own output.

Usage: test_interop_strider.py TESSELON_CLI CORPUS_DIR SCRATCH_DIR
"""
import json
import os
import shutil
import subprocess
import sys

SEQRET = shutil.which("seqret")
if SEQRET is None:
    print("EMBOSS seqret is not installed: skipped")
    sys.exit(77)

cli, corpus, scratch = sys.argv[1:4]
if not os.path.isdir(corpus):
    print("corpus folder absent: skipped")
    sys.exit(77)
os.makedirs(scratch, exist_ok=True)


def seqret(args):
    return subprocess.run([SEQRET, "-auto", "-warning", "N"] + args, capture_output=True, text=True)


def seqret_fasta(path):
    """Records of a Strider file as seqret reads it: [(name, sequence)]."""
    out = seqret(["-sformat1", "strider", path, "-osformat2", "fasta", "-stdout"])
    records = []
    for line in out.stdout.splitlines():
        if line.startswith(">"):
            records.append([line[1:].split()[0] if line[1:].split() else "", ""])
        elif records:
            records[-1][1] += line.strip()
    return records


checked = 0
failures = []
for folder in ("fasta", "genbank"):
    base = os.path.join(corpus, folder)
    if not os.path.isdir(base):
        continue
    for name in sorted(os.listdir(base)):
        src = os.path.join(base, name)
        out = os.path.join(scratch, name + ".strider")
        if seqret([src, "-osformat2", "strider", "-outseq", out]).returncode != 0 or not os.path.exists(out):
            continue
        expected = seqret_fasta(out)
        if not expected:
            continue
        run = subprocess.run([cli, "read", "--json", out], capture_output=True, text=True)
        if run.returncode != 0:
            failures.append(f"{name}: tesselon read failed: {run.stderr.strip()}")
            continue
        detect = subprocess.run([cli, "detect", out], capture_output=True, text=True)
        if "Strider" not in detect.stdout:
            failures.append(f"{name}: not recognised as Strider: {detect.stdout.strip()}")
        records = json.loads(run.stdout)
        if len(records) != len(expected):
            failures.append(f"{name}: {len(records)} records, seqret {len(expected)}")
            continue
        with open(out) as f:
            marker_names = [l.split("DNA sequence  ", 1)[1].split()[0] for l in f if "DNA sequence  " in l]
        for i, (rec, (_, seq)) in enumerate(zip(records, expected)):
            if rec["name"] != marker_names[i]:
                failures.append(f"{name}#{i}: name {rec['name']!r}, written {marker_names[i]!r}")
            if rec["sequence"].upper() != seq.upper() or rec["length"] != len(seq):
                failures.append(f"{name}#{i}: sequence differs ({rec['length']} against {len(seq)})")
        checked += 1

for f in failures:
    print(f)
print(f"{checked} seqret Strider files read, {len(failures)} differences")
sys.exit(1 if failures or checked == 0 else 0)
