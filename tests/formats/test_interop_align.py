#!/usr/bin/env python3
"""Peers read what our alignment writers write.

An aligned FASTA file goes through `tesselon convert` into Clustal, PHYLIP,
Nexus and MSF; Biopython's AlignIO and EMBOSS seqret read each result and must
find the same names (as our writers shorten them) and the same aligned texts
(compared without regard to case and gap symbol). The MSF checksums we write
must equal those seqret writes for the same aligned texts.

A protein alignment whose names hold blanks and Nexus punctuation (read from
PIR, whose names may hold them) goes into Nexus and Clustal: the Nexus data
type must be one the peers know, quoted Nexus names must read back whole and
Clustal names come out with "_" for blanks.

Usage: test_interop_align.py TESSELON_CLI
Exit 77 (skipped) when neither Biopython nor seqret is installed.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

try:
    from Bio import AlignIO
except ImportError:  # pragma: no cover - depends on the machine
    # CMake may have found another python3 than the system one that carries
    # the distribution's Biopython; try that one once.
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3") \
            and not os.environ.get("TESSELON_INTEROP_REEXEC"):
        os.environ["TESSELON_INTEROP_REEXEC"] = "1"
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    AlignIO = None

SKIP = 77

# Equal lengths, gaps of every kind (terminal ones too), a long name that the
# 8-character writers shorten and two names that collide when cut.
RECORDS = [
    ("Escherichia_coli_K12", "ATGCGTACGT--ACGTTAGC" * 4 + "ACGTAC"),
    ("alignment_one", "ATGC-TACGTAAACGT.AGC" * 4 + "ACG~AC"),
    ("alignment_two", "ATGCGTAC-TAAACGTTAGC" * 4 + "-CGTAC"),
    ("short", "-TGCGTACGTAAACGTTAGC" * 4 + "ACGTA-"),
]


# For the checksums: EMBOSS writes terminal gaps as "~" and sums that form,
# while our writer writes every gap as ".", so these texts have inner gaps only.
# Protein, with names that are not one word. Read from PIR, where a name is
# the whole rest of the header line.
NAMED_RECORDS = [
    ("seq one", "MKVLAAG-IVGLLW"),
    ("it's", "MKVLSAG-IVGLLW"),
    ("a-b (x)", "MKVL-AGGIVGLLW"),
    ("plain", "MKVLAAGAIVGLLW"),
]


CHECKSUM_RECORDS = [
    ("first", "ATGCGTACGT--ACGTTAGC" * 3 + "acgtac"),
    ("second", "ATGC-TACGTAAACGT.AGC" * 3 + "ACG~AC"),
    ("third", "MKVLAAGIVG.ALLA-AAHA" * 3 + "WWYYPP"),
]


def shorten8(names):
    """The writers' unique 8-character names: cut to 8, "%.6s~%d" on clashes,
    trimmed, spaces as underscores."""
    out = []
    for name in names:
        base = name[:8]
        cand, k = base, 0
        while cand in out:
            k += 1
            cand = "%s~%d" % (base[:6], k)
        out.append(cand)
    return [n.strip().replace(" ", "_") for n in out]


def canon(text):
    return re.sub(r"[-.~]", "-", text.upper())


def expected(fmt):
    names = [n for n, _ in RECORDS]
    if fmt == "clustal":
        names = [n[:11] for n in names]
    elif fmt in ("phylip", "msf"):
        names = shorten8(names)
    return [(n, canon(s)) for n, s in zip(names, (s for _, s in RECORDS))]


def run(args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


# Peers that cannot read a format as we write it, and why.
KNOWN_REFUSALS = {
    # Biopython wants a "!!NA_MULTIPLE_ALIGNMENT" / "PileUp" line before the
    # MSF header; our header line is the GCG one without it (seqret reads it).
    ("Biopython", "msf"),
}

# EMBOSS 6.6 matches the matrix names of a Nexus file against its taxlabels
# without removing quotes, so it reports any quoted name as an unknown taxon
# (it writes such names unquoted itself, which other readers split).
KNOWN_NAMED_REFUSALS = {
    ("seqret", "nexus"),
}


def read_biopython(path, fmt):
    aln = AlignIO.read(path, {"clustal": "clustal", "phylip": "phylip", "nexus": "nexus", "msf": "msf"}[fmt])
    return [(rec.id, canon(str(rec.seq))) for rec in aln]


def read_seqret(path, fmt):
    out = run(["seqret", "-auto", "-sequence", "%s::%s" % (fmt, path), "-outseq", "fasta::stdout"])
    records = []
    for block in out.split(">")[1:]:
        lines = block.splitlines()
        records.append((lines[0].split()[0], canon("".join(lines[1:]))))
    return records


def msf_checks(path):
    checks = {}
    total = None
    with open(path) as f:
        for line in f:
            m = re.search(r"Name:\s+(\S+).*?Check:\s+(\d+)", line)
            if m:
                checks[m.group(1)] = int(m.group(2))
            elif total is None:
                m = re.search(r"MSF:.*Check:\s+(\d+)", line)
                if m:
                    total = int(m.group(1))
            if line.startswith("//"):
                break
    return checks, total


def main():
    cli = sys.argv[1]
    have_seqret = shutil.which("seqret") is not None
    if AlignIO is None and not have_seqret:
        print("skipped: neither Biopython nor EMBOSS seqret is installed")
        return SKIP

    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        fasta = os.path.join(tmp, "in.fa")
        with open(fasta, "w") as f:
            for name, seq in RECORDS:
                f.write(">%s\n%s\n" % (name, seq))

        for fmt, ext in (("clustal", "aln"), ("phylip", "phy"), ("nexus", "nex"), ("msf", "msf")):
            out = os.path.join(tmp, "out." + ext)
            run([cli, "convert", fasta, out, "--to", fmt, "--line-end", "lf", "--pad"])
            want = expected(fmt)
            readers = []
            if AlignIO is not None:
                readers.append(("Biopython", read_biopython))
            if have_seqret:
                readers.append(("seqret", read_seqret))
            for peer, reader in readers:
                if (peer, fmt) in KNOWN_REFUSALS:
                    continue
                try:
                    got = reader(out, fmt)
                except Exception as e:  # report, go on with the others
                    failures.append("%s cannot read our %s: %s" % (peer, fmt, e))
                    continue
                if got != want:
                    failures.append("%s reads our %s as %r, expected %r" % (peer, fmt, got, want))
                else:
                    print("ok: %s reads our %s" % (peer, fmt))

        pir = os.path.join(tmp, "named.pir")
        with open(pir, "w") as f:
            for name, seq in NAMED_RECORDS:
                f.write(">P1;%s\nprotein\n%s\n" % (name, seq))
        for fmt, ext in (("nexus", "nex"), ("clustal", "aln")):
            out = os.path.join(tmp, "named." + ext)
            run([cli, "convert", pir, out, "--to", fmt, "--line-end", "lf", "--pad"])
            if fmt == "nexus":
                with open(out) as f:
                    if "datatype=protein" not in f.read():
                        failures.append("our protein Nexus does not say datatype=protein")
                want = [(n, canon(s)) for n, s in NAMED_RECORDS]
            else:
                want = [(n[:11].replace(" ", "_"), canon(s)) for n, s in NAMED_RECORDS]
            readers = []
            if AlignIO is not None:
                readers.append(("Biopython", read_biopython))
            if have_seqret:
                readers.append(("seqret", read_seqret))
            for peer, reader in readers:
                if (peer, fmt) in KNOWN_NAMED_REFUSALS:
                    continue
                try:
                    got = reader(out, fmt)
                except Exception as e:  # report, go on with the others
                    failures.append("%s cannot read our %s with odd names: %s" % (peer, fmt, e))
                    continue
                if got != want:
                    failures.append("%s reads our %s with odd names as %r, expected %r" % (peer, fmt, got, want))
                else:
                    print("ok: %s reads our %s with odd names" % (peer, fmt))

        if have_seqret:
            source = os.path.join(tmp, "check.fa")
            with open(source, "w") as f:
                for name, seq in CHECKSUM_RECORDS:
                    f.write(">%s\n%s\n" % (name, seq))
            ours = os.path.join(tmp, "ours.msf")
            run([cli, "convert", source, ours, "--to", "msf", "--line-end", "lf", "--pad"])
            ref = os.path.join(tmp, "ref.msf")
            run(["seqret", "-auto", "-sequence", source, "-outseq", "msf::" + ref])
            our_checks, our_total = msf_checks(ours)
            ref_checks, ref_total = msf_checks(ref)
            if our_checks != ref_checks or our_total != ref_total:
                failures.append("MSF checksums differ: ours %r total %r, seqret %r total %r"
                                % (our_checks, our_total, ref_checks, ref_total))
            else:
                print("ok: MSF checksums equal seqret's (total %d)" % our_total)

    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
