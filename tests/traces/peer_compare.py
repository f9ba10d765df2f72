#!/usr/bin/env python3
"""Compare `tesselon trace --json` and `tesselon read --json` on the corpus's
chromatogram files with what the peers read from the same files:

- ABI: Biopython's ABIF parser (the raw tags): the record's sequence is the
  first PBAS entry of the directory, bases PBAS 1, called bases PBAS 2, the
  four channels DATA 9..12 named by FWO_ 1, peaks PLOC 1 and PLOC 2, and the
  sample, model, lane, run date and peak spacing.
- SCF: io_lib's scf_dump: the raw base letters, their peak positions and the
  four sample channels.

Usage: peer_compare.py TESSELON CORPUS_DIR. Exits 77 (skipped) when the
corpus, Biopython or scf_dump is missing.
"""
import json
import os
import shutil
import subprocess
import sys

SKIP = 77


def reexec_with_biopython():
    """Biopython may live in the system's Python rather than the first one on
    PATH; try that one before giving up."""
    try:
        import Bio  # noqa: F401
        return True
    except ImportError:
        system = "/usr/bin/python3"
        if os.path.exists(system) and os.path.realpath(sys.executable) != os.path.realpath(system) \
                and not os.environ.get("TRACES_PEER_REEXEC"):
            os.environ["TRACES_PEER_REEXEC"] = "1"
            os.execv(system, [system] + sys.argv)
        return False


def run_json(tool, *args):
    out = subprocess.run([tool, *args], check=True, capture_output=True).stdout
    return json.loads(out.decode("utf-8"))


def abi_checks(tool, path, failures):
    from Bio import SeqIO
    record = SeqIO.read(path, "abi")
    raw = record.annotations["abif_raw"]
    name = os.path.basename(path)

    def expect(what, ours, theirs):
        if ours != theirs:
            failures.append(f"{name}: {what}: ours {str(ours)[:80]!r} != Biopython {str(theirs)[:80]!r}")

    def text(value):
        return value.decode("latin-1") if isinstance(value, bytes) else value

    first_pbas = next(k for k in raw if k.startswith("PBAS"))
    rec = run_json(tool, "read", "--json", path)[0]
    expect("record sequence (first PBAS)", rec["sequence"], text(raw[first_pbas]))
    trace = run_json(tool, "trace", "--json", path)
    expect("bases (PBAS1)", trace["bases"], text(raw.get("PBAS1", "")))
    expect("called bases (PBAS2)", trace["called_bases"], text(raw.get("PBAS2", "")))
    fwo = text(raw.get("FWO_1", "GATC"))
    for i, letter in enumerate(fwo):
        expect(f"channel {letter} (DATA{9 + i})", trace["traces"][letter], list(raw[f"DATA{9 + i}"]))
    expect("points", trace["points"], len(raw[f"DATA{9 + fwo.index('G')}"]))
    expect("peaks (PLOC1)", trace["peaks"], list(raw["PLOC1"]))
    expect("called peaks (PLOC2)", trace["called_peaks"], list(raw["PLOC2"]))
    info = trace["info"]
    if "SMPL1" in raw:
        expect("sample", info["sample"], text(raw["SMPL1"]))
    if "MODL1" in raw:
        expect("machine", info["machine"], text(raw["MODL1"]))
    if "LANE1" in raw:
        expect("lane", info["lane"], int(raw["LANE1"]))
    if "RUND1" in raw:
        d = raw["RUND1"]
        y, m, day = (d.year, d.month, d.day) if hasattr(d, "year") else map(int, str(d).split("-"))
        expect("run date", info["run_date"], f"{y:04d}-{m:02d}-{day:02d}")
    if "SPAC1" in raw:
        expect("peak spacing", "%f" % info["peak_spacing"], "%f" % raw["SPAC1"])
    expect("data range", info["data_range"], f"1 to {len(raw['DATA9'])}")


def scf_dump(path):
    """Sections of scf_dump's output: header values, bases with peaks, traces."""
    out = subprocess.run(["scf_dump", path], check=True, capture_output=True).stdout.decode("latin-1")
    section, header, bases, peaks = None, {}, [], []
    traces = {"A": [], "C": [], "G": [], "T": []}
    for line in out.splitlines():
        if line.startswith("["):
            section = line.strip("[]")
            continue
        if not line.strip():
            continue
        if section == "Header":
            value, _, key = line.partition("#")
            header[key.strip()] = value.strip()
        elif section == "Bases":
            fields = line.split()
            bases.append(fields[0])
            peaks.append(int(fields[1]))
        elif section and section.endswith("_Trace"):
            traces[section[0]].append(int(line.split()[0]))
    return header, "".join(bases), peaks, traces


def scf_checks(tool, path, failures):
    name = os.path.basename(path)
    header, bases, peaks, traces = scf_dump(path)

    def expect(what, ours, theirs):
        if ours != theirs:
            failures.append(f"{name}: {what}: ours {str(ours)[:80]!r} != scf_dump {str(theirs)[:80]!r}")

    trace = run_json(tool, "trace", "--json", path)
    expect("points", trace["points"], int(header["samples"]))
    expect("bases", trace["bases"], bases)
    expect("called bases", trace["called_bases"], bases)
    expect("peaks", trace["peaks"], [p & 0xFFFF for p in peaks])
    for letter in "ACGT":
        expect(f"channel {letter}", trace["traces"][letter], traces[letter])
    if trace["info"] is not None:
        failures.append(f"{name}: SCF files have no run information")
    rec = run_json(tool, "read", "--json", path)[0]
    # The record's sequence is the calls with an N stored as '-' read as N,
    # as io_lib's extract_seq reads them.
    expect("record sequence", rec["sequence"], bases.replace("-", "N"))


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    tool, corpus = sys.argv[1], sys.argv[2]
    if not os.path.isdir(corpus):
        print(f"skipped: corpus folder {corpus} is absent")
        return SKIP
    have_bio = reexec_with_biopython()
    have_dump = shutil.which("scf_dump") is not None
    if not have_bio and not have_dump:
        print("skipped: neither Biopython nor scf_dump is installed")
        return SKIP
    failures, checked = [], 0
    abi_dir, scf_dir = os.path.join(corpus, "abi"), os.path.join(corpus, "scf")
    if have_bio:
        for f in sorted(os.listdir(abi_dir)):
            if f == "fake.ab1":
                continue
            abi_checks(tool, os.path.join(abi_dir, f), failures)
            checked += 1
    else:
        print("note: Biopython missing, ABI files not compared")
    if have_dump:
        for f in sorted(os.listdir(scf_dir)):
            scf_checks(tool, os.path.join(scf_dir, f), failures)
            checked += 1
    else:
        print("note: scf_dump missing, SCF files not compared")
    for line in failures:
        print("FAIL", line)
    print(f"{checked} trace files compared with their peers, {len(failures)} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
