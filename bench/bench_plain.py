#!/usr/bin/env python3
"""Whole-process conversions timed against peer tools, side by side.

    bench/bench_plain.sh [BUILD_DIR] [SIZE_MB]

Generated data (DNA records of 1,000 bases, 60 per line; GenBank and the
other formats from the same records) at SIZE_MB (default 50) of FASTA and at
four times that. Every tool writes to a real file. Each row is run RUNS
times (default 5), the tools of a row alternating, and the median wall time
is shown with the peak resident memory of the whole process
(/usr/bin/time). Printed per row: our time and memory, the peer's time, our
time as a multiple of the peer's beside the target, our peak memory as a
multiple of the input beside its target (1.3 x input + 8 MiB), and the ratio
of our time at four times the size to our time at the base size (linear:
at most 4.5).

Environment: RUNS; SKIP_LARGE=1 leaves out the runs at four times the size
(and the linearity column); PEERS_LARGE=0 times only tesselon at that size.
The inputs of EMBL, PIR, Swiss-Prot, Clustal, MSF, Nexus and PHYLIP are
written by EMBOSS seqret from generated FASTA; rows whose peer is missing are
left out. Generated files are removed afterwards.
"""
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

BUILD_DIR = sys.argv[1] if len(sys.argv) > 1 else "build-release"
SIZE_MB = int(sys.argv[2]) if len(sys.argv) > 2 else 50
RUNS = int(os.environ.get("RUNS", "5"))
SKIP_LARGE = os.environ.get("SKIP_LARGE", "0") == "1"
PEERS_LARGE = os.environ.get("PEERS_LARGE", "1") == "1"
CLI = os.path.join(BUILD_DIR, "bin", "tesselon")
MEM_FACTOR, MEM_EXTRA_MIB = 1.3, 8


def have(tool):
    return shutil.which(tool) is not None


def run_measured(cmd, stdout_path=None):
    """Wall seconds and peak RSS (KiB) of one run of cmd."""
    out = open(stdout_path, "wb") if stdout_path else subprocess.DEVNULL
    timing = os.path.join(WORK, "time.txt")
    try:
        start = time.perf_counter()
        rc = subprocess.call(["/usr/bin/time", "-f", "%M", "-o", timing] + cmd,
                             stdout=out, stderr=subprocess.DEVNULL)
        wall = time.perf_counter() - start
    finally:
        if stdout_path:
            out.close()
    if rc != 0:
        raise RuntimeError("failed: " + " ".join(cmd))
    with open(timing) as f:
        peak = int(f.read().split()[-1])
    return wall, peak


def measure(commands):
    """commands: {name: (argv, stdout file or None)}; alternated, RUNS times.
    Returns {name: (median wall, max peak KiB)}; a tool that fails is left
    out (and named on standard error)."""
    walls = {n: [] for n in commands}
    peaks = {n: 0 for n in commands}
    failed = set()
    for _ in range(RUNS):
        for name, (argv, stdout_path) in commands.items():
            if name in failed:
                continue
            try:
                w, m = run_measured(argv, stdout_path)
            except RuntimeError as e:
                print("  (%s)" % e, file=sys.stderr)
                failed.add(name)
                continue
            walls[name].append(w)
            peaks[name] = max(peaks[name], m)
    return {n: (statistics.median(walls[n]), peaks[n]) for n in commands if n not in failed}


# ---------------------------------------------------------------- inputs

def make_records(n, seed, alphabet="ACGT", length=1000):
    rnd = random.Random(seed)
    pool = "".join(rnd.choice(alphabet) for _ in range(1 << 20))
    pool += pool[:length]
    for i in range(n):
        start = rnd.randrange(0, 1 << 20)
        yield i, pool[start:start + length]


def write_fasta(path, records):
    with open(path, "w") as f:
        for i, seq in records:
            f.write(">seq%07d generated record %d\n" % (i, i))
            for p in range(0, len(seq), 60):
                f.write(seq[p:p + 60] + "\n")


def write_genbank(path, records):
    with open(path, "w") as f:
        for i, seq in records:
            name = "GEN%07d" % i
            f.write("LOCUS       %-10s%18d bp    DNA     linear   SYN 05-MAR-2026\n" % (name, len(seq)))
            f.write("DEFINITION  Generated record %d.\nACCESSION   %s\nVERSION     %s.1\n" % (i, name, name))
            f.write("FEATURES             Location/Qualifiers\n     source          1..%d\n" % len(seq))
            f.write("ORIGIN      \n")
            low = seq.lower()
            for p in range(0, len(seq), 60):
                chunk = low[p:p + 60]
                f.write("%9d %s\n" % (p + 1, " ".join(chunk[k:k + 10] for k in range(0, len(chunk), 10))))
            f.write("//\n")


def write_alignment(path, rows, columns, seed):
    """Aligned FASTA: related rows with scattered gaps, all of one length."""
    rnd = random.Random(seed)
    ref = [rnd.choice("ACGT") for _ in range(columns)]
    with open(path, "w") as f:
        for i in range(rows):
            row = list(ref)
            for _ in range(columns // 50):
                row[rnd.randrange(columns)] = rnd.choice("ACGT-")
            text = "".join(row)
            f.write(">aln%06d\n" % i)
            for p in range(0, columns, 60):
                f.write(text[p:p + 60] + "\n")


def seqret(src, src_fmt, dst, dst_fmt):
    subprocess.check_call(["seqret", "-sequence", "%s::%s" % (src_fmt, src), "-outseq",
                           "%s::%s" % (dst_fmt, dst), "-auto"], stderr=subprocess.DEVNULL)


def mb(path):
    return os.path.getsize(path) / 1e6


# ---------------------------------------------------------------- rows

def tesselon(src, dst, fmt):
    return ([CLI, "--profile", os.path.join(WORK, "profile.ini"), "convert", src, dst, "--to", fmt,
             "--keep-gaps"], None)


HEADER = ("| conversion | input | tesselon | peak memory | peer | peer time | ratio (target) |"
          " memory / input (target) |\n|---|---|---|---|---|---|---|---|")


def row(label, src, ours_fmt, peer, peer_cmd, target):
    """Measures one conversion, prints its line of the table and returns it."""
    out = os.path.join(WORK, "out.ours")
    commands = {"tesselon": tesselon(src, out, ours_fmt)}
    if peer_cmd is not None:
        commands[peer] = peer_cmd
    r = {"label": label, "peer": peer, "target": target, "res": measure(commands), "input": os.path.getsize(src)}
    print_row(r)
    return r


def print_row(r):
    if "tesselon" not in r["res"]:
        print("| %s | %.0f MB | failed |" % (r["label"], r["input"] / 1e6), flush=True)
        return
    ours, peak = r["res"]["tesselon"]
    peak_mib = peak / 1024
    input_mib = r["input"] / 1048576
    mem_ok = peak_mib <= MEM_FACTOR * input_mib + MEM_EXTRA_MIB
    cells = [r["label"], "%.0f MB" % (r["input"] / 1e6), "%.3f s" % ours, "%.0f MiB" % peak_mib]
    if r["peer"] in r["res"]:
        peer_time = r["res"][r["peer"]][0]
        ratio = ours / peer_time
        cells += [r["peer"], "%.3f s" % peer_time,
                  "%.2fx (<= %.2f) %s" % (ratio, r["target"], "met" if ratio <= r["target"] else "NOT met")]
    else:
        cells += [r["peer"] + " (not timed)", "", ""]
    cells.append("%.2f (<= %.1f + %d MiB) %s" % (peak_mib / input_mib, MEM_FACTOR, MEM_EXTRA_MIB,
                                                 "met" if mem_ok else "NOT met"))
    print("| " + " | ".join(cells) + " |", flush=True)


def print_linearity(base, large):
    print("\n| conversion | tesselon at 1x | at 4x | ratio (<= 4.5) |\n|---|---|---|---|")
    seen = set()
    for r in base:
        big = large.get(r["label"])
        if r["label"] in seen or not big or "tesselon" not in r["res"] or "tesselon" not in big["res"]:
            continue
        seen.add(r["label"])
        t1, t4 = r["res"]["tesselon"][0], big["res"]["tesselon"][0]
        print("| %s | %.3f s | %.3f s | %.2f %s |" % (r["label"], t1, t4, t4 / t1, "met" if t4 / t1 <= 4.5 else "NOT met"))


def startup():
    one = os.path.join(WORK, "one.fa")
    with open(one, "w") as f:
        f.write(">one\nACGT\n")
    n = 40
    results = {}
    tools = {"tesselon": [CLI, "--profile", os.path.join(WORK, "profile.ini"), "convert", one,
                          os.path.join(WORK, "one.out"), "--to", "fasta"]}
    if have("seqtk"):
        tools["seqtk"] = ["seqtk", "seq", one]
    times = {k: [] for k in tools}
    for _ in range(n):
        for name, argv in tools.items():
            start = time.perf_counter()
            subprocess.call(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            times[name].append(time.perf_counter() - start)
    for name in tools:
        results[name] = statistics.median(times[name]) * 1000
    line = "start-up (one record, median of %d): tesselon %.1f ms (target < 5 ms: %s)" % (
        n, results["tesselon"], "met" if results["tesselon"] < 5 else "NOT met")
    if "seqtk" in results:
        line += ", seqtk %.1f ms" % results["seqtk"]
    print(line, flush=True)


def rows_for(scale, peers):
    """All rows at SIZE_MB * scale of FASTA; peers timed when asked."""
    d = os.path.join(WORK, "x%d" % scale)
    os.makedirs(d, exist_ok=True)
    n = SIZE_MB * scale * 1000000 // 1035
    fa, gb = os.path.join(d, "in.fa"), os.path.join(d, "in.gb")
    write_fasta(fa, make_records(n, 7))
    write_genbank(gb, make_records(n, 7))
    tag = "" if scale == 1 else " (4x)"
    out = []

    def peer_out(name):
        return os.path.join(d, "peer." + name)

    seqtk = (["seqtk", "seq", "-l", "60", fa], peer_out("seqtk")) if peers and have("seqtk") else None
    out.append(row("FASTA -> FASTA" + tag, fa, "fasta", "seqtk", seqtk, 1.0))
    seqkit = (["seqkit", "seq", "-w", "60", fa, "-o", peer_out("seqkit")], None) if peers and have("seqkit") else None
    out.append(row("FASTA -> FASTA" + tag, fa, "fasta", "seqkit", seqkit, 1.5))
    has_seqret = have("seqret")
    sr = lambda src, sf, df: (["seqret", "-sequence", "%s::%s" % (sf, src), "-outseq",  # noqa: E731
                               "%s::%s" % (df, peer_out("seqret")), "-auto"], None) if peers and has_seqret else None
    out.append(row("GenBank -> FASTA" + tag, gb, "fasta", "seqret", sr(gb, "genbank", "fasta"), 1 / 3))
    out.append(row("FASTA -> GenBank" + tag, fa, "genbank", "seqret", sr(fa, "fasta", "genbank"), 1 / 3))
    if not has_seqret:
        return out
    # Inputs written by seqret: EMBL and PIR from the DNA records, Swiss-Prot
    # from protein records, the alignment formats from an aligned FASTA of
    # SIZE_MB (4,000 bases per row).
    for fmt, label in (("embl", "EMBL"), ("pir", "PIR")):
        src = os.path.join(d, "in." + fmt)
        seqret(fa, "fasta", src, fmt)
        out.append(row(label + " -> FASTA" + tag, src, "fasta", "seqret", sr(src, fmt, "fasta"), 0.5))
    prot_fa, swiss = os.path.join(d, "prot.fa"), os.path.join(d, "in.swiss")
    write_fasta(prot_fa, make_records(n, 9, alphabet="ACDEFGHIKLMNPQRSTVWY", length=1000))
    seqret(prot_fa, "fasta", swiss, "swiss")
    out.append(row("Swiss-Prot -> FASTA" + tag, swiss, "fasta", "seqret", sr(swiss, "swiss", "fasta"), 0.5))
    aln = os.path.join(d, "aln.fa")
    columns = 4000
    write_alignment(aln, SIZE_MB * scale * 1000000 // (columns + columns // 60 + 12), columns, 11)
    for fmt, label in (("clustal", "Clustal"), ("msf", "MSF"), ("nexus", "Nexus"), ("phylip", "PHYLIP")):
        src = os.path.join(d, "in." + fmt)
        seqret(aln, "fasta", src, fmt)
        out.append(row(label + " -> FASTA" + tag, src, "fasta", "seqret", sr(src, fmt, "fasta"), 0.5))
    return out


def main():
    if not os.access(CLI, os.X_OK):
        print("bench_plain: %s not found; build the target tesselon first" % CLI, file=sys.stderr)
        return 2
    global WORK
    WORK = tempfile.mkdtemp(prefix="bench_plain.")
    try:
        print("Medians of %d alternating runs; FASTA of %d MB%s." %
              (RUNS, SIZE_MB, "" if SKIP_LARGE else " and %d MB" % (4 * SIZE_MB)), flush=True)
        startup()
        print(HEADER, flush=True)
        base = rows_for(1, True)
        large = {}
        if not SKIP_LARGE:
            print("\nAt four times the size:\n" + HEADER, flush=True)
            for r in rows_for(4, PEERS_LARGE):
                large[r["label"].replace(" (4x)", "")] = r
            print_linearity(base, large)
    finally:
        shutil.rmtree(WORK, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
