#!/usr/bin/env python3
"""Benchmark of whole-WAD runs against one run per level, on the Freedoom WADs.

Usage: bench/whole_wad_bench.py [options] BUILD_DIR

For each WAD and mode, times (wall clock, median of --runs):
  - one run over every level: `zyk in.wad out.wad -ALL [-PERFECT]`;
  - the loop a script runs without -ALL: `zyk in.wad out.wad -LEVEL -NOMAP [-PERFECT]`
    once per level, one after another (the sum of one pass over the levels);
and checks that the two leave the same REJECT lumps. Prints a Markdown table.

Options:
  --runs N      runs of each (default 5)
  --modes LIST  default,perfect (default: both)
  --wads LIST   WAD names in /usr/share/games/doom (default: freedm.wad,freedoom1.wad,freedoom2.wad)
  --no-loop     time only the whole-WAD runs
The environment (ZYK_THREADS among it) is passed on to zyk.
"""

import argparse
import os
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from freedoom_bench import DOOM_DIR, MODES, levels_of, timed_run  # noqa: E402


def run(args, work):
    return timed_run(args, work, " ".join(args))[0]


def whole_wad(zyk, work, mode):
    """(seconds, {level: REJECT}) of one -ALL run into out.wad."""
    out = os.path.join(work, "out.wad")
    seconds = run([zyk, os.path.join(work, "in.wad"), out, "-all"] + MODES[mode], work)
    return seconds, {name: reject for name, (_, reject) in levels_of(out).items()}


def loop(zyk, work, levels, mode):
    """(seconds, {level: REJECT}) of one run per level, each into out.wad."""
    out = os.path.join(work, "out.wad")
    total = 0.0
    tables = {}
    for level in levels:
        total += run([zyk, os.path.join(work, "in.wad"), out, "-" + level, "-nomap"] + MODES[mode], work)
        tables[level] = levels_of(out)[level][1]
    return total, tables


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("build")
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--modes", default="default,perfect")
    p.add_argument("--wads", default="freedm.wad,freedoom1.wad,freedoom2.wad")
    p.add_argument("--no-loop", action="store_true")
    a = p.parse_args()
    zyk = os.path.join(a.build, "zyk")
    print(f"load average at the start {os.getloadavg()[0]:.2f}, {os.cpu_count()} cores, "
          f"ZYK_THREADS={os.environ.get('ZYK_THREADS', 'unset')}, {a.runs} runs, medians")
    print()
    print("| WAD | mode | levels | one run, -ALL (s) | one run per level (s) |")
    print("|---|---|---:|---:|---:|")
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for wad in a.wads.split(","):
            src = os.path.join(DOOM_DIR, wad)
            if not os.path.exists(src):
                continue
            shutil.copyfile(src, os.path.join(work, "in.wad"))
            levels = list(levels_of(src))
            for mode in a.modes.split(","):
                whole = [whole_wad(zyk, work, mode) for _ in range(a.runs)]
                loops = [] if a.no_loop else [loop(zyk, work, levels, mode) for _ in range(a.runs)]
                if loops and whole[0][1] != loops[0][1]:
                    print(f"DIFFERENT TABLES: {wad} {mode}", file=sys.stderr)
                    failures += 1
                loop_text = f"{statistics.median(t for t, _ in loops):.2f}" if loops else "-"
                print(f"| {wad} | {'-PERFECT' if mode == 'perfect' else 'default'} | "
                      f"{len(levels)} | {statistics.median(t for t, _ in whole):.2f} | "
                      f"{loop_text} |", flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
