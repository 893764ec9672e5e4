#!/usr/bin/env python3
"""Writes a WAD with one large generated level: a grid of rooms joined by openings.

Usage: tools/big_level.py OUT.WAD [--rooms N] [--layout uniform|extremes] [--opening W]

The level MAP01 is an N x N grid of rectangular rooms (N*N sectors). Every
wall between two neighbouring rooms has one opening (a two-sided line) in its
middle; the rest of it is a line with a sidedef on each side but without the
two-sided flag, so a wall for both rooms. The outer walls are one-sided.

Layouts of the grid lines (the same grid either way):
  uniform   evenly spaced over -32000 .. +32000 (the default)
  extremes  half of the grid lines packed within 1,700 units of -32768, the
            other half within 1,700 units of +32767, so every coordinate lies
            near an end of the 16-bit range and the middle row and column of
            rooms are some 62,000 units long
The REJECT lump is zero-filled at the right size ((N*N)^2 + 7) / 8 bytes.
"""
import argparse
import struct
import sys


def grid_lines(n, layout):
    if layout == "uniform":
        step = 64000 // n
        start = -(step * n) // 2
        return [start + k * step for k in range(n + 1)]
    # extremes: lines 0 .. n//2 near -32768, the rest near +32767
    half = n // 2
    low = [-32768 + (1700 * k) // half for k in range(half + 1)]
    rest = n - half  # lines half+1 .. n
    high = [32767 - (1700 * (n - k)) // rest for k in range(half + 1, n + 1)]
    return low + high


def build(n, layout, opening):
    xs = grid_lines(n, layout)
    ys = xs
    vertexes, index = [], {}
    linedefs = []

    def vertex(x, y):
        key = (x, y)
        if key not in index:
            index[key] = len(vertexes)
            vertexes.append(key)
        return index[key]

    # One sidedef per sector, shared by all its lines (as node builders pack
    # them): the numbers stay below 65535.
    sidedefs = list(range(n * n))

    def sidedef(sector):
        return sector

    def line(a, b, flags, right, left=None):
        linedefs.append((vertex(*a), vertex(*b), flags,
                         sidedef(right), 0xFFFF if left is None else sidedef(left)))

    def room(i, j):
        return j * n + i

    def shared(a, b, right, left, vertical):
        """Wall a-b between two rooms with an opening in its middle."""
        k = 1 if vertical else 0
        lo, hi = a[k], b[k]
        length = hi - lo
        w = max(2, min(opening, length // 3))
        mid = lo + length // 2
        o1, o2 = mid - w // 2, mid - w // 2 + w

        def at(c):
            return (a[0], c) if vertical else (c, a[1])
        line(at(lo), at(o1), 1, right, left)
        line(at(o1), at(o2), 4, right, left)
        line(at(o2), at(hi), 1, right, left)

    for j in range(n):
        for i in range(n + 1):
            # vertical line x = xs[i] from ys[j] up to ys[j+1]; its right is +x
            a, b = (xs[i], ys[j]), (xs[i], ys[j + 1])
            if i == 0:
                line(a, b, 1, room(0, j))
            elif i == n:
                line(b, a, 1, room(n - 1, j))
            else:
                shared(a, b, room(i, j), room(i - 1, j), True)
    for j in range(n + 1):
        for i in range(n):
            # horizontal line y = ys[j] from xs[i] to xs[i+1]; its right is -y
            a, b = (xs[i], ys[j]), (xs[i + 1], ys[j])
            if j == 0:
                line(b, a, 1, room(i, 0))
            elif j == n:
                line(a, b, 1, room(i, n - 1))
            else:
                shared(a, b, room(i, j - 1), room(i, j), False)

    sectors = n * n
    lumps = [
        ("MAP01", b""),
        ("THINGS", b""),
        ("LINEDEFS", b"".join(struct.pack("<HHHHHHH", v1, v2, f, 0, 0, r, l)
                              for v1, v2, f, r, l in linedefs)),
        ("SIDEDEFS", b"".join(struct.pack("<hh8s8s8sh", 0, 0, b"-", b"-", b"STARTAN3", s)
                              for s in sidedefs)),
        ("VERTEXES", b"".join(struct.pack("<hh", x, y) for x, y in vertexes)),
        ("SEGS", b""), ("SSECTORS", b""), ("NODES", b""),
        ("SECTORS", struct.pack("<hh8s8shhh", 0, 128, b"FLOOR4_8", b"CEIL3_5", 160, 0, 0) * sectors),
        ("REJECT", bytes((sectors * sectors + 7) // 8)),
        ("BLOCKMAP", b""),
    ]
    return lumps


def write_wad(path, lumps):
    data, directory, pos = [], [], 12
    for name, body in lumps:
        directory.append(struct.pack("<ii8s", pos, len(body), name.encode()))
        data.append(body)
        pos += len(body)
    with open(path, "wb") as f:
        f.write(b"PWAD" + struct.pack("<ii", len(lumps), pos))
        for body in data:
            f.write(body)
        for entry in directory:
            f.write(entry)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("out")
    p.add_argument("--rooms", type=int, default=110, help="rooms per side (sectors = N*N)")
    p.add_argument("--layout", choices=["uniform", "extremes"], default="uniform")
    p.add_argument("--opening", type=int, default=128, help="width of the openings")
    a = p.parse_args()
    if a.rooms < 2 or a.rooms > 114:
        sys.exit("--rooms must be 2 to 114 (vertex numbers must stay below 65535)")
    write_wad(a.out, build(a.rooms, a.layout, a.opening))


if __name__ == "__main__":
    main()
