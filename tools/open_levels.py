#!/usr/bin/env python3
"""Writes WADs with generated open levels: halls full of pillars, fields of small sectors.

Usage: tools/open_levels.py OUT.WAD --family hall|field|halls [-k K] [--seed S]

Families (K grows the level; the same K and seed always give the same bytes):
  hall    one hall sector with K x K small pillars (one-sided lines inside
          the hall, facing out) and K/2 + 1 rooms on each side of it, each
          joined to the hall by a neck of its own polygon
  field   K x K small sectors of varying floor height, a pillar in about a
          third of them, a few walls between cells (lines with a sidedef on
          each side but without the two-sided flag) that hide some cells,
          and rooms around the field as in `hall`
  halls   2 x 2 halls as in `hall`, each with K x K pillars, joined by
          doorway sectors (one of them a closed door), rooms on the outer
          sides

The level is MAP01 in Doom format; the REJECT lump is zero-filled at the
right size ((n * n + 7) / 8 bytes). Every sector is a closed polygon listed
clockwise (y grows upwards, so the sector lies on the right of each edge);
where two polygons share an edge, one two-sided line with a sidedef on each
side joins them.
"""
import argparse
import bisect
import random
import struct
import sys

from big_level import write_wad  # the same PWAD layout

PILLAR_PITCH = 192   # distance between pillar centres in a hall
ROOM_DEPTH = 256
NECK = 24            # how far a room's neck reaches out to the hall's wall
CLOSET = 48          # side of the closet behind each room


class Level:
    def __init__(self):
        self.sectors = []      # (polygon, floor, ceiling)
        self.inner = []        # (sector, a, b): one-sided lines inside a sector
        self.walls = set()     # shared edges (a, b) that are walls, not openings

    def sector(self, polygon, floor=0, ceiling=160):
        self.sectors.append((polygon, floor, ceiling))
        return len(self.sectors) - 1

    def pillar(self, sector, x, y, half):
        """A square pillar inside `sector`, listed counter-clockwise so that
        the sector lies on the right of its lines."""
        corners = [(x - half, y - half), (x + half, y - half), (x + half, y + half),
                   (x - half, y + half)]
        for i in range(4):
            self.inner.append((sector, corners[i], corners[(i + 1) % 4]))


def rect(x0, y0, x1, y1):
    """Clockwise rectangle."""
    return [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]


def room_polygon(x0, x1, top, o0, o1, depth):
    """A room below the line y = top, x0..x1 wide, whose neck o0..o1 reaches
    up to that line, where its edge runs left to right (a hall above it
    runs the other way along its bottom edge)."""
    y1 = top - NECK
    y0 = y1 - depth
    return [(x0, y0), (x0, y1), (o0, y1), (o0, top), (o1, top), (o1, y1), (x1, y1), (x1, y0)]


def rotate(points, quarter, cx, cy):
    """Turns points by quarter * 90 degrees counter-clockwise about (cx, cy)
    (keeps a clockwise polygon clockwise)."""
    out = []
    for x, y in points:
        dx, dy = x - cx, y - cy
        for _ in range(quarter % 4):
            dx, dy = -dy, dx
        out.append((cx + dx, cy + dy))
    return out


def rooms_around(level, rng, x0, y0, x1, y1, per_side, sides=(0, 1, 2, 3)):
    """Rooms outside the square x0..x1, y0..y1 (x1 - x0 == y1 - y0), per_side
    on each of `sides` (0: below, 1: right, 2: above, 3: left)."""
    side = x1 - x0
    cx, cy = (x0 + x1) // 2, (y0 + y1) // 2
    width = side // per_side
    for quarter in sides:
        for r in range(per_side):
            a, b = x0 + r * width + 8, x0 + (r + 1) * width - 8
            opening = max(32, (b - a) * 3 // 4)
            o0 = a + rng.randrange(0, (b - a) - opening + 1)
            depth = ROOM_DEPTH + rng.randrange(0, 4) * 32
            poly = room_polygon(a, b, y0, o0, o0 + opening, depth)
            # quarter 0 is below; turning below by 90 degrees ccw gives right, etc.
            level.sector(rotate(poly, quarter, cx, cy), floor=rng.randrange(-2, 3) * 16)
            # A closet behind the room's back wall, at the end away from the
            # neck, which the hall sees only at steep angles or not at all.
            back = y0 - NECK - depth
            c0 = a if o0 - a > b - (o0 + opening) else b - CLOSET
            closet = rect(c0, back - CLOSET, c0 + CLOSET, back)
            level.sector(rotate(closet, quarter, cx, cy), floor=rng.randrange(-2, 3) * 16)


def pillars(level, rng, sector, x0, y0, k):
    """k x k pillars in the square hall from (x0, y0), jittered a little."""
    for i in range(k):
        for j in range(k):
            x = x0 + (i + 1) * PILLAR_PITCH + rng.randrange(-24, 25)
            y = y0 + (j + 1) * PILLAR_PITCH + rng.randrange(-24, 25)
            level.pillar(sector, x, y, rng.choice((12, 16, 24)))


def hall_family(k, rng):
    level = Level()
    side = (k + 1) * PILLAR_PITCH
    hall = level.sector(rect(0, 0, side, side))
    pillars(level, rng, hall, 0, 0, k)
    rooms_around(level, rng, 0, 0, side, side, k // 2 + 1)
    return level


def field_family(k, rng):
    level = Level()
    cell = 160
    side = k * cell
    number = {}
    for i in range(k):
        for j in range(k):
            number[i, j] = level.sector(rect(i * cell, j * cell, (i + 1) * cell, (j + 1) * cell),
                                        floor=rng.randrange(-3, 4) * 8)
            if rng.randrange(3) == 0:
                level.pillar(number[i, j], i * cell + cell // 2 + rng.randrange(-32, 33),
                             j * cell + cell // 2 + rng.randrange(-32, 33), rng.choice((8, 16)))
    # A few walls of two to four cell edges, each along a grid line.
    for _ in range(max(1, k // 3)):
        length = rng.randrange(2, 5)
        if rng.randrange(2) == 0:
            i, j = rng.randrange(1, k), rng.randrange(0, k - length + 1)
            for d in range(length):
                level.walls.add(((i * cell, (j + d) * cell), (i * cell, (j + d + 1) * cell)))
        else:
            i, j = rng.randrange(0, k - length + 1), rng.randrange(1, k)
            for d in range(length):
                level.walls.add((((i + d) * cell, j * cell), ((i + d + 1) * cell, j * cell)))
    rooms_around(level, rng, 0, 0, side, side, max(2, k // 4))
    return level


def halls_family(k, rng):
    """2 x 2 halls, GAP apart, joined by doorway sectors across the gaps."""
    level = Level()
    gap = 32
    side = (k + 1) * PILLAR_PITCH
    origin = {(hx, hy): (hx * (side + gap), hy * (side + gap)) for hx in (0, 1) for hy in (0, 1)}
    for (hx, hy), (x0, y0) in origin.items():
        hall = level.sector(rect(x0, y0, x0 + side, y0 + side))
        pillars(level, rng, hall, x0, y0, k)
        # Rooms on the two sides that face away from the other halls.
        outer = (0 if hy == 0 else 2, 3 if hx == 0 else 1)
        rooms_around(level, rng, x0, y0, x0 + side, y0 + side, k // 4 + 1, outer)
    width = 96
    mid = side // 2 - width // 2
    doors = [rect(side, mid, side + gap, mid + width),                          # lower pair
             rect(side, side + gap + mid, side + gap, side + gap + mid + width),  # upper pair
             rect(mid, side, mid + width, side + gap),                          # left pair
             rect(side + gap + mid, side, side + gap + mid + width, side + gap)]  # right pair
    for n, door in enumerate(doors):
        floor = 8 * n
        level.sector(door, floor=floor, ceiling=floor if n == 3 else 128)
    return level


def split_edges(sectors):
    """Every polygon with its axis-parallel edges split at the vertices of the
    other polygons that lie inside them, so that shared edges meet exactly."""
    at_x, at_y = {}, {}
    for polygon, _, _ in sectors:
        for x, y in polygon:
            at_x.setdefault(x, set()).add(y)
            at_y.setdefault(y, set()).add(x)
    at_x = {x: sorted(ys) for x, ys in at_x.items()}
    at_y = {y: sorted(xs) for y, xs in at_y.items()}
    out = []
    for polygon, floor, ceiling in sectors:
        points = []
        for i, a in enumerate(polygon):
            b = polygon[(i + 1) % len(polygon)]
            points.append(a)
            if a[0] == b[0]:
                ys = at_x[a[0]]
                lo, hi = sorted((a[1], b[1]))
                inside = ys[bisect.bisect_right(ys, lo):bisect.bisect_left(ys, hi)]
                points += [(a[0], y) for y in (inside if a[1] < b[1] else reversed(inside))]
            elif a[1] == b[1]:
                xs = at_y[a[1]]
                lo, hi = sorted((a[0], b[0]))
                inside = xs[bisect.bisect_right(xs, lo):bisect.bisect_left(xs, hi)]
                points += [(x, a[1]) for x in (inside if a[0] < b[0] else reversed(inside))]
            else:
                raise ValueError("only axis-parallel edges are split")
        out.append((points, floor, ceiling))
    return out


def lumps_of(level):
    sectors = split_edges(level.sectors)
    vertexes, index = [], {}

    def vertex(p):
        if p not in index:
            if not all(-32768 <= c <= 32767 for c in p):
                raise ValueError(f"vertex {p} outside the map's range")
            index[p] = len(vertexes)
            vertexes.append(p)
        return index[p]

    owner = {}
    for s, (polygon, _, _) in enumerate(sectors):
        for i, a in enumerate(polygon):
            owner[a, polygon[(i + 1) % len(polygon)]] = s
    linedefs, sidedefs = [], []

    def side(sector, middle):
        sidedefs.append(struct.pack("<hh8s8s8sh", 0, 0, b"-", b"-", middle, sector))
        return len(sidedefs) - 1

    for (a, b), s in owner.items():
        t = owner.get((b, a))
        if t is None:
            linedefs.append((vertex(a), vertex(b), 1, side(s, b"STARTAN3"), 0xFFFF))
        elif s < t or (s == t and a < b):
            wall = (a, b) in level.walls or (b, a) in level.walls
            flags = 1 if wall else 4
            middle = b"STARTAN3" if wall else b"-"
            linedefs.append((vertex(a), vertex(b), flags, side(s, middle), side(t, middle)))
    for s, a, b in level.inner:
        linedefs.append((vertex(a), vertex(b), 1, side(s, b"STARTAN3"), 0xFFFF))
    if len(vertexes) > 65535 or len(sidedefs) > 65535:
        raise ValueError("too many vertexes or sidedefs for the Doom format")
    n = len(sectors)
    player = struct.pack("<hhhhh", 32, 32, 90, 1, 7)
    return [
        ("MAP01", b""),
        ("THINGS", player),
        ("LINEDEFS", b"".join(struct.pack("<HHHHHHH", v1, v2, f, 0, 0, r, l)
                              for v1, v2, f, r, l in linedefs)),
        ("SIDEDEFS", b"".join(sidedefs)),
        ("VERTEXES", b"".join(struct.pack("<hh", x, y) for x, y in vertexes)),
        ("SEGS", b""), ("SSECTORS", b""), ("NODES", b""),
        ("SECTORS", b"".join(struct.pack("<hh8s8shhh", f, c, b"FLOOR4_8", b"CEIL3_5", 160, 0, 0)
                             for _, f, c in sectors)),
        ("REJECT", bytes((n * n + 7) // 8)),
        ("BLOCKMAP", b""),
    ]


FAMILIES = {"hall": hall_family, "field": field_family, "halls": halls_family}


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("out")
    p.add_argument("--family", choices=sorted(FAMILIES), required=True)
    p.add_argument("-k", type=int, default=8, help="pillars (hall, halls) or cells (field) per side")
    p.add_argument("--seed", type=int, default=1)
    a = p.parse_args()
    if not 1 <= a.k <= 64:
        sys.exit("-k must be 1 to 64")
    level = FAMILIES[a.family](a.k, random.Random(f"{a.family}-{a.k}-{a.seed}"))
    try:
        write_wad(a.out, lumps_of(level))
    except ValueError as e:
        sys.exit(f"cannot write the level: {e}")


if __name__ == "__main__":
    main()
