#!/usr/bin/env python3
"""Times zyk with and without sector merging on every level of the Freedoom WADs.

Usage: bench/preprocess_table.py BUILD_DIR [WAD...]

For each level it runs zyk (on a copy of the WAD, writing a second copy)
four times: the default run, -PERFECT, -PREPROCESS 1 and -PREPROCESS 9, and
prints a Markdown table with the CPU seconds (user + system of the zyk
process) and the percentage of ones in the written table, which is the
share of sector pairs rejected. Each WAD ends with a totals row: the sum of
the seconds and the pooled percentage (rejected pairs of all its levels over
the sum of n * n). Without WAD arguments the three Freedoom WADs in
/usr/share/games/doom are used.
"""

import os
import re
import resource
import shutil
import struct
import subprocess
import sys
import tempfile

MODES = [
    ("default", []),
    ("-PERFECT", ["-perfect"]),
    ("-PREPROCESS 1", ["-preprocess", "1"]),
    ("-PREPROCESS 9", ["-preprocess", "9"]),
]
LEVEL_NAME = re.compile(rb"^(E\dM\d|MAP\d\d)$")


def level_names(path):
    """Level markers in directory order: ExMy or MAPxx followed by THINGS."""
    with open(path, "rb") as f:
        header = f.read(12)
        count, offset = struct.unpack("<ii", header[4:12])
        f.seek(offset)
        directory = f.read(16 * count)
    names = [directory[16 * i + 8:16 * i + 16].rstrip(b"\0") for i in range(count)]
    return [
        n.decode()
        for i, n in enumerate(names)
        if LEVEL_NAME.match(n) and i + 1 < count and names[i + 1] == b"THINGS"
    ]


def run_zyk(zyk, wad, output, level, options):
    """Returns (cpu_seconds, sectors, ones) of one run."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    result = subprocess.run(
        [zyk, wad, output, "-" + level, "-nomap"] + options,
        stdin=subprocess.DEVNULL,
        stdout=subprocess.PIPE,
        stderr=subprocess.STDOUT,
        check=False,
    )
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    text = result.stdout.decode("latin-1")
    if result.returncode != 0:
        sys.exit(f"zyk failed on {wad} {level} {options}:\n{text[-500:]}")
    sectors = int(re.search(r"initializing (\d+) sectors", text).group(1))
    ones = int(re.search(r"Number of 1's set in the reject map: (\d+)", text).group(1))
    seconds = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return seconds, sectors, ones


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    zyk = os.path.join(sys.argv[1], "zyk")
    wads = sys.argv[2:] or [
        os.path.join("/usr/share/games/doom", name)
        for name in ("freedoom1.wad", "freedoom2.wad", "freedm.wad")
    ]
    print("| WAD | level | sectors | " + " | ".join(f"{m} s | {m} %" for m, _ in MODES) + " |")
    print("|---|---|---:|" + "---:|---:|" * len(MODES))
    with tempfile.TemporaryDirectory() as work:
        for source in wads:
            name = os.path.basename(source)
            wad = os.path.join(work, name)
            shutil.copyfile(source, wad)
            output = os.path.join(work, "out.wad")
            seconds = [0.0] * len(MODES)
            ones = [0] * len(MODES)
            pairs = 0
            for level in level_names(wad):
                cells = []
                for k, (_, options) in enumerate(MODES):
                    s, n, o = run_zyk(zyk, wad, output, level, options)
                    seconds[k] += s
                    ones[k] += o
                    cells.append(f"{s:.2f} | {100.0 * o / (n * n):.1f}")
                pairs += n * n
                print(f"| {name} | {level} | {n} | " + " | ".join(cells) + " |", flush=True)
            total = " | ".join(
                f"{seconds[k]:.2f} | {100.0 * ones[k] / pairs:.1f}" for k in range(len(MODES))
            )
            print(f"| **{name}** | **total** | | {total} |", flush=True)


if __name__ == "__main__":
    main()
