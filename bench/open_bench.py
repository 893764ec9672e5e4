#!/usr/bin/env python3
"""Benchmark of zyk -PERFECT on open levels, and the checksum table of their REJECT lumps.

Usage: bench/open_bench.py [options] BUILD_DIR

Generates the levels of tools/open_levels.py (families hall, field and halls
at the sizes --k) in a temporary directory, adds open-arena.wad (a real
open deathmatch level, from --arena) when it exists, and runs BUILD_DIR/zyk
on a copy of each, in the modes asked for, --runs times each. Prints a
Markdown table: level, sectors, median wall seconds, % of ones, and the peak
resident memory (GNU time, when installed).

Options:
  --runs N          runs per level and mode (default 3)
  --modes LIST      default,perfect (default: perfect)
  --families LIST   hall,field,halls (default: all three)
  --k LIST          sizes (default: 4,8,16,32)
  --arena FILE      open-arena.wad (default: tests/data/levels/open-arena.wad
                    in the source tree; skipped when missing)
  --timeout S       give up on a run after S seconds (default 600)
  --checksums FILE  write the table of REJECT checksums (one line per level
                    and mode)
  --check FILE      compare every written REJECT with that table; exit 1 on
                    any difference or a level missing from it
  --out FILE        also write the table to FILE
  --baseline DIR    also run DIR/zyk, alternating with BUILD_DIR/zyk run by
                    run, and add its median and the ratio to the table (its
                    tables are not checked)

The checksum is 64-bit FNV-1a over the bytes of the REJECT lump, as in
bench/freedoom_bench.py.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
from freedoom_bench import MODES, fnv1a64, levels_of, ones, timed_run  # noqa: E402

GENERATOR = os.path.join(ROOT, "tools", "open_levels.py")
ARENA = os.path.join(ROOT, "tests", "data", "levels", "open-arena.wad")


def run_once(zyk, work, wad, level, mode, timeout):
    """(wall seconds, peak KiB, REJECT bytes), or None after the timeout."""
    src = os.path.join(work, "in.wad")
    out = os.path.join(work, "out.wad")
    shutil.copyfile(wad, src)
    args = [zyk, src, out, "-" + level, "-nomap"] + MODES[mode]
    result = timed_run(args, work, f"{wad} {mode}", timeout)
    if result is None:
        return None
    return result[0], result[1], levels_of(out)[level][1]


def read_table(path):
    table = {}
    with open(path) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                name, mode, _, _, checksum = line.split()
                table[(name, mode)] = checksum
    return table


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("build")
    p.add_argument("--runs", type=int, default=3)
    p.add_argument("--modes", default="perfect")
    p.add_argument("--families", default="hall,field,halls")
    p.add_argument("--k", default="4,8,16,32")
    p.add_argument("--arena", default=ARENA)
    p.add_argument("--timeout", type=float, default=600)
    p.add_argument("--checksums")
    p.add_argument("--check")
    p.add_argument("--out")
    p.add_argument("--baseline")
    a = p.parse_args()
    zyk = os.path.join(a.build, "zyk")
    base = os.path.join(a.baseline, "zyk") if a.baseline else None
    expected = read_table(a.check) if a.check else {}
    lines, sums, failures = [], [], 0

    def say(text=""):
        print(text, flush=True)
        lines.append(text)

    with tempfile.TemporaryDirectory() as work:
        levels = []  # (name, wad path, level marker)
        for family in a.families.split(","):
            for k in a.k.split(","):
                name = f"{family}-{k}"
                path = os.path.join(work, name + ".wad")
                subprocess.run([sys.executable, GENERATOR, path, "--family", family, "-k", k],
                               check=True)
                levels.append((name, path, "MAP01"))
        if a.arena and os.path.exists(a.arena):
            levels.append(("open-arena", a.arena, "E2M1"))
        for mode in a.modes.split(","):
            say(f"### {'default mode' if mode == 'default' else '-PERFECT'}")
            say()
            extra = " baseline median s | ratio |" if base else ""
            say("| level | sectors | median s | runs | % ones | peak MiB |" + extra)
            say("|---|---:|---:|---:|---:|---:|" + ("---:|---:|" if base else ""))
            for name, path, level in levels:
                n = levels_of(path)[level][0]
                times, base_times, peak, reject = [], [], 0, None
                for _ in range(a.runs):
                    if base:
                        before = run_once(base, work, path, level, mode, a.timeout)
                        base_times.append(before[0] if before else float("inf"))
                    result = run_once(zyk, work, path, level, mode, a.timeout)
                    if result is None:
                        break
                    times.append(result[0])
                    peak = max(peak, result[1])
                    reject = result[2]
                if reject is None:
                    say(f"| {name} | {n} | > {a.timeout:.0f} | 0 | | |")
                    failures += 1 if a.check else 0
                    continue
                o = ones(reject, n)
                median = statistics.median(times)
                line = (f"| {name} | {n} | {median:.3f} | {len(times)} | "
                        f"{100 * o / (n * n):.1f} | {peak / 1024:.1f} |")
                if base:
                    base_median = statistics.median(base_times)
                    line += f" {base_median:.3f} | {base_median / median:.1f} |"
                say(line)
                checksum = f"{fnv1a64(reject):016x}"
                sums.append(f"{name} {mode} {n} {o} {checksum}")
                if a.check and expected.get((name, mode)) != checksum:
                    print(f"CHANGED: {name} {mode}: {checksum}, table has "
                          f"{expected.get((name, mode), 'nothing')}", file=sys.stderr)
                    failures += 1
            say()
    if a.checksums:
        with open(a.checksums, "w") as f:
            f.write("# level mode sectors ones fnv1a64-of-REJECT (bench/open_bench.py --checksums)\n")
            f.write("\n".join(sums) + "\n")
    if a.out:
        with open(a.out, "w") as f:
            f.write("\n".join(lines) + "\n")
    if a.check:
        print(f"{failures} of {len(sums)} tables differ from {a.check}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
