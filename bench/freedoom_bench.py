#!/usr/bin/env python3
"""Benchmark of zyk on every level of the Freedoom WADs, and the output guard's checksum table.

Usage: bench/freedoom_bench.py [options] BUILD_DIR

Runs BUILD_DIR/zyk on a copy of every level of freedoom1.wad, freedoom2.wad
and freedm.wad (from /usr/share/games/doom), in the default mode and with
-PERFECT, --runs times each, and prints a Markdown table per WAD: level,
sectors, median wall seconds, % of ones in the written REJECT, % of ones in
the REJECT shipped with the WAD, the pairs zyk marks visible that the
shipped lump rejects ("seen+") and the pairs the shipped lump marks visible
that zyk rejects ("seen-"). Each WAD ends with the sum of the medians and
the pooled % (rejected pairs of all levels over the sum of n * n). Last it
prints the peak resident memory of the run on the level with the most
sectors.

Options:
  --runs N           runs per level and mode (default 3)
  --modes LIST       default,perfect (default: both)
  --wads LIST        WAD names (default: freedoom1.wad,freedoom2.wad,freedm.wad)
  --levels LIST      only these levels (e.g. MAP12,E1M1)
  --checksums FILE   write the table of REJECT checksums (one line per level
                     and mode) that tests/driver/output_guard_test.cpp reads
  --check FILE       compare every written REJECT with that table; exit 1 on
                     any difference
  --out FILE         also write the tables to FILE (e.g. bench/RESULTS.md)

The environment (ZYK_THREADS among it) is passed on to zyk. The checksum is
64-bit FNV-1a over the bytes of the REJECT lump.
"""

import argparse
import datetime
import os
import re
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

DOOM_DIR = "/usr/share/games/doom"
LEVEL_NAME = re.compile(rb"^(E\dM\d|MAP\d\d)$")
MODES = {"default": [], "perfect": ["-perfect"]}
GNU_TIME = "/usr/bin/time"


def directory(path):
    with open(path, "rb") as f:
        data = f.read()
    count, offset = struct.unpack("<ii", data[4:12])
    entries = []
    for i in range(count):
        pos, size = struct.unpack("<ii", data[offset + 16 * i:offset + 16 * i + 8])
        name = data[offset + 16 * i + 8:offset + 16 * i + 16].rstrip(b"\0")
        entries.append((pos, size, name))
    return data, entries


def levels_of(path):
    """{level name: (sector count, REJECT bytes)} in directory order."""
    data, entries = directory(path)
    result = {}
    for i, (_, _, name) in enumerate(entries):
        if not (LEVEL_NAME.match(name) and i + 1 < len(entries) and entries[i + 1][2] == b"THINGS"):
            continue
        lumps = {}
        for pos, size, lump in entries[i + 1:]:
            if LEVEL_NAME.match(lump):
                break
            lumps.setdefault(lump, data[pos:pos + size])
        result[name.decode()] = (len(lumps[b"SECTORS"]) // 26, lumps.get(b"REJECT", b""))
    return result


def fnv1a64(data):
    h = 0xCBF29CE484222325
    for b in data:
        h = ((h ^ b) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return h


def ones(reject, n):
    """Set bits among the n * n pair bits."""
    total = n * n
    full = total // 8
    count = sum(bin(b).count("1") for b in reject[:full])
    if total % 8 and full < len(reject):
        count += bin(reject[full] & ((1 << (total % 8)) - 1)).count("1")
    return count


def differences(ours, shipped, n):
    """(pairs we see that the shipped lump rejects, pairs it sees that we reject)."""
    total = n * n
    full = total // 8
    tail = (1 << (total % 8)) - 1
    seen_more = seen_less = 0
    for j in range(min(len(ours), len(shipped), (total + 7) // 8)):
        a, b = ours[j], shipped[j]
        if j == full:
            a &= tail
            b &= tail
        seen_more += bin(~a & b & 0xFF).count("1")
        seen_less += bin(a & ~b & 0xFF).count("1")
    return seen_more, seen_less


def timed_run(args, work, what, timeout=None):
    """(wall seconds, peak KiB) of one zyk run, or None after `timeout`
    seconds; a run that fails ends the benchmark with its output.

    The peak memory comes from GNU time when it is installed: a child forked
    by this Python process would count the Python process's memory too."""
    peak_file = os.path.join(work, "peak")
    if os.path.exists(GNU_TIME):
        args = [GNU_TIME, "-f", "%M", "-o", peak_file] + args
    start = time.perf_counter()
    try:
        proc = subprocess.run(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=timeout)
    except subprocess.TimeoutExpired:
        return None
    seconds = time.perf_counter() - start
    if proc.returncode != 0:
        sys.exit(f"zyk failed on {what} (status {proc.returncode}):\n"
                 + proc.stdout.decode(errors="replace")[-2000:])
    peak = 0
    if os.path.exists(peak_file):
        with open(peak_file) as f:
            peak = int(f.read().split()[-1])
    return seconds, peak


def run_once(zyk, work, level, mode):
    """(wall seconds, peak KiB, REJECT bytes) of one run writing work/out.wad."""
    out = os.path.join(work, "out.wad")
    args = [zyk, os.path.join(work, "in.wad"), out, "-" + level, "-nomap"] + MODES[mode]
    seconds, peak = timed_run(args, work, f"{level} {mode}")
    return seconds, peak, levels_of(out)[level][1]


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("build")
    p.add_argument("--runs", type=int, default=3)
    p.add_argument("--modes", default="default,perfect")
    p.add_argument("--wads", default="freedoom1.wad,freedoom2.wad,freedm.wad")
    p.add_argument("--levels", default="")
    p.add_argument("--checksums")
    p.add_argument("--check")
    p.add_argument("--out")
    a = p.parse_args()
    load = os.getloadavg()[0]
    zyk = os.path.join(a.build, "zyk")
    modes = a.modes.split(",")
    only = set(a.levels.split(",")) if a.levels else None
    expected = {}
    if a.check:
        with open(a.check) as f:
            for line in f:
                if line.strip() and not line.startswith("#"):
                    wad, level, mode, _, _, checksum = line.split()
                    expected[(wad, level, mode)] = checksum
    lines = []
    sums = []
    failures = 0
    largest = None  # (sectors, wad, level, peak KiB)

    def say(text=""):
        print(text, flush=True)
        lines.append(text)

    with tempfile.TemporaryDirectory() as work:
        for wad in a.wads.split(","):
            src = os.path.join(DOOM_DIR, wad)
            if not os.path.exists(src):
                continue
            shutil.copyfile(src, os.path.join(work, "in.wad"))
            levels = levels_of(src)
            for mode in modes:
                say(f"### {wad}, {'default mode' if mode == 'default' else '-PERFECT'}")
                say()
                say("| level | sectors | median s | % ones | % ones shipped | seen+ | seen- |")
                say("|---|---:|---:|---:|---:|---:|---:|")
                total_s = 0.0
                total_ones = total_shipped = total_pairs = 0
                for level, (n, shipped) in levels.items():
                    if only and level not in only:
                        continue
                    times = []
                    peak = 0
                    reject = None
                    for _ in range(a.runs):
                        seconds, kib, reject = run_once(zyk, work, level, mode)
                        times.append(seconds)
                        peak = max(peak, kib)
                    median = statistics.median(times)
                    o, so = ones(reject, n), ones(shipped, n)
                    more, less = differences(reject, shipped, n)
                    total_s += median
                    total_ones += o
                    total_shipped += so
                    total_pairs += n * n
                    say(f"| {level} | {n} | {median:.3f} | {100 * o / (n * n):.1f} | "
                        f"{100 * so / (n * n):.1f} | {more} | {less} |")
                    checksum = f"{fnv1a64(reject):016x}"
                    sums.append(f"{wad} {level} {mode} {n} {o} {checksum}")
                    key = (wad, level, mode)
                    if a.check and key in expected and expected[key] != checksum:
                        print(f"CHANGED: {wad} {level} {mode}: {checksum}, table has "
                              f"{expected[key]}", file=sys.stderr)
                        failures += 1
                    if largest is None or (n, peak) > (largest[0], largest[3]):
                        largest = (n, wad, level, peak)
                if total_pairs:
                    say(f"| **total** | | **{total_s:.2f}** | **{100 * total_ones / total_pairs:.1f}** "
                        f"| **{100 * total_shipped / total_pairs:.1f}** | | |")
                say()
    if largest:
        peak = f"{largest[3] / 1024:.1f} MiB" if largest[3] else "unknown (no GNU time)"
        say(f"Peak memory on the largest level ({largest[1]} {largest[2]}, {largest[0]} sectors): "
            f"{peak}")
    if a.checksums:
        with open(a.checksums, "w") as f:
            f.write("# wad level mode sectors ones fnv1a64-of-REJECT (bench/freedoom_bench.py --checksums)\n")
            f.write("\n".join(sums) + "\n")
    if a.out:
        with open(a.out, "w") as f:
            f.write(f"# Benchmark of zyk on the Freedoom levels\n\n"
                    f"{datetime.date.today().isoformat()}, {os.cpu_count()} cores, "
                    f"ZYK_THREADS={os.environ.get('ZYK_THREADS', 'unset')}, {a.runs} runs per "
                    f"level and mode, load average at the start "
                    f"{load:.2f}; made by `bench/freedoom_bench.py`.\n\n")
            f.write("\n".join(lines) + "\n")
    if a.check:
        print(f"{failures} of {len(sums)} tables differ from {a.check}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
