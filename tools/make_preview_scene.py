#!/usr/bin/env python3
"""Builds Driftglass's preview scene from code.

The scene is a small floating island with a weather vane and glass shards,
made to read at a glance in the display settings' 152 x 112 preview box and
to look right from every side while it spins about the vertical axis.

    python3 tools/make_preview_scene.py [--out DIR] [--preview PNG]

Output goes to ScrSsc/ at the repository root by default: the mesh
SKVScrSScene.skv (a text DirectX .x file) and its PNG textures. Random seeds
are fixed, so running this twice produces byte-identical files.

How the preview draws it, and what that asks of the files:
  * no lights, only a white ambient light, and each material's ambient
    colour is set to its diffuse colour: a subset comes out as its texture
    times its diffuse colour, with no shading at all. So the shading is
    baked: each texture is a small colour table, its u axis the light a
    vertex gets from a fixed sky light (computed here from the vertex
    normal), its v axis a tone (rock strata, grass patches). Filtering is
    off and there are no mip levels, so the tables are smooth and a
    triangle's interpolated (u, v) shades it softly at any size.
  * a material's diffuse colour is its table's brightest colour, and the
    table holds colour / diffuse: a subset whose texture is missing is
    drawn flat in that colour rather than white.
  * normals are not written: nothing lights the mesh.
  * left-handed, y up; front faces are wound clockwise as seen from the
    viewer (D3DCULL_CCW culls the rest).
  * the camera looks from (12.8, 0, 1) at the origin with a 45 degree
    field of view: about 10.6 units of height are in view, so the model
    stays within 4 units of the origin and still fits rolled on its side.

--preview writes a rough software rendering of the scene (flat, no depth
test beyond painter's order) for a quick look without Wine.
"""

import argparse
import math
import os
import random
import struct
import sys
import zlib

# The wallpapers' own vector and colour helpers.
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_wallpapers import clamp01, lerp, mix3, rgb, v_add, v_cross, v_dot, v_len, v_mul, v_norm, v_sub  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TAU = 2.0 * math.pi
MESH_NAME = "SKVScrSScene.skv"
SIZE_LIMIT = 300 * 1024

# The sky light baked into the tables: mostly from above, so no side of the
# spinning model is the dark one for long.
LIGHT = (0.32, 1.0, 0.22)


# --------------------------------------------------------------------------
# Colour ramps and noise
# --------------------------------------------------------------------------

def ramp(t, stops):
    """Piecewise-linear colour ramp; stops = [(t, (r, g, b)), ...]."""
    if t <= stops[0][0]:
        return stops[0][1]
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix3(c0, c1, (t - t0) / (t1 - t0))
    return stops[-1][1]


class Noise:
    """Seeded value noise, periodic in its first argument with period `wrap`."""

    def __init__(self, seed, wrap=16):
        rng = random.Random(seed)
        self.wrap = wrap
        self.vals = [[rng.random() * 2.0 - 1.0 for _ in range(64)] for _ in range(wrap)]

    def __call__(self, x, y=0.0):
        xi, yi = math.floor(x), math.floor(y)
        xf, yf = x - xi, y - yi
        u = xf * xf * (3 - 2 * xf)
        v = yf * yf * (3 - 2 * yf)
        w = self.wrap

        def at(i, j):
            return self.vals[i % w][j % 64]

        top = lerp(at(xi, yi), at(xi + 1, yi), u)
        bottom = lerp(at(xi, yi + 1), at(xi + 1, yi + 1), u)
        return lerp(top, bottom, v)


# --------------------------------------------------------------------------
# Geometry
# --------------------------------------------------------------------------

class Geom:
    """Triangle soup with per-vertex position, normal (for the bake only)
    and the tone coordinate v of the material's table."""

    def __init__(self):
        self.p, self.n, self.tone, self.f = [], [], [], []

    def vert(self, p, n, tone=0.5):
        self.p.append(tuple(p))
        self.n.append(v_norm(n))
        self.tone.append(tone)
        return len(self.p) - 1

    def tri(self, a, b, c):
        self.f.append((a, b, c))

    def quad(self, a, b, c, d):
        self.f.append((a, b, c))
        self.f.append((a, c, d))

    def extend(self, other):
        off = len(self.p)
        self.p += other.p
        self.n += other.n
        self.tone += other.tone
        self.f += [(a + off, b + off, c + off) for a, b, c in other.f]
        return self

    def map(self, fp, fn=None):
        self.p = [fp(p) for p in self.p]
        if fn:
            self.n = [v_norm(fn(n)) for n in self.n]
        return self

    def translate(self, x, y, z):
        return self.map(lambda p: (p[0] + x, p[1] + y, p[2] + z))

    def rotate_y(self, a):
        c, s = math.cos(a), math.sin(a)
        f = lambda p: (p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c)
        return self.map(f, f)

    def rotate_z(self, a):
        c, s = math.cos(a), math.sin(a)
        f = lambda p: (p[0] * c - p[1] * s, p[0] * s + p[1] * c, p[2])
        return self.map(f, f)

    def rotate_x(self, a):
        c, s = math.cos(a), math.sin(a)
        f = lambda p: (p[0], p[1] * c - p[2] * s, p[1] * s + p[2] * c)
        return self.map(f, f)

    def orient(self):
        """Winds every triangle clockwise as seen from the side its vertex
        normals point to; drops degenerate ones."""
        out = []
        for a, b, c in self.f:
            g = v_cross(v_sub(self.p[b], self.p[a]), v_sub(self.p[c], self.p[a]))
            if v_len(g) < 1e-10:
                continue
            n = v_add(v_add(self.n[a], self.n[b]), self.n[c])
            out.append((a, b, c) if v_dot(g, n) >= 0 else (a, c, b))
        self.f = out
        return self

    def smooth_normals(self, weld=1e-4):
        """Area-weighted normals welded by position. Call after orient()."""
        acc = {}
        key = lambda p: (round(p[0] / weld), round(p[1] / weld), round(p[2] / weld))
        for a, b, c in self.f:
            g = v_cross(v_sub(self.p[b], self.p[a]), v_sub(self.p[c], self.p[a]))
            for i in (a, b, c):
                k = key(self.p[i])
                acc[k] = v_add(acc.get(k, (0.0, 0.0, 0.0)), g)
        self.n = [v_norm(acc.get(key(p), n)) for p, n in zip(self.p, self.n)]
        return self


def faceted(part):
    """Every triangle with vertices of its own and its face normal: crisp
    facets, each shaded as one flat plane."""
    q = Geom()
    part.orient()
    for a, b, c in part.f:
        g = v_norm(v_cross(v_sub(part.p[b], part.p[a]), v_sub(part.p[c], part.p[a])))
        q.tri(q.vert(part.p[a], g, part.tone[a]), q.vert(part.p[b], g, part.tone[b]),
              q.vert(part.p[c], g, part.tone[c]))
    return q


def lathe(profile, segs, tone=0.5):
    """Surface of revolution around +y; profile = [(r, y), ...] from the
    bottom centre outwards and up, so the outside is on its right."""
    part = Geom()
    rings = []
    for k, (r, y) in enumerate(profile):
        prev = profile[max(k - 1, 0)]
        nxt = profile[min(k + 1, len(profile) - 1)]
        dr, dy = nxt[0] - prev[0], nxt[1] - prev[1]
        ring = []
        for i in range(segs):
            a = TAU * i / segs
            c, s = math.cos(a), math.sin(a)
            ring.append(part.vert((r * c, y, r * s), (dy * c, -dr, dy * s), tone))
        rings.append(ring)
    for ra, rb in zip(rings, rings[1:]):
        for i in range(segs):
            j = (i + 1) % segs
            part.quad(ra[i], ra[j], rb[j], rb[i])
    return part


def box(sx, sy, sz, tone=0.5):
    """Axis-aligned box centred on the origin."""
    part = Geom()
    hx, hy, hz = sx / 2.0, sy / 2.0, sz / 2.0
    for axis in range(3):
        for s in (-1.0, 1.0):
            n = [0.0, 0.0, 0.0]
            n[axis] = s
            u_axis, w_axis = [a for a in range(3) if a != axis]
            corners = []
            for du, dw in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                p = [0.0, 0.0, 0.0]
                p[axis] = s * (hx, hy, hz)[axis]
                p[u_axis] = du * (hx, hy, hz)[u_axis]
                p[w_axis] = dw * (hx, hy, hz)[w_axis]
                corners.append(part.vert(p, n, tone))
            part.quad(*corners)
    return part


def sphere(r, segs=10, rings=6, tone=0.5):
    prof = [(r * math.sin(math.pi * k / rings), -r * math.cos(math.pi * k / rings)) for k in range(rings + 1)]
    part = lathe(prof, segs, tone)
    part.n = [v_norm(p) for p in part.p]
    return part


def prism(outline, thickness, tone=0.5):
    """A flat plate: a convex outline [(x, y), ...] in the x-y plane,
    extruded `thickness` along z and centred on z = 0."""
    part = Geom()
    h = thickness / 2.0
    for s in (-1.0, 1.0):
        idx = [part.vert((x, y, s * h), (0.0, 0.0, s), tone) for x, y in outline]
        for i in range(1, len(idx) - 1):
            part.tri(idx[0], idx[i], idx[i + 1])
    cx = sum(x for x, _ in outline) / len(outline)
    cy = sum(y for _, y in outline) / len(outline)
    for (x0, y0), (x1, y1) in zip(outline, outline[1:] + outline[:1]):
        n = (y1 - y0, -(x1 - x0), 0.0)
        if v_dot(n, (x0 - cx, y0 - cy, 0.0)) < 0:
            n = v_mul(n, -1.0)
        q = [part.vert((x0, y0, -h), n, tone), part.vert((x1, y1, -h), n, tone),
             part.vert((x1, y1, h), n, tone), part.vert((x0, y0, h), n, tone)]
        part.quad(*q)
    return part


def shard(length, radius, sides=6, tone=0.5):
    """A glass shard along +y: a prism of `sides` sides with a pointed tip."""
    body = length * 0.72
    prof = [(0.0, -0.05), (radius, 0.0), (radius * 1.06, body), (0.0, length)]
    part = lathe(prof, sides, tone)
    return faceted(part.orient())


# --------------------------------------------------------------------------
# Colour tables (textures)
# --------------------------------------------------------------------------

class Table:
    """A material's colour table: u is the baked light (0 dark .. 1 lit),
    v the tone."""

    def __init__(self, name, w, h, colour):
        self.name, self.w, self.h = name, w, h
        self.px = [colour(x / (w - 1.0), y / (h - 1.0)) for y in range(h) for x in range(w)]

    def brightest(self):
        return tuple(max(c[i] for c in self.px) for i in range(3))

    def write_png(self, path, diffuse):
        rows = bytearray()
        for y in range(self.h):
            rows.append(0)
            for x in range(self.w):
                c = self.px[y * self.w + x]
                for i in range(3):
                    rows.append(int(clamp01(c[i] / diffuse[i] if diffuse[i] > 0 else 0.0) * 255.0 + 0.5))
        write_png(path, self.w, self.h, rows)


def write_png(path, w, h, rows):
    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + \
        chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def lit(colour, light, shadow=0.32, highlight=(1.0, 0.98, 0.92)):
    """A colour under the baked light: from `shadow` of itself in the dark
    to itself fully lit, warming slightly toward the top."""
    base = v_mul(colour, lerp(shadow, 1.0, light))
    glow = max(0.0, light - 0.85) / 0.15
    return mix3(base, (highlight[0] * colour[0] * 1.15, highlight[1] * colour[1] * 1.15,
                       highlight[2] * colour[2] * 1.15), 0.3 * glow)


def grass_table():
    tones = [(0.0, rgb(52, 104, 40)), (0.45, rgb(84, 146, 52)), (0.8, rgb(126, 170, 62)), (1.0, rgb(170, 186, 84))]
    return Table("driftglass_grass.png", 64, 16, lambda u, v: lit(ramp(v, tones), u, shadow=0.3))


def rock_table():
    noise = Noise(7, wrap=4)
    bands = [(0.0, rgb(210, 174, 120)), (0.16, rgb(186, 132, 90)), (0.3, rgb(150, 120, 98)),
             (0.45, rgb(200, 160, 112)), (0.58, rgb(168, 104, 74)), (0.72, rgb(124, 102, 88)),
             (0.86, rgb(96, 80, 72)), (1.0, rgb(72, 60, 56))]

    def colour(u, v):
        t = clamp01(v + 0.05 * noise(u * 3.0, v * 24.0))
        return lit(ramp(t, bands), u, shadow=0.26)

    return Table("driftglass_rock.png", 64, 64, colour)


def brass_table():
    stops = [(0.0, rgb(58, 36, 16)), (0.45, rgb(150, 98, 34)), (0.8, rgb(222, 170, 64)),
             (0.93, rgb(250, 222, 140)), (1.0, rgb(255, 246, 210))]
    return Table("driftglass_brass.png", 64, 4, lambda u, v: ramp(u, stops))


def glass_table():
    def colour(u, v):
        deep = mix3(rgb(18, 70, 112), rgb(14, 96, 90), v)
        mid = mix3(rgb(60, 176, 230), rgb(70, 210, 190), v)
        return ramp(u, [(0.0, deep), (0.6, mid), (0.9, rgb(190, 246, 255)), (1.0, rgb(245, 255, 255))])

    return Table("driftglass_glass.png", 64, 8, colour)


def pine_table():
    tones = [(0.0, rgb(22, 64, 40)), (1.0, rgb(44, 104, 58))]
    return Table("driftglass_pine.png", 64, 4, lambda u, v: lit(ramp(v, tones), u, shadow=0.35))


# --------------------------------------------------------------------------
# The model
# --------------------------------------------------------------------------

RIM = 3.0        # the island's radius at its edge
RIM_Y = -0.75    # the height of its edge
HILL = 0.85      # how far the grassy top rises above the edge
# The rock below the edge: (radius as a share of the rim's, height), down
# to the point at the bottom.
ROCK = [(1.0, RIM_Y), (1.0, RIM_Y - 0.22), (0.96, RIM_Y - 0.55), (0.86, -1.75), (0.7, -2.35), (0.5, -2.95),
        (0.3, -3.45), (0.12, -3.85), (0.0, -4.1)]


def ground(r):
    """Height of the grassy top at distance r from the axis."""
    t = min(1.0, r / RIM)
    return RIM_Y + HILL * (1.0 - t * t)


def rock_radius(y):
    """The rock's mean radius at height y."""
    for (s0, y0), (s1, y1) in zip(ROCK, ROCK[1:]):
        if y1 <= y <= y0:
            return RIM * lerp(s0, s1, (y0 - y) / (y0 - y1))
    return 0.0

def island():
    """The grassy top, its turf lip and the rock below it."""
    edge_noise = Noise(11, wrap=9)
    rock_noise = Noise(12, wrap=16)
    patch_noise = Noise(13, wrap=8)
    segs = 36

    def rim(a):
        return RIM + 0.28 * edge_noise(a / TAU * 9.0)

    def top_height(r_rel):
        return RIM_Y + HILL * (1.0 - r_rel * r_rel)

    # grass: a fan of rings from the centre to the rim
    grass = Geom()
    rings = 6
    grid = []
    for k in range(rings + 1):
        t = k / rings
        row = []
        for i in range(segs):
            a = TAU * i / segs
            r = rim(a) * t
            x, z = r * math.cos(a), r * math.sin(a)
            tone = clamp01(0.5 + 0.45 * patch_noise(a / TAU * 8.0, t * 3.0) + 0.15 * (1.0 - t))
            row.append(grass.vert((x, top_height(t), z), (0.0, 1.0, 0.0), tone))
            if k == 0:
                break
        grid.append(row)
    for i in range(segs):
        j = (i + 1) % segs
        grass.tri(grid[0][0], grid[1][i], grid[1][j])
    for k in range(1, rings):
        for i in range(segs):
            j = (i + 1) % segs
            grass.quad(grid[k][i], grid[k][j], grid[k + 1][j], grid[k + 1][i])

    # rock: rings from the rim down to a point, pushed in and out by noise
    depths = ROCK
    rock = Geom()
    rows = []
    for k, (scale, y) in enumerate(depths):
        row = []
        for i in range(segs):
            a = TAU * i / segs
            bump = 1.0 + (0.16 * rock_noise(a / TAU * 16.0, k * 0.9) if 0 < k < len(depths) - 1 else 0.0)
            r = rim(a) * scale * bump
            sway = 0.18 * (1.0 - scale)
            x, z = r * math.cos(a) + sway, r * math.sin(a) - 0.5 * sway
            if k == 0:
                y_here = top_height(1.0)
            else:
                y_here = y + 0.12 * rock_noise(a / TAU * 16.0 + 5.0, k * 1.3)
            tone = clamp01((RIM_Y - y_here) / (RIM_Y - ROCK[-1][1]))
            row.append(rock.vert((x, y_here, z), (math.cos(a), -0.3, math.sin(a)), tone))
            if k == len(depths) - 1:
                break
        rows.append(row)
    last = len(rows) - 1
    for k in range(last - 1):
        for i in range(segs):
            j = (i + 1) % segs
            rock.quad(rows[k][i], rows[k][j], rows[k + 1][j], rows[k + 1][i])
    for i in range(segs):
        j = (i + 1) % segs
        rock.tri(rows[last - 1][i], rows[last - 1][j], rows[last][0])
    rock.orient().smooth_normals()

    # the turf lip: the rock's first band, in grass colours
    turf = Geom()
    band = [f for f in rock.f if all(v in rows[0] or v in rows[1] for v in f)]
    rock.f = [f for f in rock.f if f not in band]
    remap = {}
    for f in band:
        out = []
        for v in f:
            if v not in remap:
                remap[v] = turf.vert(rock.p[v], rock.n[v], 0.1)
            out.append(remap[v])
        turf.f.append(tuple(out))
    grass.orient().smooth_normals()
    return grass, turf, rock


def vane():
    """A weather vane on a pole: compass cross, arrow with a tail, finial."""
    metal = Geom()
    metal.extend(lathe([(0.0, ground(0.0) - 0.2), (0.1, ground(0.0) - 0.2), (0.09, 3.15), (0.0, 3.15)], 8))
    metal.extend(sphere(0.24, 10, 6).translate(0.0, 3.35, 0.0))
    metal.extend(lathe([(0.0, 1.78), (0.2, 1.8), (0.14, 1.96), (0.0, 1.98)], 8))
    for a in (0.0, math.pi / 2):
        arm = box(2.5, 0.08, 0.08).rotate_y(a).translate(0.0, 1.9, 0.0)
        metal.extend(arm)
        for s in (-1.0, 1.0):
            knob = sphere(0.12, 8, 5).translate(s * 1.25, 0.0, 0.0).rotate_y(a).translate(0.0, 1.9, 0.0)
            metal.extend(knob)
    arrow = Geom()
    arrow.extend(box(3.3, 0.1, 0.1).translate(0.2, 0.0, 0.0))
    arrow.extend(prism([(1.7, 0.42), (2.45, 0.0), (1.7, -0.42)], 0.1))
    arrow.extend(prism([(-1.0, 0.0), (-1.45, 0.62), (-2.25, 0.62), (-1.85, 0.0)], 0.07))
    arrow.extend(prism([(-1.0, 0.0), (-1.85, 0.0), (-2.1, -0.42), (-1.4, -0.42)], 0.07))
    metal.extend(arrow.translate(0.0, 2.75, 0.0))
    return faceted(metal.orient())


def shards():
    """Glass shards growing out of the rock and a few on the grass."""
    glass = Geom()
    rng = random.Random(21)
    # (azimuth, height, tilt out, length, radius)
    spots = [(0.35, -1.2, 1.0, 1.5, 0.24), (1.55, -2.0, 0.95, 1.2, 0.2), (2.6, -1.0, 1.1, 1.35, 0.22),
             (3.7, -2.4, 0.9, 1.1, 0.18), (4.75, -1.5, 1.05, 1.45, 0.23), (5.6, -2.9, 0.75, 0.9, 0.16)]
    for a, y, tilt, length, radius in spots:
        r = 0.92 * rock_radius(y)
        s = shard(length, radius, tone=rng.random())
        s.rotate_z(-tilt).rotate_y(-a).translate(r * math.cos(a), y, r * math.sin(a))
        glass.extend(s)
    for a, r, length in [(0.9, 2.2, 0.8), (2.95, 1.9, 0.65), (4.2, 2.3, 0.7), (5.3, 1.4, 0.55)]:
        for k in range(3):
            s = shard(length * (1.0 - 0.25 * k), 0.11, tone=rng.random())
            s.rotate_z(-0.35 - 0.3 * k).rotate_y(-(a + 0.5 * k) + 1.0 * k)
            s.translate(r * math.cos(a), ground(r) - 0.05, r * math.sin(a))
            glass.extend(s)
    return glass


def pines():
    trees = Geom()
    for a, r, h in [(0.2, 1.5, 1.25), (0.55, 2.1, 0.95), (2.1, 1.6, 1.1), (3.4, 2.2, 1.0), (3.9, 1.3, 1.3),
                    (5.9, 2.3, 0.85)]:
        x, z = r * math.cos(a), r * math.sin(a)
        y = ground(r) - 0.05
        for k, (w, lo, hi) in enumerate([(0.42, 0.1, 0.6), (0.32, 0.42, 0.85), (0.2, 0.7, 1.0)]):
            cone = lathe([(0.0, lo * h), (w * h / 1.2, lo * h), (0.0, hi * h)], 7, tone=0.3 + 0.3 * k)
            trees.extend(cone.translate(x, y, z))
    return faceted(trees.orient())


# --------------------------------------------------------------------------
# Writing
# --------------------------------------------------------------------------

def baked_light(n):
    sky = v_norm(LIGHT)
    direct = max(0.0, v_dot(n, sky))
    fill = 0.5 + 0.5 * n[1]
    return clamp01(0.12 + 0.68 * direct + 0.2 * fill)


def fmt(x):
    """Every number with a decimal point: D3DX refuses a whole mesh whose
    material colour or power is written as an integer."""
    s = ("%.3f" % x).rstrip("0")
    if s.endswith("."):
        s += "0"
    return "0.0" if s == "-0.0" else s


def write_x(path, subsets):
    """subsets: [(material name, Table, Geom), ...] in drawing order."""
    verts, uvs, faces, attrs = [], [], [], []
    for mi, (_, table, part) in enumerate(subsets):
        part.orient()
        off = len(verts)
        verts += part.p
        # texel centres: u from the light, v from the tone
        uvs += [((0.5 + baked_light(n) * (table.w - 1)) / table.w, (0.5 + t * (table.h - 1)) / table.h)
                for n, t in zip(part.n, part.tone)]
        faces += [(a + off, b + off, c + off) for a, b, c in part.f]
        attrs += [mi] * len(part.f)
    assert len(verts) <= 65535
    out = ["xof 0303txt 0032", "", "Mesh DriftglassPreview {", " %d;" % len(verts)]
    out += ["%s;%s;%s;%s" % (fmt(p[0]), fmt(p[1]), fmt(p[2]), ";" if i == len(verts) - 1 else ",")
            for i, p in enumerate(verts)]
    out.append(" %d;" % len(faces))
    out += ["3;%d,%d,%d;%s" % (a, b, c, ";" if i == len(faces) - 1 else ",") for i, (a, b, c) in enumerate(faces)]
    out += ["", " MeshTextureCoords {", "  %d;" % len(uvs)]
    out += ["%s;%s;%s" % (fmt(t[0]), fmt(t[1]), ";" if i == len(uvs) - 1 else ",") for i, t in enumerate(uvs)]
    out.append(" }")
    out += ["", " MeshMaterialList {", "  %d;" % len(subsets), "  %d;" % len(attrs)]
    idx = ["%d%s" % (a, ";" if i == len(attrs) - 1 else ",") for i, a in enumerate(attrs)]
    out += ["".join(idx[i:i + 40]) for i in range(0, len(idx), 40)]
    for name, table, _ in subsets:
        d = table.brightest()
        out += ["", "  Material %s {" % name,
                "   %s;%s;%s;1.0;;" % (fmt(d[0]), fmt(d[1]), fmt(d[2])),
                "   1.0;",
                "   0.0;0.0;0.0;;",
                "   0.0;0.0;0.0;;",
                "   TextureFilename {", '    "%s";' % table.name, "   }", "  }"]
    out += [" }", "}", ""]
    with open(path, "w", newline="\r\n") as f:
        f.write("\n".join(out))
    return len(verts), len(faces)


# The model's height after scaling: about three quarters of what the
# preview's camera sees, so it still fits when a drag rolls it on its side.
HEIGHT = 8.0


def build():
    grass, turf, rock = island()
    subsets = [("Grass", grass_table(), grass.extend(turf)), ("Rock", rock_table(), rock),
               ("Brass", brass_table(), vane()), ("Glass", glass_table(), shards()), ("Pine", pine_table(), pines())]
    ys = [p[1] for _, _, part in subsets for p in part.p]
    low, high = min(ys), max(ys)
    scale = HEIGHT / (high - low)
    middle = (low + high) / 2.0
    for _, _, part in subsets:
        part.map(lambda p: (p[0] * scale, (p[1] - middle) * scale, p[2] * scale))
    return subsets


def sample(table, u, v):
    x = min(table.w - 1, int(u * table.w))
    y = min(table.h - 1, int(v * table.h))
    return table.px[y * table.w + x]


def write_preview(path, subsets, w=304, h=224, yaw=0.6):
    """A rough look at the model from the preview's camera: flat triangles
    at their centroid's colour, far ones first."""
    tris = []
    eye = (12.8, 0.0, 1.0)
    fwd = v_norm(v_sub((0.0, 0.0, 0.0), eye))
    right = v_norm(v_cross((0.0, 1.0, 0.0), fwd))
    up = v_cross(fwd, right)
    f = 1.0 / math.tan(math.pi / 8.0)
    c, s = math.cos(yaw), math.sin(yaw)
    for _, table, part in subsets:
        for a, b, cc in part.f:
            pts = []
            for i in (a, b, cc):
                p = part.p[i]
                p = (p[0] * c - p[2] * s, p[1], p[0] * s + p[2] * c)
                d = v_sub(p, eye)
                z = v_dot(d, fwd)
                pts.append((w / 2 + v_dot(d, right) / z * f * h / 2, h / 2 - v_dot(d, up) / z * f * h / 2, z))
            n = [part.n[i] for i in (a, b, cc)]
            light = baked_light(v_norm(v_add(v_add(n[0], n[1]), n[2])))
            tone = sum(part.tone[i] for i in (a, b, cc)) / 3.0
            tris.append((sum(p[2] for p in pts) / 3.0, pts, sample(table, light, tone)))
    tris.sort(key=lambda t: -t[0])
    img = [rgb(34, 34, 34)] * (w * h)
    for _, pts, colour in tris:
        (x0, y0, _), (x1, y1, _), (x2, y2, _) = pts
        area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)
        if abs(area) < 1e-9:
            continue
        for y in range(max(0, int(min(y0, y1, y2))), min(h, int(max(y0, y1, y2)) + 1)):
            for x in range(max(0, int(min(x0, x1, x2))), min(w, int(max(x0, x1, x2)) + 1)):
                px, py = x + 0.5, y + 0.5
                w0 = ((x1 - px) * (y2 - py) - (x2 - px) * (y1 - py)) / area
                w1 = ((x2 - px) * (y0 - py) - (x0 - px) * (y2 - py)) / area
                if w0 >= 0 and w1 >= 0 and w0 + w1 <= 1:
                    img[y * w + x] = colour
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows += bytes(int(clamp01(ch) * 255 + 0.5) for ch in img[y * w + x])
    write_png(path, w, h, rows)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "ScrSsc"))
    ap.add_argument("--preview", help="also write a rough software rendering to this PNG")
    args = ap.parse_args()
    subsets = build()
    os.makedirs(args.out, exist_ok=True)
    for _, table, _ in subsets:
        table.write_png(os.path.join(args.out, table.name), table.brightest())
    nv, nf = write_x(os.path.join(args.out, MESH_NAME), subsets)
    total = sum(os.path.getsize(os.path.join(args.out, name))
                for name in [MESH_NAME] + [t.name for _, t, _ in subsets])
    print("%s: %d vertices, %d triangles, %d materials, %d bytes in all" % (MESH_NAME, nv, nf, len(subsets), total))
    if total > SIZE_LIMIT:
        raise SystemExit("the preview scene is over %d bytes" % SIZE_LIMIT)
    if args.preview:
        write_preview(args.preview, subsets)


if __name__ == "__main__":
    sys.exit(main())
