#!/usr/bin/env python3
"""Builds the bundled Skyvane wallpapers from code.

Every scene is procedural: geometry is assembled from lathes, boxes, height
fields and noise-displaced blobs; textures are value-noise / pattern images
written as PNG. Random seeds are fixed, so running this twice produces
byte-identical files.

    python3 tools/make_wallpapers.py [--out DIR] [--only NAME ...]

NAME is a scene function: floating_isle, lighthouse, ring_station, temple.
Output goes to Wallpapers/ at the repository root by default.

Conventions the renderer relies on:
  * left-handed, y up; front faces are wound clockwise as seen from the
    viewer (D3DCULL_CCW culls the rest). Geometry is built with outward vertex
    normals and every triangle is wound to agree with them when written.
  * texture v runs downwards (v=0 is the top row of the image).
  * the only light is a head-light and there is no ambient, so materials carry
    a little emissive colour to keep grazing faces from going black.
"""

import argparse
import math
import os
import random
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TAU = 2.0 * math.pi


# --------------------------------------------------------------------------
# Small vector helpers
# --------------------------------------------------------------------------

def v_add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def v_sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def v_mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def v_dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def v_cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def v_len(a):
    return math.sqrt(v_dot(a, a))


def v_norm(a):
    n = v_len(a)
    if n < 1e-12:
        return (0.0, 1.0, 0.0)
    return (a[0] / n, a[1] / n, a[2] / n)


def lerp(a, b, t):
    return a + (b - a) * t


def clamp01(x):
    return 0.0 if x < 0.0 else 1.0 if x > 1.0 else x


def smoothstep(e0, e1, x):
    t = clamp01((x - e0) / (e1 - e0))
    return t * t * (3.0 - 2.0 * t)


def mix3(a, b, t):
    return (lerp(a[0], b[0], t), lerp(a[1], b[1], t), lerp(a[2], b[2], t))


# --------------------------------------------------------------------------
# Noise
# --------------------------------------------------------------------------

class Noise3:
    """Seeded 3-D value noise for displacing geometry (not periodic)."""

    def __init__(self, seed):
        rng = random.Random(seed)
        self.perm = list(range(256))
        rng.shuffle(self.perm)
        self.perm += self.perm
        self.vals = [rng.random() * 2.0 - 1.0 for _ in range(256)]

    def _v(self, x, y, z):
        p = self.perm
        return self.vals[p[p[p[x & 255] + (y & 255)] + (z & 255)]]

    def __call__(self, x, y, z):
        xi, yi, zi = math.floor(x), math.floor(y), math.floor(z)
        xf, yf, zf = x - xi, y - yi, z - zi
        u = xf * xf * (3 - 2 * xf)
        v = yf * yf * (3 - 2 * yf)
        w = zf * zf * (3 - 2 * zf)
        c000 = self._v(xi, yi, zi)
        c100 = self._v(xi + 1, yi, zi)
        c010 = self._v(xi, yi + 1, zi)
        c110 = self._v(xi + 1, yi + 1, zi)
        c001 = self._v(xi, yi, zi + 1)
        c101 = self._v(xi + 1, yi, zi + 1)
        c011 = self._v(xi, yi + 1, zi + 1)
        c111 = self._v(xi + 1, yi + 1, zi + 1)
        x00 = lerp(c000, c100, u)
        x10 = lerp(c010, c110, u)
        x01 = lerp(c001, c101, u)
        x11 = lerp(c011, c111, u)
        return lerp(lerp(x00, x10, v), lerp(x01, x11, v), w)

    def fbm(self, x, y, z, octaves=4, gain=0.5):
        s, amp, f = 0.0, 1.0, 1.0
        for _ in range(octaves):
            s += amp * self(x * f, y * f, z * f)
            amp *= gain
            f *= 2.03
        return s


def tile_noise(w, h, cells_x, cells_y, rng):
    """Periodic value noise in 0..1 (tiles seamlessly) as a flat list."""
    lat = [[rng.random() for _ in range(cells_x)] for _ in range(cells_y)]
    xs = []
    for x in range(w):
        fx = x * cells_x / w
        i0 = int(fx)
        t = fx - i0
        xs.append((i0 % cells_x, (i0 + 1) % cells_x, t * t * (3 - 2 * t)))
    out = [0.0] * (w * h)
    for y in range(h):
        fy = y * cells_y / h
        j0 = int(fy)
        s = fy - j0
        s = s * s * (3 - 2 * s)
        r0 = lat[j0 % cells_y]
        r1 = lat[(j0 + 1) % cells_y]
        row = [a + (b - a) * s for a, b in zip(r0, r1)]
        base = y * w
        for x, (i0, i1, t) in enumerate(xs):
            a = row[i0]
            out[base + x] = a + (row[i1] - a) * t
    return out


def tile_fbm(w, h, cells, octaves, seed, gain=0.5, aspect=1.0):
    """Periodic fractal noise normalised to 0..1. aspect stretches cells in y."""
    rng = random.Random(seed)
    total = [0.0] * (w * h)
    amp, norm = 1.0, 0.0
    cx = cells
    for _ in range(octaves):
        cy = max(1, int(round(cx * aspect)))
        layer = tile_noise(w, h, cx, cy, rng)
        for i in range(w * h):
            total[i] += layer[i] * amp
        norm += amp
        amp *= gain
        cx *= 2
        if cx > w:
            break
    lo, hi = min(total), max(total)
    span = (hi - lo) or 1.0
    return [(t - lo) / span for t in total]


def ramp(t, stops):
    """Piecewise-linear colour ramp; stops = [(t, (r, g, b)), ...] in 0..1."""
    if t <= stops[0][0]:
        return stops[0][1]
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix3(c0, c1, (t - t0) / (t1 - t0))
    return stops[-1][1]


# --------------------------------------------------------------------------
# Images
# --------------------------------------------------------------------------

class Image:
    def __init__(self, w, h, alpha=False):
        self.w, self.h, self.alpha = w, h, alpha
        self.px = [(0.0, 0.0, 0.0)] * (w * h)
        self.a = [1.0] * (w * h) if alpha else None

    def set(self, x, y, c):
        self.px[y * self.w + x] = c

    def get(self, x, y):
        return self.px[(y % self.h) * self.w + (x % self.w)]

    def blend(self, x, y, c, t):
        i = (y % self.h) * self.w + (x % self.w)
        self.px[i] = mix3(self.px[i], c, t)

    def write_png(self, path):
        rows = bytearray()
        for y in range(self.h):
            rows.append(0)
            base = y * self.w
            for x in range(self.w):
                r, g, b = self.px[base + x]
                rows.append(int(clamp01(r) * 255.0 + 0.5))
                rows.append(int(clamp01(g) * 255.0 + 0.5))
                rows.append(int(clamp01(b) * 255.0 + 0.5))
                if self.alpha:
                    rows.append(int(clamp01(self.a[base + x]) * 255.0 + 0.5))

        def chunk(tag, data):
            c = struct.pack(">I", len(data)) + tag + data
            return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

        ihdr = struct.pack(">IIBBBBB", self.w, self.h, 8, 6 if self.alpha else 2, 0, 0, 0)
        data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + \
            chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(data)


def rgb(r, g, b):
    return (r / 255.0, g / 255.0, b / 255.0)


# --------------------------------------------------------------------------
# Geometry
# --------------------------------------------------------------------------

class Geom:
    """Triangle soup with per-vertex position, normal and uv."""

    def __init__(self):
        self.p, self.n, self.uv, self.f = [], [], [], []

    def vert(self, p, n, uv):
        self.p.append(tuple(p))
        self.n.append(v_norm(n))
        self.uv.append(tuple(uv))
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
        self.uv += other.uv
        self.f += [(a + off, b + off, c + off) for a, b, c in other.f]
        return self

    def copy(self):
        q = Geom()
        q.p, q.n, q.uv, q.f = list(self.p), list(self.n), list(self.uv), list(self.f)
        return q

    def map(self, fp, fn=None):
        self.p = [fp(p) for p in self.p]
        if fn:
            self.n = [v_norm(fn(n)) for n in self.n]
        return self

    def translate(self, x, y, z):
        return self.map(lambda p: (p[0] + x, p[1] + y, p[2] + z))

    def scale(self, sx, sy=None, sz=None):
        sy = sx if sy is None else sy
        sz = sx if sz is None else sz
        return self.map(lambda p: (p[0] * sx, p[1] * sy, p[2] * sz),
                        lambda n: (n[0] / sx, n[1] / sy, n[2] / sz))

    def rot_y(self, a):
        c, s = math.cos(a), math.sin(a)
        f = lambda p: (p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c)
        return self.map(f, f)

    def rot_x(self, a):
        c, s = math.cos(a), math.sin(a)
        f = lambda p: (p[0], p[1] * c - p[2] * s, p[1] * s + p[2] * c)
        return self.map(f, f)

    def rot_z(self, a):
        c, s = math.cos(a), math.sin(a)
        f = lambda p: (p[0] * c - p[1] * s, p[0] * s + p[1] * c, p[2])
        return self.map(f, f)

    def flipped(self):
        """Same surface seen from the other side."""
        q = self.copy()
        q.n = [(-n[0], -n[1], -n[2]) for n in q.n]
        return q

    def double_sided(self):
        return self.extend(self.flipped())

    def orient(self):
        """Winds every triangle clockwise-from-the-front, the front being the
        side its vertex normals point to. Returns the count of triangles whose
        normals lie in their own plane (ambiguous)."""
        bad = 0
        out = []
        for a, b, c in self.f:
            pa, pb, pc = self.p[a], self.p[b], self.p[c]
            g = v_cross(v_sub(pb, pa), v_sub(pc, pa))
            if v_len(g) < 1e-10:
                continue  # degenerate (lathe poles): drop it
            n = v_add(v_add(self.n[a], self.n[b]), self.n[c])
            d = v_dot(g, n)
            if abs(d) < 1e-9 * v_len(g):
                bad += 1
            out.append((a, b, c) if d >= 0 else (a, c, b))
        self.f = out
        return bad

    def smooth_normals(self, weld=1e-4):
        """Replaces normals by area-weighted face normals, welded by position so
        texture seams do not show as lighting seams. Call after orient()."""
        self.orient()
        acc = {}
        key = lambda p: (round(p[0] / weld), round(p[1] / weld), round(p[2] / weld))
        for a, b, c in self.f:
            g = v_cross(v_sub(self.p[b], self.p[a]), v_sub(self.p[c], self.p[a]))
            for i in (a, b, c):
                k = key(self.p[i])
                acc[k] = v_add(acc.get(k, (0.0, 0.0, 0.0)), g)
        self.n = [v_norm(acc.get(key(p), n)) for p, n in zip(self.p, self.n)]
        return self

    def displace(self, fn):
        """Moves every vertex by fn(p, n) along its normal."""
        self.p = [v_add(p, v_mul(n, fn(p, n))) for p, n in zip(self.p, self.n)]
        return self


def lathe(profile, segs, u_rep=1.0, v_scale=1.0, smooth=False, a0=0.0, a1=TAU):
    """Surface of revolution around +y. profile = [(r, y), ...] traversed so the
    outside is on its right (bottom centre -> out -> up -> top centre)."""
    part = Geom()
    seg_n = []
    for (r0, y0), (r1, y1) in zip(profile, profile[1:]):
        dr, dy = r1 - r0, y1 - y0
        ln = math.hypot(dr, dy) or 1.0
        seg_n.append((dy / ln, -dr / ln))
    lengths = [0.0]
    for (r0, y0), (r1, y1) in zip(profile, profile[1:]):
        lengths.append(lengths[-1] + math.hypot(r1 - r0, y1 - y0))

    def ring(r, y, nr, ny, v):
        idx = []
        for i in range(segs + 1):
            a = a0 + (a1 - a0) * i / segs
            c, s = math.cos(a), math.sin(a)
            idx.append(part.vert((r * c, y, r * s), (nr * c, ny, nr * s), (u_rep * i / segs, v * v_scale)))
        return idx

    def strip(ra, rb):
        for i in range(segs):
            part.quad(ra[i], ra[i + 1], rb[i + 1], rb[i])

    if smooth:
        rings = []
        for k, (r, y) in enumerate(profile):
            ns = [seg_n[j] for j in (k - 1, k) if 0 <= j < len(seg_n)]
            nr = sum(n[0] for n in ns)
            ny = sum(n[1] for n in ns)
            rings.append(ring(r, y, nr, ny, lengths[k]))
        for ra, rb in zip(rings, rings[1:]):
            strip(ra, rb)
    else:
        for k in range(len(profile) - 1):
            nr, ny = seg_n[k]
            ra = ring(profile[k][0], profile[k][1], nr, ny, lengths[k])
            rb = ring(profile[k + 1][0], profile[k + 1][1], nr, ny, lengths[k + 1])
            strip(ra, rb)
    return part


def sphere(r, segs=16, rings=10, u_rep=1.0, v_scale=None):
    prof = [(r * math.sin(math.pi * k / rings), -r * math.cos(math.pi * k / rings)) for k in range(rings + 1)]
    part = lathe(prof, segs, u_rep=u_rep, v_scale=(1.0 / (math.pi * r)) if v_scale is None else v_scale,
                 smooth=True)
    # exact sphere normals
    part.n = [v_norm(p) for p in part.p]
    return part


def cylinder(r, h, segs=12, caps=True, u_rep=1.0, v_scale=1.0, r_top=None):
    rt = r if r_top is None else r_top
    prof = [(r, 0.0), (rt, h)]
    if caps:
        prof = [(0.0, 0.0)] + prof + [(0.0, h)]
    return lathe(prof, segs, u_rep=u_rep, v_scale=v_scale)


def box(sx, sy, sz, uv_scale=1.0, faces="xXyYzZ"):
    """Axis-aligned box centred on the origin; uv in world units * uv_scale."""
    part = Geom()
    hx, hy, hz = sx / 2.0, sy / 2.0, sz / 2.0
    k = uv_scale
    for key in faces:
        s = 1.0 if key.isupper() else -1.0
        axis = key.lower()
        if axis == "x":
            corners = [(s * hx, -hy, -hz), (s * hx, -hy, hz), (s * hx, hy, hz), (s * hx, hy, -hz)]
            uvs = [(p[2] * k, -p[1] * k) for p in corners]
            n = (s, 0.0, 0.0)
        elif axis == "y":
            corners = [(-hx, s * hy, -hz), (hx, s * hy, -hz), (hx, s * hy, hz), (-hx, s * hy, hz)]
            uvs = [(p[0] * k, p[2] * k) for p in corners]
            n = (0.0, s, 0.0)
        else:
            corners = [(-hx, -hy, s * hz), (hx, -hy, s * hz), (hx, hy, s * hz), (-hx, hy, s * hz)]
            uvs = [(p[0] * k, -p[1] * k) for p in corners]
            n = (0.0, 0.0, s)
        idx = [part.vert(p, n, uv) for p, uv in zip(corners, uvs)]
        part.quad(*idx)
    return part


def subset(part, keep):
    """New part with the triangles for which keep(i, (a, b, c)) is true."""
    q = Geom()
    remap = {}
    for i, f in enumerate(part.f):
        if not keep(i, f):
            continue
        out = []
        for v in f:
            if v not in remap:
                remap[v] = q.vert(part.p[v], part.n[v], part.uv[v])
            out.append(remap[v])
        q.f.append(tuple(out))
    return q


def prism_roof(length, width, height, overhang=0.0, uv_scale=1.0, gables=True):
    """Gabled roof along x, ridge at y=height, eaves at y=0, centred on origin."""
    part = Geom()
    hl = length / 2.0 + overhang
    hw = width / 2.0 + overhang
    slope = math.hypot(hw, height)
    for side in (-1, 1):
        n = v_norm((0.0, hw, side * height))
        a = part.vert((-hl, 0, side * hw), n, (0, slope * uv_scale))
        b = part.vert((hl, 0, side * hw), n, (2 * hl * uv_scale, slope * uv_scale))
        c = part.vert((hl, height, 0), n, (2 * hl * uv_scale, 0))
        d = part.vert((-hl, height, 0), n, (0, 0))
        part.quad(a, b, c, d)
        # underside of the eaves
        nd = (0.0, -1.0, 0.0)
        a = part.vert((-hl, 0, side * hw), nd, (0, 0))
        b = part.vert((hl, 0, side * hw), nd, (1, 0))
        c = part.vert((hl, 0, 0), nd, (1, 1))
        d = part.vert((-hl, 0, 0), nd, (0, 1))
        part.quad(a, b, c, d)
    if gables:
        w0 = width / 2.0
        for side in (-1, 1):
            n = (side, 0.0, 0.0)
            x = side * length / 2.0
            a = part.vert((x, 0, -w0), n, (0, height * uv_scale))
            b = part.vert((x, 0, w0), n, (width * uv_scale, height * uv_scale))
            c = part.vert((x, height * w0 / hw, 0), n, (w0 * uv_scale, 0))
            part.tri(a, b, c)
    return part


def grid_surface(fn, nu, nv, normal_hint, uv_fn=None):
    """Parametric surface fn(u, v) -> position on [0,1]^2; normals by finite
    differences, turned toward normal_hint(p) (a vector)."""
    part = Geom()
    eps = 1e-3
    idx = []
    for j in range(nv + 1):
        row = []
        for i in range(nu + 1):
            u, v = i / nu, j / nv
            p = fn(u, v)
            du = v_sub(fn(min(u + eps, 1.0), v), fn(max(u - eps, 0.0), v))
            dv = v_sub(fn(u, min(v + eps, 1.0)), fn(u, max(v - eps, 0.0)))
            n = v_norm(v_cross(du, dv))
            if v_dot(n, normal_hint(p)) < 0:
                n = v_mul(n, -1.0)
            row.append(part.vert(p, n, uv_fn(u, v) if uv_fn else (u, v)))
        idx.append(row)
    for j in range(nv):
        for i in range(nu):
            part.quad(idx[j][i], idx[j][i + 1], idx[j + 1][i + 1], idx[j + 1][i])
    return part


def blob(radius, seed, amount=0.25, freq=1.6, segs=12, rings=8, u_rep=1.0, squash=1.0, octaves=3):
    """Noise-displaced sphere: rocks, bushes, tree crowns."""
    nz = Noise3(seed)
    part = sphere(radius, segs, rings, u_rep=u_rep)
    part.displace(lambda p, n: radius * amount * nz.fbm(p[0] * freq / radius, p[1] * freq / radius,
                                                         p[2] * freq / radius, octaves))
    part.scale(1.0, squash, 1.0)
    return part.smooth_normals()


def disc(radius, segs, y=0.0, uv_scale=1.0, rings=1, up=True):
    """Flat disc (or fan of rings) facing +y (or -y)."""
    part = Geom()
    n = (0.0, 1.0 if up else -1.0, 0.0)
    radii = [radius * k / rings for k in range(rings + 1)]
    prev = None
    for r in radii:
        cur = []
        for i in range(segs + 1):
            a = TAU * i / segs
            x, z = r * math.cos(a), r * math.sin(a)
            cur.append(part.vert((x, y, z), n, (x * uv_scale, z * uv_scale)))
        if prev:
            for i in range(segs):
                part.quad(prev[i], prev[i + 1], cur[i + 1], cur[i])
        prev = cur
    return part


# --------------------------------------------------------------------------
# Scene + DirectX .x writer
# --------------------------------------------------------------------------

class Material:
    def __init__(self, texture, diffuse=(1.0, 1.0, 1.0, 1.0), emissive=(0.2, 0.2, 0.2), power=8.0,
                 specular=(0.0, 0.0, 0.0)):
        self.texture = texture
        self.diffuse = diffuse
        self.emissive = emissive
        self.power = power
        self.specular = specular


class Scene:
    def __init__(self, name):
        self.name = name
        self.materials = {}   # name -> Material, in insertion (draw) order
        self.parts = {}       # name -> Geom

    def material(self, name, mat):
        self.materials[name] = mat
        self.parts[name] = Geom()

    def add(self, name, part):
        self.parts[name].extend(part)

    def triangle_count(self):
        return sum(len(p.f) for p in self.parts.values())

    def write_x(self, path):
        verts, norms, uvs, faces, attrs = [], [], [], [], []
        names = [n for n in self.materials if self.parts[n].f]
        ambiguous = 0
        for mi, name in enumerate(names):
            part = self.parts[name]
            ambiguous += part.orient()
            off = len(verts)
            verts += part.p
            norms += part.n
            uvs += part.uv
            faces += [(a + off, b + off, c + off) for a, b, c in part.f]
            attrs += [mi] * len(part.f)
        if len(verts) > 65535:
            raise SystemExit("%s: %d vertices needs 32-bit indices" % (self.name, len(verts)))
        if ambiguous:
            print("  warning: %d triangles with normals in their plane" % ambiguous)

        # Keep a decimal point on every float: D3DX rejects the whole mesh
        # (E_FAIL) when a Material colour or power is written as an integer.
        def fmt(x):
            s = ("%.3f" % x).rstrip("0")
            if s.endswith("."):
                s += "0"
            return "0.0" if s == "-0.0" else s

        out = ["xof 0303txt 0032", "", "Mesh %s {" % self.name, " %d;" % len(verts)]
        out += ["%s;%s;%s;%s" % (fmt(p[0]), fmt(p[1]), fmt(p[2]), ";" if i == len(verts) - 1 else ",")
                for i, p in enumerate(verts)]
        out.append(" %d;" % len(faces))
        face_lines = ["3;%d,%d,%d;%s" % (a, b, c, ";" if i == len(faces) - 1 else ",")
                      for i, (a, b, c) in enumerate(faces)]
        out += face_lines
        out += ["", " MeshNormals {", "  %d;" % len(norms)]
        out += ["%s;%s;%s;%s" % (fmt(n[0]), fmt(n[1]), fmt(n[2]), ";" if i == len(norms) - 1 else ",")
                for i, n in enumerate(norms)]
        out.append("  %d;" % len(faces))
        out += face_lines
        out.append(" }")
        out += ["", " MeshTextureCoords {", "  %d;" % len(uvs)]
        out += ["%s;%s;%s" % (fmt(t[0]), fmt(t[1]), ";" if i == len(uvs) - 1 else ",") for i, t in enumerate(uvs)]
        out.append(" }")
        out += ["", " MeshMaterialList {", "  %d;" % len(names), "  %d;" % len(attrs)]
        idx = ["%d%s" % (a, ";" if i == len(attrs) - 1 else ",") for i, a in enumerate(attrs)]
        out += ["".join(idx[i:i + 40]) for i in range(0, len(idx), 40)]
        for name in names:
            m = self.materials[name]
            d, e, s = m.diffuse, m.emissive, m.specular
            out += ["", "  Material %s {" % name,
                    "   %s;%s;%s;%s;;" % (fmt(d[0]), fmt(d[1]), fmt(d[2]), fmt(d[3])),
                    "   %s;" % fmt(m.power),
                    "   %s;%s;%s;;" % (fmt(s[0]), fmt(s[1]), fmt(s[2])),
                    "   %s;%s;%s;;" % (fmt(e[0]), fmt(e[1]), fmt(e[2]))]
            if m.texture:
                out += ["   TextureFilename {", '    "%s";' % m.texture, "   }"]
            out.append("  }")
        out += [" }", "}", ""]
        with open(path, "w", newline="\r\n") as f:
            f.write("\n".join(out))
        return len(verts), len(faces)


def write_ini(path, stops, captions, background, angle, radius):
    lines = ["[CAMERA]"]
    for i, (x, y, z) in enumerate(stops):
        lines += ["POS%dX=%.3f" % (i, x), "POS%dY=%.3f" % (i, y), "POS%dZ=%.3f" % (i, z)]
    lines += ["", "[CAPTION]"]
    for i, c in enumerate(captions):
        assert len(c) <= 127, c
        lines.append("CAP%d=%s" % (i, c))
    lines += ["", "[FONCOLOR]", "R=%d" % background[0], "G=%d" % background[1], "B=%d" % background[2],
              "", "[ANGLE]", "HIGHER=%.3f" % angle[1], "LOWER=%.3f" % angle[0],
              "", "[RADIUS]", "MAX=%.3f" % radius[1], "MIN=%.3f" % radius[0], ""]
    with open(path, "w", newline="\r\n") as f:
        f.write("\n".join(lines))


def stop(radius, elevation, azimuth):
    """Camera eye on the orbit sphere; azimuth 0 looks from -z toward +z."""
    c = math.cos(elevation)
    return (radius * c * math.sin(azimuth), radius * math.sin(elevation), -radius * c * math.cos(azimuth))


def sky_dome(radius, segs=32, rings=16, u_rep=1.0, v_rep=1.0):
    """Inward-facing sphere; v=0 at the zenith, 1 at the nadir."""
    prof = [(radius * math.sin(math.pi * k / rings), radius * math.cos(math.pi * k / rings))
            for k in range(rings + 1)]
    part = Geom()
    idx = []
    for k, (r, y) in enumerate(prof):
        row = []
        for i in range(segs + 1):
            a = TAU * i / segs
            p = (r * math.cos(a), y, r * math.sin(a))
            row.append(part.vert(p, v_mul(p, -1.0), (u_rep * i / segs, v_rep * k / rings)))
        idx.append(row)
    for k in range(rings):
        for i in range(segs):
            part.quad(idx[k][i], idx[k][i + 1], idx[k + 1][i + 1], idx[k + 1][i])
    return part


SKY = Material(None, diffuse=(0.0, 0.0, 0.0, 1.0), emissive=(1.0, 1.0, 1.0))


# --------------------------------------------------------------------------
# Scenes
# --------------------------------------------------------------------------

SCENES = []


def scene(fn):
    SCENES.append(fn)
    return fn


def save_package(folder, scene_obj, mesh_name, textures, ini):
    os.makedirs(folder, exist_ok=True)
    for name, img in textures.items():
        img.write_png(os.path.join(folder, name))
    nv, nf = scene_obj.write_x(os.path.join(folder, mesh_name))
    if ini:
        write_ini(os.path.join(folder, "wp_data.ini"), **ini)
    return nv, nf


# --------------------------------------------------------------------------
# Shared textures
# --------------------------------------------------------------------------

def tex_noise_ramp(size, cells, octaves, seed, stops, aspect=1.0, speckle=0.0, speckle_seed=1):
    n = tile_fbm(size, size, cells, octaves, seed, aspect=aspect)
    img = Image(size, size)
    rng = random.Random(speckle_seed)
    for i, t in enumerate(n):
        if speckle:
            t = clamp01(t + (rng.random() - 0.5) * speckle)
        img.px[i] = ramp(t, stops)
    return img


def tex_grass(size, seed, base=(rgb(58, 110, 38), rgb(92, 150, 52), rgb(140, 180, 70)), flowers=True):
    n = tile_fbm(size, size, 4, 5, seed)
    fine = tile_fbm(size, size, 32, 3, seed + 1)
    img = Image(size, size)
    rng = random.Random(seed + 2)
    for i in range(size * size):
        t = clamp01(0.65 * n[i] + 0.35 * fine[i] + (rng.random() - 0.5) * 0.22)
        img.px[i] = ramp(t, [(0.0, base[0]), (0.55, base[1]), (1.0, base[2])])
    if flowers:
        for _ in range(size // 3):
            x, y = rng.randrange(size), rng.randrange(size)
            c = rng.choice([rgb(250, 240, 120), rgb(250, 250, 250), rgb(240, 150, 200)])
            for dx, dy in ((0, 0), (1, 0), (0, 1), (-1, 0), (0, -1)):
                img.blend(x + dx, y + dy, c, 0.9 if (dx, dy) == (0, 0) else 0.45)
    return img


def tex_bark(size, seed, dark=rgb(60, 42, 28), light=rgb(120, 92, 62)):
    img = Image(size, size)
    n = tile_fbm(size, size, 8, 4, seed, aspect=0.25)
    rng = random.Random(seed)
    for y in range(size):
        for x in range(size):
            t = n[y * size + x]
            ridge = 0.5 + 0.5 * math.sin((x / size) * TAU * 9 + t * 6.0)
            img.set(x, y, mix3(dark, light, clamp01(0.25 + 0.55 * ridge * t + 0.2 * rng.random())))
    return img


def tex_planks(size, seed, board=rgb(150, 105, 65), gap=rgb(60, 38, 22), boards=6, vertical=False):
    img = Image(size, size)
    grain = tile_fbm(size, size, 4, 4, seed, aspect=8.0)
    rng = random.Random(seed)
    tints = [rng.uniform(0.8, 1.1) for _ in range(boards)]
    bh = size // boards
    for y in range(size):
        for x in range(size):
            a, b = (x, y) if vertical else (y, x)
            k = a // bh
            edge = a % bh
            g = grain[(b % size) * size + (a % size)] if vertical else grain[a * size + b]
            ring = 0.5 + 0.5 * math.sin(g * 40.0)
            c = mix3(board, v_mul(board, 0.7), ring * 0.5)
            c = v_mul(c, tints[k % boards])
            if edge < 2:
                c = gap
            img.set(x, y, c)
    return img


def tex_roof_tiles(size, seed, tile=rgb(170, 70, 45), rows=8, cols=8):
    img = Image(size, size)
    n = tile_fbm(size, size, 8, 3, seed)
    rng = random.Random(seed)
    th, tw = size / rows, size / cols
    tint = [[rng.uniform(0.8, 1.1) for _ in range(cols)] for _ in range(rows)]
    for y in range(size):
        r = int(y / th)
        fy = (y - r * th) / th
        for x in range(size):
            xx = (x + (tw / 2 if r % 2 else 0)) % size
            c = int(xx / tw)
            fx = (xx - c * tw) / tw
            shade = 0.55 + 0.45 * math.sin(fx * math.pi) * (0.35 + 0.65 * fy)
            col = v_mul(tile, shade * tint[r][c] * (0.85 + 0.3 * n[y * size + x]))
            if fy > 0.9:
                col = v_mul(col, 0.45)
            img.set(x, y, col)
    return img


def tex_stone_blocks(size, seed, stone=rgb(170, 160, 145), mortar=rgb(95, 88, 80), rows=8, cols=4):
    img = Image(size, size)
    n = tile_fbm(size, size, 8, 4, seed)
    rng = random.Random(seed)
    bh, bw = size / rows, size / cols
    tint = [[rng.uniform(0.82, 1.08) for _ in range(cols)] for _ in range(rows)]
    for y in range(size):
        r = int(y / bh)
        for x in range(size):
            xx = (x + (bw / 2 if r % 2 else 0)) % size
            c = int(xx / bw)
            t = n[y * size + x]
            col = v_mul(stone, tint[r][c] * (0.8 + 0.35 * t))
            if y - r * bh < 2.5 or xx - c * bw < 2.5:
                col = mortar
            img.set(x, y, col)
    return img


def tex_flat(size, col, seed=0, jitter=0.06):
    img = Image(size, size)
    rng = random.Random(seed)
    n = tile_fbm(size, size, 4, 3, seed)
    for i in range(size * size):
        img.px[i] = v_mul(col, 1.0 + jitter * (n[i] - 0.5) * 2 + jitter * 0.5 * (rng.random() - 0.5))
    return img


def tex_sky(w, h, seed, stops, cloud_band=(0.25, 0.5), cloud_col=(1.0, 1.0, 1.0), cloud_amount=0.8,
            sun=None, away_stops=None):
    """Equirectangular dome texture: v=0 zenith, v=0.5 horizon, v=1 nadir.
    away_stops, if given, is the gradient on the side facing away from the sun."""
    img = Image(w, h)
    clouds = tile_fbm(w, h, 6, 6, seed, aspect=0.5)
    for y in range(h):
        v = (y + 0.5) / h
        base = ramp(v, stops)
        away = ramp(v, away_stops) if away_stops else base
        band = smoothstep(cloud_band[0], cloud_band[0] + 0.08, v) * (1.0 - smoothstep(cloud_band[1] - 0.06,
                                                                                       cloud_band[1], v))
        for x in range(w):
            c = base
            if sun is not None:
                su, sv, scol, ssize = sun
                du = min(abs(x / w - su), 1.0 - abs(x / w - su)) * 2.0
                c = mix3(base, away, smoothstep(0.15, 0.85, du))
                d = math.hypot(du, (v - sv) * 1.0)
                glow = math.exp(-(d / ssize) ** 2) * 0.9 + math.exp(-(d / (ssize * 5)) ** 2) * 0.35
                c = mix3(c, scol, clamp01(glow))
            t = clouds[y * w + x]
            k = smoothstep(0.48, 0.75, t) * band * cloud_amount
            if k > 0:
                c = mix3(c, v_mul(cloud_col, 0.9 + 0.1 * t), k)
            img.set(x, y, c)
    return img


# --------------------------------------------------------------------------
# Floating island with a waterfall (Wallpapers/Nature)
# --------------------------------------------------------------------------

def pine_tree(seed, height=1.0):
    rng = random.Random(seed)
    nz = Noise3(seed)
    trunk = cylinder(0.045 * height, 0.3 * height, segs=7, caps=False, u_rep=1.0, v_scale=2.0, r_top=0.03)
    crown = Geom()
    layers = 3
    for k in range(layers):
        r = (0.34 - 0.08 * k) * height * rng.uniform(0.9, 1.1)
        y0 = (0.2 + 0.24 * k) * height
        ht = (0.5 - 0.05 * k) * height
        cone = lathe([(0.0, y0), (r, y0), (r * 0.55, y0 + ht * 0.45), (0.0, y0 + ht)], 10, u_rep=3.0,
                     v_scale=2.0)
        cone.rot_y(rng.uniform(0, TAU))
        cone.displace(lambda p, n: 0.04 * height * nz(p[0] * 6, p[1] * 6, p[2] * 6) if p[1] > y0 + 1e-4 else 0.0)
        crown.extend(cone.smooth_normals())
    return trunk, crown


def broad_tree(seed, height=1.0):
    rng = random.Random(seed)
    trunk = cylinder(0.06 * height, 0.55 * height, segs=7, caps=False, u_rep=1.0, v_scale=2.0, r_top=0.035)
    crown = Geom()
    for k in range(3):
        r = (0.34 if k == 0 else 0.24) * height * rng.uniform(0.9, 1.1)
        b = blob(r, seed * 7 + k, amount=0.3, freq=1.8, segs=11, rings=7, u_rep=2.0)
        if k == 0:
            b.translate(0, 0.72 * height, 0)
        else:
            a = rng.uniform(0, TAU)
            b.translate(math.cos(a) * 0.22 * height, (0.58 + 0.1 * k) * height, math.sin(a) * 0.22 * height)
        crown.extend(b)
    return trunk, crown


@scene
def floating_isle(out_root):
    folder = os.path.join(out_root, "Nature")
    sc = Scene("FloatingIsle")
    nz = Noise3(101)
    R0 = 3.0
    WL = 0.22          # pond level
    WL_RIM = 0.17      # river level where it leaves the island
    POND = (-0.55, -0.2)
    THETA_FALL = -math.pi / 2 - 0.42
    HOUSE = (1.15, 0.35)

    def rim_radius(th):
        return R0 * (1.0 + 0.07 * nz(math.cos(th) * 1.3 + 5, 0.3, math.sin(th) * 1.3 + 5)
                     + 0.03 * nz(math.cos(th) * 4 + 9, 1.7, math.sin(th) * 4))

    fall_r = rim_radius(THETA_FALL) - 0.02
    FALL = (fall_r * math.cos(THETA_FALL), fall_r * math.sin(THETA_FALL))

    def river_center(s):
        x = lerp(POND[0], FALL[0], s)
        z = lerp(POND[1], FALL[1], s)
        dx, dz = FALL[0] - POND[0], FALL[1] - POND[1]
        ln = math.hypot(dx, dz)
        m = 0.18 * math.sin(s * math.pi * 1.6) * math.sin(s * math.pi)
        return x - dz / ln * m, z + dx / ln * m

    river_pts = [river_center(i / 40) for i in range(41)]

    def river_dist(x, z):
        best = (1e9, 0.0)
        for i in range(40):
            ax, az = river_pts[i]
            bx, bz = river_pts[i + 1]
            vx, vz = bx - ax, bz - az
            t = clamp01(((x - ax) * vx + (z - az) * vz) / (vx * vx + vz * vz))
            d = math.hypot(x - ax - vx * t, z - az - vz * t)
            if d < best[0]:
                best = (d, (i + t) / 40)
        return best

    def height(x, z):
        r = math.hypot(x, z)
        th = math.atan2(z, x)
        rr = rim_radius(th)
        h = 0.42 + 0.22 * nz.fbm(x * 0.45 + 3, 0.0, z * 0.45, 3)
        # hill behind the pond for the pines
        h += 0.55 * math.exp(-((x + 0.2) ** 2 + (z - 1.5) ** 2) / 0.9)
        h += 0.25 * math.exp(-((x - 1.7) ** 2 + (z - 1.3) ** 2) / 0.5)
        # rounded shoulder down to the cliff top
        edge = smoothstep(rr * 0.78, rr, r)
        h = lerp(h, 0.32, edge)
        # flatten the cottage plot
        dh = math.hypot(x - HOUSE[0], z - HOUSE[1])
        h = lerp(h, 0.46, 1.0 - smoothstep(0.45, 0.8, dh))
        # pond and river bed
        dp = math.hypot(x - POND[0], z - POND[1])
        h = lerp(h, WL - 0.14, 1.0 - smoothstep(0.4, 0.85, dp))
        d, s = river_dist(x, z)
        bed = lerp(WL, WL_RIM, s) - 0.1
        h = min(h, lerp(bed, h, smoothstep(0.2, 0.45, d)))
        return h

    # --- top surface (polar grid)
    NR, NS = 36, 96
    top = Geom()
    grid = []
    for k in range(NR + 1):
        row = []
        for i in range(NS + 1):
            th = TAU * i / NS
            r = rim_radius(th) * (k / NR) ** 0.85
            x, z = r * math.cos(th), r * math.sin(th)
            row.append(top.vert((x, height(x, z), z), (0, 1, 0), (x * 0.9, z * 0.9)))
        grid.append(row)
    for k in range(NR):
        for i in range(NS):
            top.quad(grid[k][i], grid[k][i + 1], grid[k + 1][i + 1], grid[k + 1][i])
    top.smooth_normals()

    def is_bank(i, f):
        x = sum(top.p[v][0] for v in f) / 3.0
        z = sum(top.p[v][2] for v in f) / 3.0
        return math.hypot(x - POND[0], z - POND[1]) < 0.86 or river_dist(x, z)[0] < 0.34

    # --- underside: rows from the rim down to the tip
    TIP = -3.3
    NU = 22
    under = Geom()
    rows = []
    for k in range(NU + 1):
        t = k / NU
        row = []
        for i in range(NS + 1):
            th = TAU * i / NS
            rr = rim_radius(th)
            y_top = height(rr * math.cos(th), rr * math.sin(th))
            y = lerp(y_top, TIP, t ** 1.15)
            s = (1.0 - t) ** 0.75 * (1.0 + 0.06 * math.sin(min(t, 0.2) / 0.2 * math.pi))
            x, z = rr * s * math.cos(th), rr * s * math.sin(th)
            row.append(under.vert((x, y, z), (math.cos(th), -0.4, math.sin(th)),
                                  (6.0 * i / NS, (y_top - y) * 0.6)))
        rows.append(row)
    for k in range(NU):
        for i in range(NS):
            under.quad(rows[k][i], rows[k][i + 1], rows[k + 1][i + 1], rows[k + 1][i])
    # lumpy rock, less so right at the grassy lip
    under.displace(lambda p, n: (0.0 if p[1] > 0.25 else 1.0) * smoothstep(0.3, -0.3, p[1]) *
                   (0.35 * nz.fbm(p[0] * 0.9, p[1] * 0.6, p[2] * 0.9, 4) + 0.12 * nz(p[0] * 4, p[1] * 0.7, p[2] * 4)))
    under.smooth_normals()
    earth_rows = 3

    def is_earth(i, f):
        return (i // 2) // NS < earth_rows

    # --- water: pond disc + river ribbon + waterfall sheet
    pond = disc(0.72, 28, y=WL, uv_scale=1.2, rings=2).translate(POND[0], 0, POND[1])
    river = Geom()
    NRV = 40
    prev = None
    for i in range(NRV + 1):
        s = 0.18 + 0.82 * i / NRV
        cx, cz = river_center(s)
        nx, nzz = river_center(min(s + 0.01, 1.0))
        px, pz = river_center(max(s - 0.01, 0.0))
        dx, dz = nx - px, nzz - pz
        ln = math.hypot(dx, dz)
        w = 0.27
        y = lerp(WL, WL_RIM, s) - 0.004
        a = river.vert((cx - dz / ln * w, y, cz + dx / ln * w), (0, 1, 0), (0.0, s * 6.0))
        b = river.vert((cx + dz / ln * w, y, cz - dx / ln * w), (0, 1, 0), (1.0, s * 6.0))
        if prev:
            river.quad(prev[0], prev[1], b, a)
        prev = (a, b)

    fall = Geom()
    out_dir = v_norm((math.cos(THETA_FALL), 0.0, math.sin(THETA_FALL)))
    side = (-out_dir[2], 0.0, out_dir[0])
    NF = 28
    for j in range(NF + 1):
        t = j / NF
        drop = 3.9 * t
        reach = 0.05 + 0.55 * math.sqrt(t) + 0.15 * t
        c = (FALL[0] + out_dir[0] * reach, WL_RIM - 0.004 - drop, FALL[1] + out_dir[2] * reach)
        w = 0.21 + 0.28 * t
        tang = v_norm((out_dir[0] * (0.3 / math.sqrt(max(t, 0.02)) + 0.15), -3.9,
                       out_dir[2] * (0.3 / math.sqrt(max(t, 0.02)) + 0.15)))
        n = v_norm(v_cross(side, tang))
        if v_dot(n, out_dir) < 0:
            n = v_mul(n, -1.0)
        for k in range(5):
            f = k / 4.0 - 0.5
            p = v_add(c, v_mul(side, f * 2 * w))
            p = v_add(p, v_mul(n, 0.05 * math.sin(f * math.pi * 2 + t * 5) * t))
            fall.vert(p, n, (f + 0.5, 0.01 + 0.96 * t))
    for j in range(NF):
        for k in range(4):
            a = j * 5 + k
            fall.quad(a, a + 1, a + 6, a + 5)
    fall.double_sided()
    # --- cottage
    hx, hz = HOUSE
    hy = 0.46
    walls = box(0.78, 0.42, 0.56, uv_scale=1.6).translate(0, 0.21, 0)
    roof = prism_roof(0.78, 0.56, 0.32, overhang=0.07, uv_scale=1.5).translate(0, 0.42, 0)
    gables = Geom()
    for sgn in (-1, 1):
        g = Geom()
        a = g.vert((sgn * 0.39, 0.42, -0.28), (sgn, 0, 0), (0, 0.5))
        b = g.vert((sgn * 0.39, 0.42, 0.28), (sgn, 0, 0), (0.9, 0.5))
        c = g.vert((sgn * 0.39, 0.74, 0.0), (sgn, 0, 0), (0.45, 0.0))
        g.tri(a, b, c)
        gables.extend(g)
    chimney = box(0.1, 0.36, 0.1, uv_scale=2.0).translate(0.22, 0.66, 0.12)
    door = box(0.14, 0.24, 0.02, uv_scale=3.0).translate(-0.12, 0.12, -0.285)
    windows = Geom()
    for wx in (0.15,):
        windows.extend(box(0.14, 0.12, 0.02).translate(wx, 0.24, -0.285))
    for wz in (-0.1, 0.12):
        windows.extend(box(0.02, 0.12, 0.12).translate(0.395, 0.24, wz))
        windows.extend(box(0.02, 0.12, 0.12).translate(-0.395, 0.24, wz))
    rot = 0.35
    for prt in (walls, roof, gables, chimney, door, windows):
        prt.rot_y(rot).translate(hx, hy - 0.02, hz)

    # --- trees and rocks on top
    rng = random.Random(7)
    pines_t, pines_c, broad_t, broad_c = Geom(), Geom(), Geom(), Geom()
    spots = []

    def free(x, z, rad):
        r = math.hypot(x, z)
        if r > rim_radius(math.atan2(z, x)) * 0.86:
            return False
        if math.hypot(x - POND[0], z - POND[1]) < 0.95 or river_dist(x, z)[0] < 0.4:
            return False
        if math.hypot(x - HOUSE[0], z - HOUSE[1]) < 0.85:
            return False
        return all(math.hypot(x - sx, z - sz) > rad + sr for sx, sz, sr in spots)

    tries = 0
    n_pine = n_broad = 0
    while (n_pine < 12 or n_broad < 6) and tries < 4000:
        tries += 1
        x, z = rng.uniform(-2.8, 2.8), rng.uniform(-2.8, 2.8)
        want_pine = n_pine < 12 and (z > 0.4 or x < -1.6 or n_broad >= 6)
        rad = 0.28 if want_pine else 0.4
        if not free(x, z, rad):
            continue
        spots.append((x, z, rad))
        y = height(x, z) - 0.03
        hs = rng.uniform(0.85, 1.35)
        if want_pine:
            t, c = pine_tree(1000 + tries, hs * 1.15)
            n_pine += 1
            for p in (t, c):
                p.translate(x, y, z)
            pines_t.extend(t)
            pines_c.extend(c)
        else:
            t, c = broad_tree(2000 + tries, hs)
            n_broad += 1
            for p in (t, c):
                p.translate(x, y, z)
            broad_t.extend(t)
            broad_c.extend(c)

    rocks = Geom()
    for k in range(7):
        a = rng.uniform(0, TAU)
        r = rim_radius(a) * rng.uniform(0.8, 0.9)
        x, z = r * math.cos(a), r * math.sin(a)
        if math.hypot(x - FALL[0], z - FALL[1]) < 0.7:
            continue
        b = blob(rng.uniform(0.12, 0.22), 300 + k, amount=0.35, freq=1.3, segs=9, rings=6, squash=0.7)
        rocks.extend(b.translate(x, height(x, z) + 0.02, z))
    # small islets drifting around the main one
    drift = Geom()
    drift_grass = Geom()
    for k, (a, r, y, s) in enumerate([(0.9, 4.4, -1.0, 0.55), (2.6, 4.1, 0.2, 0.38), (4.1, 4.6, -1.9, 0.45),
                                      (5.3, 4.2, -0.4, 0.32)]):
        b = blob(s, 400 + k, amount=0.35, freq=1.2, segs=12, rings=8, squash=1.0)
        b.map(lambda p: (p[0], p[1] * (1.6 if p[1] < 0 else 0.35), p[2]), lambda n: n)
        b.smooth_normals()
        x, z = r * math.cos(a), r * math.sin(a)
        b.translate(x, y, z)
        grassy = lambda i, f: sum(b.n[v][1] for v in f) > 3 * 0.55
        drift.extend(subset(b, lambda i, f: not grassy(i, f)))
        drift_grass.extend(subset(b, grassy))
        if k % 2 == 0:
            t, c = pine_tree(500 + k, 0.6)
            for p in (t, c):
                p.translate(x, y + s * 0.3, z)
            pines_t.extend(t)
            pines_c.extend(c)

    # --- materials (draw order: opaque first, translucent water last)
    M = Material
    sc.material("Sky", M("isle_sky.png", diffuse=(0, 0, 0, 1), emissive=(1, 1, 1)))
    sc.material("Grass", M("isle_grass.png", diffuse=(0.85, 0.85, 0.85, 1), emissive=(0.3, 0.3, 0.3)))
    sc.material("Bank", M("isle_dirt.png", diffuse=(0.85, 0.85, 0.85, 1), emissive=(0.3, 0.3, 0.3)))
    sc.material("Earth", M("isle_dirt.png", diffuse=(0.8, 0.8, 0.8, 1), emissive=(0.22, 0.2, 0.18)))
    sc.material("Rock", M("isle_rock.png", diffuse=(0.85, 0.85, 0.85, 1), emissive=(0.2, 0.2, 0.22)))
    sc.material("Bark", M("isle_bark.png", diffuse=(0.9, 0.9, 0.9, 1), emissive=(0.25, 0.25, 0.25)))
    sc.material("Pine", M("isle_pine.png", diffuse=(0.9, 0.9, 0.9, 1), emissive=(0.22, 0.24, 0.22)))
    sc.material("Leaves", M("isle_leaves.png", diffuse=(0.9, 0.9, 0.9, 1), emissive=(0.25, 0.27, 0.22)))
    sc.material("Planks", M("isle_planks.png", diffuse=(0.9, 0.9, 0.9, 1), emissive=(0.3, 0.28, 0.26)))
    sc.material("Roof", M("isle_roof.png", diffuse=(0.9, 0.9, 0.9, 1), emissive=(0.3, 0.28, 0.26)))
    sc.material("Stone", M("isle_stone.png", diffuse=(0.9, 0.9, 0.9, 1), emissive=(0.3, 0.3, 0.3)))
    sc.material("Window", M("isle_window.png", diffuse=(0.3, 0.3, 0.3, 1), emissive=(0.9, 0.8, 0.55)))
    sc.material("Water", M("isle_water.png", diffuse=(0.8, 0.8, 0.8, 1), emissive=(0.4, 0.42, 0.45)))
    sc.material("Fall", M("isle_fall.png", diffuse=(0.7, 0.7, 0.7, 1), emissive=(0.55, 0.58, 0.6)))

    sc.add("Sky", sky_dome(400.0, 32, 16, u_rep=2.0))
    sc.add("Grass", subset(top, lambda i, f: not is_bank(i, f)))
    sc.add("Bank", subset(top, is_bank))
    sc.add("Earth", subset(under, is_earth))
    sc.add("Rock", subset(under, lambda i, f: not is_earth(i, f)))
    sc.add("Rock", rocks)
    sc.add("Rock", drift)
    sc.add("Grass", drift_grass)
    sc.add("Bark", pines_t)
    sc.add("Bark", broad_t)
    sc.add("Pine", pines_c)
    sc.add("Leaves", broad_c)
    sc.add("Planks", walls)
    sc.add("Planks", gables)
    sc.add("Planks", door)
    sc.add("Roof", roof)
    sc.add("Stone", chimney)
    sc.add("Window", windows)
    sc.add("Water", pond)
    sc.add("Water", river)
    sc.add("Fall", fall)
    LIFT = 0.5
    for name, p in sc.parts.items():
        if name != "Sky":
            p.translate(0, LIFT, 0)

    # --- textures
    T = {}
    T["isle_sky.png"] = tex_sky(512, 256, 11, [(0.0, rgb(52, 108, 190)), (0.38, rgb(120, 175, 230)),
                                             (0.5, rgb(214, 232, 246)), (0.6, rgb(180, 210, 238)),
                                             (1.0, rgb(120, 160, 215))],
                                cloud_band=(0.18, 0.62), cloud_amount=0.85)
    T["isle_grass.png"] = tex_grass(256, 21)
    T["isle_dirt.png"] = tex_noise_ramp(256, 6, 5, 22, [(0.0, rgb(78, 55, 36)), (0.5, rgb(122, 90, 58)),
                                                       (1.0, rgb(168, 136, 96))], speckle=0.3)
    T["isle_rock.png"] = tex_rock_strata(256, 23)
    T["isle_bark.png"] = tex_bark(128, 24)
    T["isle_pine.png"] = tex_noise_ramp(128, 8, 4, 25, [(0.0, rgb(18, 58, 34)), (0.6, rgb(36, 92, 48)),
                                                       (1.0, rgb(80, 130, 64))], aspect=0.3, speckle=0.5)
    T["isle_leaves.png"] = tex_leaves(256, 26)
    T["isle_planks.png"] = tex_planks(128, 27)
    T["isle_roof.png"] = tex_roof_tiles(128, 28)
    T["isle_stone.png"] = tex_stone_blocks(64, 29, rows=4, cols=2)
    T["isle_window.png"] = tex_window(64, 30)
    T["isle_water.png"] = tex_water(128, 31)
    T["isle_fall.png"] = tex_waterfall(64, 256, 32)

    stops = [stop(10.5, 0.30, 0.30), stop(9.0, 0.80, 2.1), stop(12.0, 0.10, 3.5), stop(9.5, 0.45, -1.7),
             stop(13.0, 0.55, 1.0)]
    captions = ["Skyvane isle#nA waterfall spills off the edge of the world",
                "The cottage under the pines",
                "Seen from below the rim",
                "Pond and stream",
                "Drifting rocks"]
    ini = dict(stops=stops, captions=captions, background=(150, 196, 236), angle=(0.08, 1.2),
               radius=(8.0, 15.0))
    nv, nf = save_package(folder, sc, "FloatingIsle.skvw", T, ini)
    return "Nature/FloatingIsle.skvw", nv, nf, len(stops)


def tex_rock_strata(size, seed, dark=rgb(70, 62, 56), mid=rgb(120, 108, 94), light=rgb(168, 156, 138)):
    img = Image(size, size)
    warp = tile_fbm(size, size, 4, 4, seed)
    detail = tile_fbm(size, size, 16, 3, seed + 1)
    for y in range(size):
        for x in range(size):
            i = y * size + x
            band = 0.5 + 0.5 * math.sin((y / size) * TAU * 6 + warp[i] * 7.0)
            t = clamp01(0.55 * band + 0.45 * detail[i])
            c = ramp(t, [(0.0, dark), (0.5, mid), (1.0, light)])
            if detail[i] < 0.18:
                c = v_mul(c, 0.6)
            img.set(x, y, c)
    return img


def tex_leaves(size, seed, dark=rgb(30, 78, 30), mid=rgb(62, 122, 44), light=rgb(140, 180, 70)):
    img = Image(size, size)
    n = tile_fbm(size, size, 8, 4, seed)
    rng = random.Random(seed)
    for i in range(size * size):
        img.px[i] = ramp(n[i], [(0.0, dark), (0.6, mid), (1.0, light)])
    for _ in range(size * 3):
        x, y = rng.randrange(size), rng.randrange(size)
        c = mix3(mid, light, rng.random())
        for dx in range(-1, 2):
            for dy in range(-1, 2):
                img.blend(x + dx, y + dy, c, 0.5 if dx or dy else 0.9)
    return img


def tex_window(size, seed):
    img = Image(size, size)
    for y in range(size):
        for x in range(size):
            frame = x < 5 or y < 5 or x >= size - 5 or y >= size - 5 or abs(x - size // 2) < 3 or \
                abs(y - size // 2) < 3
            glow = 1.0 - 0.4 * (y / size)
            img.set(x, y, rgb(70, 45, 25) if frame else v_mul(rgb(255, 214, 120), glow))
    return img


def tex_water(size, seed, deep=rgb(30, 90, 130), light=rgb(120, 200, 220), contrast=1.0):
    img = Image(size, size)
    n = tile_fbm(size, size, 4, 5, seed, aspect=2.0)
    for y in range(size):
        for x in range(size):
            t = n[y * size + x]
            ripple = 0.5 + 0.5 * math.sin(t * 18.0)
            img.set(x, y, mix3(deep, light, clamp01(0.25 * t + 0.55 * contrast * ripple ** 4)))
    return img


def tex_waterfall(w, h, seed):
    img = Image(w, h, alpha=True)
    streaks = tile_fbm(w, h, 16, 4, seed, aspect=0.08)
    for y in range(h):
        v = y / (h - 1)
        for x in range(w):
            t = streaks[y * w + x]
            c = mix3(rgb(120, 190, 220), rgb(250, 253, 255), clamp01(0.35 + 0.9 * (t - 0.35) + 0.5 * v))
            img.set(x, y, c)
            edge = min(x, w - 1 - x) / (w * 0.18)
            img.a[y * w + x] = clamp01(min(1.0, edge) * (1.0 - smoothstep(0.55, 1.0, v)) * (0.8 + 0.3 * t))
    return img


# --------------------------------------------------------------------------
# More shapes
# --------------------------------------------------------------------------

def torus(R, r, segs=32, sides=8, u_rep=1.0, v_rep=1.0):
    """Ring around +y in the xz plane."""
    part = Geom()
    idx = []
    for i in range(segs + 1):
        a = TAU * i / segs
        ca, sa = math.cos(a), math.sin(a)
        row = []
        for j in range(sides + 1):
            b = TAU * j / sides
            cb, sb = math.cos(b), math.sin(b)
            n = (cb * ca, sb, cb * sa)
            p = ((R + r * cb) * ca, r * sb, (R + r * cb) * sa)
            row.append(part.vert(p, n, (u_rep * i / segs, v_rep * j / sides)))
        idx.append(row)
    for i in range(segs):
        for j in range(sides):
            part.quad(idx[i][j], idx[i + 1][j], idx[i + 1][j + 1], idx[i][j + 1])
    return part


def tube(a, b, r, segs=6, caps=False):
    """Cylinder of radius r from point a to point b."""
    d = v_sub(b, a)
    ln = v_len(d)
    part = cylinder(r, ln, segs=segs, caps=caps, v_scale=1.0)
    # rotate +y onto d
    dn = v_norm(d)
    pitch = math.acos(max(-1.0, min(1.0, dn[1])))
    yaw = math.atan2(dn[0], dn[2])
    part.rot_x(pitch).rot_y(yaw)
    return part.translate(*a)


def cottage(w, d, h, roof_h, overhang=0.06, wall_uv=1.6, roof_uv=1.5, chimney=True, windows_x=1,
            window_size=(0.13, 0.12), door_x=-0.1):
    """Small house with its door on the -z side, standing on y=0. Returns parts
    keyed by role so each scene can give them its own materials."""
    parts = {}
    parts["walls"] = box(w, h, d, uv_scale=wall_uv, faces="xXzZ").translate(0, h / 2, 0)
    parts["roof"] = prism_roof(w, d, roof_h, overhang=overhang, uv_scale=roof_uv, gables=False).translate(0, h, 0)
    gab = Geom()
    for sgn in (-1, 1):
        a = gab.vert((sgn * w / 2, h, -d / 2), (sgn, 0, 0), (0.0, roof_h * wall_uv))
        b = gab.vert((sgn * w / 2, h, d / 2), (sgn, 0, 0), (d * wall_uv, roof_h * wall_uv))
        c = gab.vert((sgn * w / 2, h + roof_h * (d / 2) / (d / 2 + overhang), 0.0), (sgn, 0, 0),
                     (d * wall_uv / 2, 0.0))
        gab.tri(a, b, c)
    parts["gables"] = gab
    parts["chimney"] = box(0.1, roof_h + 0.22, 0.1, uv_scale=2.0).translate(w * 0.28, h + (roof_h + 0.22) / 2,
                                                                            d * 0.18) if chimney else Geom()
    parts["door"] = box(0.14, 0.24, 0.02, uv_scale=3.0).translate(door_x, 0.12, -d / 2 - 0.005)
    win = Geom()
    ww, wh = window_size
    wy = h * 0.58
    xs = [w * (k + 1) / (windows_x + 1) - w / 2 for k in range(windows_x)]
    for x in xs:
        if abs(x - door_x) > 0.12:
            win.extend(box(ww, wh, 0.02).translate(x, wy, -d / 2 - 0.005))
        win.extend(box(ww, wh, 0.02).translate(x, wy, d / 2 + 0.005))
    for z in (-d * 0.2, d * 0.2):
        win.extend(box(0.02, wh, ww).translate(w / 2 + 0.005, wy, z))
        win.extend(box(0.02, wh, ww).translate(-w / 2 - 0.005, wy, z))
    parts["windows"] = win
    return parts


# --------------------------------------------------------------------------
# Lighthouse on a rocky islet at dusk (Wallpapers/Coast)
# --------------------------------------------------------------------------

def tex_stripes(w, h, seed, bands, c1, c2):
    img = Image(w, h)
    n = tile_fbm(w, h, 4, 4, seed)
    for y in range(h):
        band = int(y / h * bands * 2) % 2
        for x in range(w):
            t = n[y * w + x]
            c = c1 if band == 0 else c2
            img.set(x, y, v_mul(c, 0.86 + 0.2 * t))
    return img


def tex_foam(w, h, seed):
    img = Image(w, h, alpha=True)
    n = tile_fbm(w, h, 8, 5, seed, aspect=0.25)
    for y in range(h):
        v = y / (h - 1)
        for x in range(w):
            t = n[y * w + x]
            img.set(x, y, mix3(rgb(200, 225, 235), rgb(255, 255, 255), t))
            a = (1.0 - smoothstep(0.1, 1.0, v)) * smoothstep(0.25 + 0.5 * v, 0.7 + 0.3 * v, t + 0.3)
            img.a[y * w + x] = clamp01(a * 1.1)
    return img


def tex_beam(w, h):
    img = Image(w, h, alpha=True)
    for y in range(h):
        v = y / (h - 1)
        for x in range(w):
            u = x / (w - 1)
            img.set(x, y, mix3(rgb(255, 240, 190), rgb(255, 220, 150), v))
            img.a[y * w + x] = 0.26 * (1.0 - smoothstep(0.0, 0.9, v)) ** 1.4 * (0.75 + 0.25 * math.sin(u * TAU * 3) ** 2)
    return img


@scene
def lighthouse(out_root):
    folder = os.path.join(out_root, "Coast")
    sc = Scene("Lighthouse")
    nz = Noise3(202)
    rng = random.Random(202)
    TOP = 0.75

    def isle_r(th):
        return 2.7 * (1.0 + 0.16 * nz(math.cos(th) * 1.1 + 3, 0.5, math.sin(th) * 1.1)
                      + 0.06 * nz(math.cos(th) * 3.5, 2.5, math.sin(th) * 3.5))

    # islet: rows from the summit outward and down below the waterline
    prof = [(0.0, TOP + 0.05), (0.3, TOP + 0.06), (0.55, TOP + 0.02), (0.72, TOP - 0.02), (0.8, TOP - 0.1),
            (0.86, TOP - 0.3), (0.92, 0.3), (0.97, 0.08), (1.05, -0.15), (1.16, -0.5)]
    NS = 96
    isle = Geom()
    rows = []
    for k, (rf, y) in enumerate(prof):
        row = []
        for i in range(NS + 1):
            th = TAU * i / NS
            rr = isle_r(th) * rf
            x, z = rr * math.cos(th), rr * math.sin(th)
            n = (math.cos(th) * (0.2 if rf < 0.75 else 1.0), 1.0 if rf < 0.75 else 0.3, math.sin(th) *
                 (0.2 if rf < 0.75 else 1.0))
            row.append(isle.vert((x, y, z), n, (10.0 * i / NS, k * 0.45)))
        rows.append(row)
    # subdivide the cliff rows for a rougher face
    for k in range(len(prof) - 1):
        for i in range(NS):
            isle.quad(rows[k][i], rows[k][i + 1], rows[k + 1][i + 1], rows[k + 1][i])
    isle.smooth_normals()
    isle.displace(lambda p, n: smoothstep(TOP - 0.15, TOP - 0.35, p[1]) * (
        0.28 * nz.fbm(p[0] * 1.3, p[1] * 2.2, p[2] * 1.3, 4)) +
        (1.0 - smoothstep(TOP - 0.15, TOP - 0.35, p[1])) * 0.04 * nz(p[0] * 3, 7.0, p[2] * 3))
    isle.smooth_normals()
    grassy = lambda i, f: sum(isle.n[v][1] for v in f) > 3 * 0.8 and sum(isle.p[v][1] for v in f) > 3 * (TOP - 0.2)

    # boulders in the surf
    boulders = Geom()
    for k in range(9):
        a = rng.uniform(0, TAU)
        r = isle_r(a) * rng.uniform(1.05, 1.35)
        s = rng.uniform(0.2, 0.45)
        b = blob(s, 700 + k, amount=0.35, freq=1.2, segs=10, rings=7, squash=0.8)
        boulders.extend(b.translate(r * math.cos(a), rng.uniform(-0.15, 0.0), r * math.sin(a)))
    # outlying stack on its own
    stack = blob(0.6, 750, amount=0.3, freq=1.1, segs=14, rings=10, squash=1.6)
    stack.translate(-4.2, 0.25, 3.1)
    boulders.extend(stack)

    # foam around the islet and boulders
    foam = Geom()
    NF = 96
    ring_in, ring_out = [], []
    for i in range(NF + 1):
        th = TAU * i / NF
        r = isle_r(th)
        c, s_ = math.cos(th), math.sin(th)
        ring_in.append(foam.vert((r * 0.97 * c, 0.015, r * 0.97 * s_), (0, 1, 0), (6.0 * i / NF, 0.03)))
        ring_out.append(foam.vert(((r + 0.9) * c, 0.015, (r + 0.9) * s_), (0, 1, 0), (6.0 * i / NF, 0.97)))
    for i in range(NF):
        foam.quad(ring_in[i], ring_in[i + 1], ring_out[i + 1], ring_out[i])
    for bx, bz, br in [(-4.2, 3.1, 0.4)]:
        f2 = Geom()
        ri, ro = [], []
        for i in range(33):
            th = TAU * i / 32
            ri.append(f2.vert((bx + br * math.cos(th), 0.016, bz + br * math.sin(th)), (0, 1, 0),
                              (2.0 * i / 32, 0.03)))
            ro.append(f2.vert((bx + (br + 0.9) * math.cos(th), 0.016, bz + (br + 0.9) * math.sin(th)), (0, 1, 0),
                              (2.0 * i / 32, 0.97)))
        for i in range(32):
            f2.quad(ri[i], ri[i + 1], ro[i + 1], ro[i])
        foam.extend(f2)

    # sea out to near the sky dome
    sea = Geom()
    radii = [0.0, 1.5, 2.5, 3.5, 4.5, 6.0, 8.0, 11.0, 15.0, 21.0, 30.0, 45.0, 70.0, 110.0, 170.0, 250.0, 340.0]
    prev = None
    for r in radii:
        cur = []
        for i in range(65):
            th = TAU * i / 64
            x, z = r * math.cos(th), r * math.sin(th)
            cur.append(sea.vert((x, 0.0, z), (0, 1, 0), (x * 0.3, z * 0.3)))
        if prev:
            for i in range(64):
                sea.quad(prev[i], prev[i + 1], cur[i + 1], cur[i])
        prev = cur

    # lighthouse
    LX, LZ = 0.55, 0.35
    base_y = TOP - 0.03
    plinth = lathe([(0.0, 0.0), (0.55, 0.0), (0.55, 0.22), (0.48, 0.28), (0.0, 0.28)], 20, u_rep=4.0, v_scale=1.5)
    TH = 2.5
    tower = lathe([(0.42, 0.28), (0.27, 0.28 + TH)], 24, u_rep=1.0, v_scale=1.0 / TH)
    gallery = lathe([(0.0, TH + 0.22), (0.5, TH + 0.22), (0.5, TH + 0.31), (0.0, TH + 0.31)], 24, u_rep=4.0,
                    v_scale=2.0)
    rail = torus(0.48, 0.018, 32, 5).translate(0, TH + 0.52, 0)
    posts = Geom()
    for k in range(16):
        a = TAU * k / 16
        posts.extend(tube((0.48 * math.cos(a), TH + 0.31, 0.48 * math.sin(a)),
                          (0.48 * math.cos(a), TH + 0.52, 0.48 * math.sin(a)), 0.014, segs=5))
    lamp = lathe([(0.22, TH + 0.31), (0.22, TH + 0.68)], 16, u_rep=4.0, v_scale=1.0 / 0.37)
    cap = lathe([(0.0, TH + 0.68), (0.3, TH + 0.68), (0.26, TH + 0.74), (0.12, TH + 0.9), (0.0, TH + 0.98)], 16,
                u_rep=4.0, v_scale=2.0)
    knob = sphere(0.05, 8, 5).translate(0, TH + 1.0, 0)
    door = box(0.2, 0.34, 0.06, uv_scale=3.0).translate(0, 0.45, -0.41)
    lh_windows = Geom()
    for k, yy in enumerate((1.1, 1.8, 2.4)):
        a = -math.pi / 2 + (0.5 if k % 2 else -0.4)
        rr = lerp(0.42, 0.27, (yy - 0.28) / TH)
        lh_windows.extend(box(0.1, 0.16, 0.04).rot_y(-a - math.pi / 2).translate(rr * math.cos(a), yy,
                                                                                rr * math.sin(a)))
    beams = Geom()
    for a in (0.6, 0.6 + math.pi):
        # v stops short of 1.0 so bilinear filtering never wraps to the opaque
        # first row of the texture at the far end
        bm = lathe([(0.1, 0.0), (0.85, 5.0)], 12, u_rep=1.0, v_scale=0.94 / 5.0)
        bm.double_sided()
        bm.rot_z(-math.pi / 2 - 0.05).rot_y(a).translate(0, TH + 0.5, 0)
        beams.extend(bm)
    lh = [plinth, tower, gallery, rail, posts, lamp, cap, knob, door, lh_windows, beams]
    for prt in lh:
        prt.translate(LX, base_y, LZ)

    # keeper's cottage
    HX, HZ = -0.95, 0.55
    house = cottage(0.9, 0.6, 0.45, 0.34, windows_x=2, door_x=0.0)
    for prt in house.values():
        prt.rot_y(-0.5).translate(HX, TOP + 0.01, HZ)

    # steps down to a jetty on the south-west side
    JA = -math.pi / 2 - 0.75
    jr = isle_r(JA)
    jx, jz = math.cos(JA), math.sin(JA)
    jetty_deck = Geom()
    jetty_posts = Geom()
    L0, L1 = jr * 0.86, jr + 1.8
    deck = box(L1 - L0, 0.05, 0.42, uv_scale=2.5)
    deck.translate((L0 + L1) / 2, 0.22, 0).rot_y(-JA)
    jetty_deck.extend(deck)
    for k in range(5):
        d = lerp(jr * 0.95, L1 - 0.05, k / 4)
        for sgn in (-1, 1):
            px = d * jx - sgn * 0.19 * jz
            pz = d * jz + sgn * 0.19 * jx
            jetty_posts.extend(tube((px, -0.5, pz), (px, 0.34, pz), 0.035, segs=6, caps=True))
    # rowing boat by the jetty
    hull = sphere(1.0, 14, 8)
    hull = subset(hull, lambda i, f: all(hull.p[v][1] <= 1e-6 for v in f))
    hull.scale(0.55, 0.22, 0.2)
    hull.double_sided()
    bd = jr + 1.2
    hull.rot_y(-JA + 0.15).translate(bd * jx + 0.45 * jz, 0.1, bd * jz - 0.45 * jx)

    # materials
    M = Material
    sc.material("Sky", M("coast_sky.png", diffuse=(0, 0, 0, 1), emissive=(1, 1, 1)))
    sc.material("Sea", M("coast_sea.png", diffuse=(0.75, 0.75, 0.8, 1), emissive=(0.42, 0.4, 0.45)))
    sc.material("Cliff", M("coast_cliff.png", diffuse=(0.85, 0.82, 0.8, 1), emissive=(0.24, 0.21, 0.22)))
    sc.material("Turf", M("coast_turf.png", diffuse=(0.85, 0.85, 0.8, 1), emissive=(0.3, 0.27, 0.25)))
    sc.material("Tower", M("coast_tower.png", diffuse=(0.9, 0.88, 0.85, 1), emissive=(0.3, 0.27, 0.27)))
    sc.material("Masonry", M("coast_masonry.png", diffuse=(0.9, 0.88, 0.85, 1), emissive=(0.28, 0.26, 0.25)))
    sc.material("Metal", M("coast_metal.png", diffuse=(0.8, 0.8, 0.8, 1), emissive=(0.25, 0.22, 0.22)))
    sc.material("Plaster", M("coast_plaster.png", diffuse=(0.88, 0.86, 0.84, 1), emissive=(0.3, 0.28, 0.28)))
    sc.material("Slate", M("coast_slate.png", diffuse=(0.85, 0.85, 0.9, 1), emissive=(0.22, 0.22, 0.26)))
    sc.material("Wood", M("coast_wood.png", diffuse=(0.9, 0.9, 0.9, 1), emissive=(0.26, 0.23, 0.22)))
    sc.material("Lamp", M("coast_lamp.png", diffuse=(0.3, 0.3, 0.3, 1), emissive=(1.0, 0.95, 0.8)))
    sc.material("Foam", M("coast_foam.png", diffuse=(0.7, 0.7, 0.75, 1), emissive=(0.45, 0.45, 0.5)))
    sc.material("Beam", M("coast_beam.png", diffuse=(0.0, 0.0, 0.0, 1), emissive=(1.0, 0.95, 0.8)))

    sc.add("Sky", sky_dome(400.0, 32, 16))
    sc.add("Sea", sea)
    sc.add("Cliff", subset(isle, lambda i, f: not grassy(i, f)))
    sc.add("Turf", subset(isle, grassy))
    sc.add("Cliff", boulders)
    sc.add("Masonry", plinth)
    sc.add("Tower", tower)
    sc.add("Metal", gallery)
    sc.add("Metal", rail)
    sc.add("Metal", posts)
    sc.add("Metal", cap)
    sc.add("Metal", knob)
    sc.add("Wood", door)
    sc.add("Lamp", lamp)
    sc.add("Lamp", lh_windows)
    sc.add("Plaster", house["walls"])
    sc.add("Plaster", house["gables"])
    sc.add("Slate", house["roof"])
    sc.add("Masonry", house["chimney"])
    sc.add("Wood", house["door"])
    sc.add("Lamp", house["windows"])
    sc.add("Wood", jetty_deck)
    sc.add("Wood", jetty_posts)
    sc.add("Wood", hull)
    sc.add("Foam", foam)
    sc.add("Beam", beams)
    DROP = -1.4
    for name, prt in sc.parts.items():
        if name != "Sky":
            prt.translate(0, DROP, 0)

    T = {}
    T["coast_sky.png"] = tex_sky(512, 256, 41, [(0.0, rgb(22, 30, 72)), (0.22, rgb(60, 62, 120)),
                                              (0.36, rgb(150, 100, 140)), (0.46, rgb(240, 150, 110)),
                                              (0.5, rgb(255, 196, 130)), (0.53, rgb(90, 80, 110)),
                                              (1.0, rgb(20, 26, 50))],
                                 cloud_band=(0.28, 0.49), cloud_col=rgb(255, 170, 150), cloud_amount=0.55,
                                 sun=(0.27, 0.485, rgb(255, 236, 190), 0.035),
                                 away_stops=[(0.0, rgb(16, 20, 56)), (0.25, rgb(44, 46, 100)),
                                             (0.4, rgb(96, 76, 128)), (0.47, rgb(190, 120, 120)),
                                             (0.5, rgb(220, 150, 120)), (0.53, rgb(80, 70, 100)),
                                             (1.0, rgb(20, 26, 50))])
    T["coast_sea.png"] = tex_water(256, 42, deep=rgb(34, 58, 100), light=rgb(96, 112, 156), contrast=0.6)
    T["coast_cliff.png"] = tex_rock_strata(256, 43, dark=rgb(58, 56, 62), mid=rgb(104, 100, 104),
                                           light=rgb(156, 150, 146))
    T["coast_turf.png"] = tex_grass(256, 44, base=(rgb(70, 96, 40), rgb(112, 132, 58), rgb(168, 170, 92)),
                                    flowers=True)
    T["coast_tower.png"] = tex_stripes(64, 256, 45, 4, rgb(236, 232, 224), rgb(178, 36, 32))
    T["coast_masonry.png"] = tex_stone_blocks(128, 46, stone=rgb(176, 170, 160), rows=6, cols=3)
    T["coast_metal.png"] = tex_noise_ramp(64, 4, 3, 47, [(0.0, rgb(60, 24, 22)), (1.0, rgb(120, 44, 38))])
    T["coast_plaster.png"] = tex_noise_ramp(128, 8, 4, 48, [(0.0, rgb(208, 200, 188)), (1.0, rgb(246, 242, 232))],
                                            speckle=0.15)
    T["coast_slate.png"] = tex_roof_tiles(128, 49, tile=rgb(80, 86, 104), rows=10, cols=6)
    T["coast_wood.png"] = tex_planks(128, 50, board=rgb(128, 96, 66), boards=5)
    T["coast_lamp.png"] = tex_window(64, 51)
    T["coast_foam.png"] = tex_foam(256, 64, 52)
    T["coast_beam.png"] = tex_beam(32, 128)

    stops = [stop(9.5, 0.16, 0.35), stop(9.0, 0.5, 2.3), stop(13.0, 0.22, 3.9), stop(10.0, 0.95, 5.0)]
    captions = ["Last light at the lighthouse", "The keeper's cottage#nand the old jetty",
                "Beams over the evening sea", "High above the rocks"]
    ini = dict(stops=stops, captions=captions, background=(44, 46, 92), angle=(0.12, 1.15), radius=(8.5, 16.0))
    nv, nf = save_package(folder, sc, "Lighthouse.skvw", T, ini)
    return "Coast/Lighthouse.skvw", nv, nf, len(stops)


# --------------------------------------------------------------------------
# Ringed gas giant with a wheel station (Wallpapers/Space)
# --------------------------------------------------------------------------

def tex_gas_giant(w, h, seed):
    img = Image(w, h)
    warp = tile_fbm(w, h, 6, 5, seed, aspect=0.5)
    fine = tile_fbm(w, h, 24, 3, seed + 1, aspect=0.25)
    rng = random.Random(seed)
    phases = [rng.uniform(0, TAU) for _ in range(3)]
    stops = [(0.0, rgb(236, 222, 196)), (0.25, rgb(214, 176, 128)), (0.45, rgb(186, 120, 78)),
             (0.62, rgb(226, 204, 166)), (0.8, rgb(164, 104, 70)), (1.0, rgb(240, 226, 200))]
    su, sv, sa, sb = 0.3, 0.64, 0.07, 0.035   # storm oval
    for y in range(h):
        v = y / h
        for x in range(w):
            u = x / w
            i = y * w + x
            du = min(abs(u - su), 1 - abs(u - su))
            d = math.hypot(du / sa, (v - sv) / sb)
            swirl = math.exp(-d * d) * 2.5
            vv = v + 0.025 * (warp[i] - 0.5) + 0.012 * swirl * math.sin(math.atan2(v - sv, du) * 2)
            t = (0.5 + 0.25 * math.sin(vv * 31.0 + phases[0]) + 0.15 * math.sin(vv * 67.0 + phases[1])
                 + 0.1 * math.sin(vv * 13.0 + phases[2]) + 0.15 * (fine[i] - 0.5))
            c = ramp(clamp01(t), stops)
            if d < 1.0:
                c = mix3(c, rgb(196, 92, 60), (1.0 - d) * 0.85)
            elif d < 1.25:
                c = mix3(c, rgb(244, 230, 206), (1.25 - d) * 2.0)
            # bands converge into a bullseye at the poles; wash them out there
            pole = smoothstep(0.2, 0.03, v) + smoothstep(0.8, 0.97, v)
            c = mix3(c, rgb(170, 140, 114), 0.85 * pole)
            img.set(x, y, c)
    return img


def tex_planet_ring(w, h, seed):
    """u runs from the inner edge (0) to the outer edge (1)."""
    img = Image(w, h, alpha=True)
    rng = random.Random(seed)
    grain = tile_fbm(w, h, 32, 3, seed)
    waves = [(rng.uniform(20, 90), rng.uniform(0, TAU), rng.uniform(0.05, 0.2)) for _ in range(8)]
    for x in range(w):
        u = x / (w - 1)
        dens = 0.55 + sum(a * math.sin(u * f + ph) for f, ph, a in waves)
        dens *= smoothstep(0.0, 0.08, u) * (1.0 - smoothstep(0.9, 1.0, u))
        if 0.58 < u < 0.63:        # the big gap
            dens *= 0.12
        col = mix3(rgb(196, 172, 140), rgb(238, 224, 200), clamp01(dens))
        for y in range(h):
            g = grain[y * w + x]
            img.set(x, y, v_mul(col, 0.9 + 0.2 * g))
            img.a[y * w + x] = clamp01(dens * (0.85 + 0.3 * g)) * 0.9
    return img


def tex_craters(w, h, seed, base=rgb(150, 146, 140)):
    img = Image(w, h)
    n = tile_fbm(w, h, 6, 5, seed)
    for i in range(w * h):
        img.px[i] = v_mul(base, 0.75 + 0.45 * n[i])
    rng = random.Random(seed)
    for _ in range(70):
        cx, cy = rng.uniform(0, w), rng.uniform(h * 0.1, h * 0.9)
        r = rng.uniform(2, 14) * (w / 256)
        for y in range(int(cy - r * 1.4), int(cy + r * 1.4) + 1):
            for x in range(int(cx - r * 1.4), int(cx + r * 1.4) + 1):
                d = math.hypot(x - cx, y - cy) / r
                if d < 1.0:
                    k = 0.78 + 0.12 * d
                elif d < 1.35:
                    k = 1.0 + 0.25 * (1.35 - d) / 0.35
                else:
                    continue
                if 0 <= y < h:
                    c = img.get(x, y)
                    img.set(x % w, y, v_mul(c, k))
    return img


def tex_stars(size, seed):
    img = Image(size, size)
    rng = random.Random(seed)
    haze = tile_fbm(size, size, 4, 4, seed)
    for i in range(size * size):
        t = haze[i]
        img.px[i] = mix3(rgb(2, 3, 10), rgb(12, 14, 34), t)
    for _ in range(1400):
        x, y = rng.randrange(size), rng.randrange(size)
        b = rng.random() ** 3
        tint = rng.choice([rgb(255, 255, 255), rgb(200, 215, 255), rgb(255, 235, 200), rgb(255, 210, 190)])
        img.blend(x, y, tint, 0.35 + 0.65 * b)
        if b > 0.35:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                img.blend(x + dx, y + dy, tint, 0.45 * b)
    return img


def tex_nebula(w, h, seed):
    img = Image(w, h, alpha=True)
    n = tile_fbm(w, h, 4, 6, seed, aspect=0.5)
    m = tile_fbm(w, h, 3, 4, seed + 5, aspect=0.5)
    for y in range(h):
        v = y / (h - 1)
        # a band winding across the sky, like a galactic plane
        for x in range(w):
            u = x / w
            centre = 0.5 + 0.16 * math.sin(u * TAU + 1.0)
            band = math.exp(-((v - centre) / 0.13) ** 2)
            i = y * w + x
            t = n[i]
            c = mix3(rgb(70, 40, 120), rgb(40, 110, 170), m[i])
            c = mix3(c, rgb(230, 150, 190), smoothstep(0.6, 0.9, t) * 0.6)
            img.set(x, y, c)
            img.a[i] = clamp01(band * smoothstep(0.3, 0.8, t) * 0.55)
    return img


def tex_hull(size, seed, windows=True):
    img = Image(size, size)
    n = tile_fbm(size, size, 8, 3, seed)
    rng = random.Random(seed)
    cells = 4
    cs = size // cells
    tint = [[rng.uniform(0.85, 1.05) for _ in range(cells)] for _ in range(cells)]
    for y in range(size):
        for x in range(size):
            c = v_mul(rgb(196, 200, 206), tint[y // cs][x // cs] * (0.9 + 0.15 * n[y * size + x]))
            if x % cs == 0 or y % cs == 0:
                c = rgb(150, 154, 162)
            if windows and abs(y - size // 2) < 4 and (x % (cs // 4)) in (2, 3, 4, 5):
                c = rgb(255, 226, 140)
            img.set(x, y, c)
    return img


def tex_solar(size):
    img = Image(size, size)
    for y in range(size):
        for x in range(size):
            c = rgb(30, 52, 120) if (x % 8 and y % 8) else rgb(170, 176, 190)
            shade = 0.85 + 0.3 * ((x % 8) + (y % 8)) / 16.0
            img.set(x, y, v_mul(c, shade) if (x % 8 and y % 8) else c)
    return img


@scene
def ring_station(out_root):
    folder = os.path.join(out_root, "Space")
    sc = Scene("RingStation")
    rng = random.Random(303)

    PR = 2.2
    planet = sphere(PR, 48, 28)
    planet.rot_z(0.12)

    # planet ring, tilted
    TILT_X, TILT_Z = 0.42, 0.16
    ring = Geom()
    RI, RO = 2.9, 4.9
    prev = None
    for k in range(7):
        r = lerp(RI, RO, k / 6)
        cur = []
        for i in range(97):
            th = TAU * i / 96
            cur.append(ring.vert((r * math.cos(th), 0.0, r * math.sin(th)), (0, 1, 0),
                                 (lerp(0.02, 0.98, k / 6), 12.0 * i / 96)))
        if prev:
            for i in range(96):
                ring.quad(prev[i], prev[i + 1], cur[i + 1], cur[i])
        prev = cur
    ring.double_sided()

    # rocks riding in the ring plane
    rocks = Geom()
    for k in range(34):
        th = rng.uniform(0, TAU)
        r = rng.uniform(RI + 0.1, RO + 0.4)
        s = rng.uniform(0.04, 0.14) * (1.6 if k < 5 else 1.0)
        b = blob(s, 800 + k, amount=0.4, freq=1.4, segs=8, rings=6, squash=rng.uniform(0.6, 1.0))
        b.rot_y(rng.uniform(0, TAU)).rot_x(rng.uniform(0, 1))
        rocks.extend(b.translate(r * math.cos(th), rng.uniform(-0.08, 0.08), r * math.sin(th)))
    for prt in (planet, ring, rocks):
        prt.rot_x(TILT_X).rot_z(TILT_Z)

    # moon
    moon = sphere(0.6, 24, 14)
    moon.translate(-4.6, 1.9, 3.0)

    # wheel station
    st_parts = {"hull": Geom(), "panel": Geom(), "frame": Geom()}
    wheel = torus(1.0, 0.13, 48, 10, u_rep=8.0, v_rep=1.0)
    hub = lathe([(0.0, -0.45), (0.16, -0.45), (0.2, -0.3), (0.2, 0.3), (0.16, 0.45), (0.0, 0.45)], 14,
                u_rep=2.0, v_scale=1.0)
    spokes = Geom()
    for k in range(4):
        a = TAU * k / 4 + 0.4
        spokes.extend(tube((0.18 * math.cos(a), 0, 0.18 * math.sin(a)), (0.9 * math.cos(a), 0, 0.9 * math.sin(a)),
                           0.035, segs=6))
    mast = tube((0, 0.4, 0), (0, 1.3, 0), 0.05, segs=6, caps=True)
    dish = lathe([(0.0, 1.28), (0.22, 1.38), (0.24, 1.4), (0.0, 1.31)], 12, u_rep=2.0)
    panels = Geom()
    for sgn in (-1, 1):
        for k in range(2):
            pnl = box(0.7, 0.015, 0.3, uv_scale=1.0).translate(sgn * (0.55 + k * 0.75), -0.75 - k * 0.02, 0)
            panels.extend(pnl)
        st_parts["frame"].extend(tube((0, -0.75, 0), (sgn * 1.95, -0.75, 0), 0.02, segs=5))
    st_parts["frame"].extend(tube((0, -0.45, 0), (0, -0.78, 0), 0.04, segs=6))
    st_parts["hull"].extend(wheel)
    st_parts["hull"].extend(hub)
    st_parts["frame"].extend(spokes)
    st_parts["frame"].extend(mast)
    st_parts["hull"].extend(dish)
    st_parts["panel"].extend(panels)
    for prt in st_parts.values():
        prt.scale(1.05).rot_z(0.5).rot_x(-0.35).rot_y(0.6).translate(4.3, -0.6, -2.6)

    M = Material
    sc.material("Stars", M("space_stars.png", diffuse=(0, 0, 0, 1), emissive=(1, 1, 1)))
    sc.material("Nebula", M("space_nebula.png", diffuse=(0, 0, 0, 1), emissive=(1, 1, 1)))
    sc.material("Planet", M("space_planet.png", diffuse=(0.95, 0.93, 0.9, 1), emissive=(0.12, 0.1, 0.1)))
    sc.material("Moon", M("space_moon.png", diffuse=(0.9, 0.9, 0.9, 1), emissive=(0.12, 0.12, 0.14)))
    sc.material("Rock", M("space_rock.png", diffuse=(0.9, 0.9, 0.9, 1), emissive=(0.16, 0.15, 0.15)))
    sc.material("Hull", M("space_hull.png", diffuse=(0.9, 0.9, 0.92, 1), emissive=(0.22, 0.22, 0.25)))
    sc.material("Frame", M("space_frame.png", diffuse=(0.85, 0.85, 0.85, 1), emissive=(0.2, 0.2, 0.22)))
    sc.material("Solar", M("space_solar.png", diffuse=(0.9, 0.9, 1.0, 1), emissive=(0.25, 0.25, 0.3)))
    sc.material("Ring", M("space_ring.png", diffuse=(0.75, 0.72, 0.7, 1), emissive=(0.35, 0.33, 0.3)))
    sc.add("Stars", sky_dome(450.0, 32, 16, u_rep=6.0, v_rep=3.0))
    sc.add("Nebula", sky_dome(430.0, 32, 16))
    sc.add("Planet", planet)
    sc.add("Moon", moon)
    sc.add("Rock", rocks)
    sc.add("Hull", st_parts["hull"])
    sc.add("Frame", st_parts["frame"])
    sc.add("Solar", st_parts["panel"])
    sc.add("Ring", ring)

    T = {}
    T["space_stars.png"] = tex_stars(512, 61)
    T["space_nebula.png"] = tex_nebula(512, 256, 62)
    T["space_planet.png"] = tex_gas_giant(512, 256, 63)
    T["space_moon.png"] = tex_craters(256, 128, 64)
    T["space_rock.png"] = tex_noise_ramp(64, 4, 4, 65, [(0.0, rgb(70, 62, 58)), (1.0, rgb(150, 136, 120))],
                                         speckle=0.3)
    T["space_hull.png"] = tex_hull(128, 66)
    T["space_frame.png"] = tex_hull(64, 67, windows=False)
    T["space_solar.png"] = tex_solar(64)
    T["space_ring.png"] = tex_planet_ring(256, 16, 68)

    stops = [stop(12.5, 0.2, 0.5), stop(10.5, 0.28, 1.55), stop(16.0, 0.9, 0.2), stop(13.5, 0.06, 5.2),
             stop(18.0, 0.35, 1.2)]
    captions = ["Ring station over the gas giant", "Docking approach", "Above the rings",
                "Edge-on#nthe rings shrink to a thread", "The long view"]
    ini = dict(stops=stops, captions=captions, background=(4, 6, 18), angle=(0.05, 1.3), radius=(10.0, 20.0))
    nv, nf = save_package(folder, sc, "RingStation.skvw", T, ini)
    return "Space/RingStation.skvw", nv, nf, len(stops)


# --------------------------------------------------------------------------
# Hilltop temple diorama (directly in Wallpapers/)
# --------------------------------------------------------------------------

def tex_marble(size, seed, base=rgb(236, 232, 222), vein=rgb(150, 146, 142)):
    img = Image(size, size)
    n = tile_fbm(size, size, 4, 6, seed)
    m = tile_fbm(size, size, 16, 3, seed + 1)
    for y in range(size):
        for x in range(size):
            i = y * size + x
            t = abs(math.sin((x + y) / size * TAU * 2 + n[i] * 9.0))
            v = smoothstep(0.12, 0.0, t) * 0.7
            img.set(x, y, mix3(v_mul(base, 0.93 + 0.1 * m[i]), vein, v))
    return img


def tex_fluted(w, h, seed, flutes=16):
    img = tex_marble(w, seed)
    for y in range(h):
        for x in range(w):
            f = (x / w * flutes) % 1.0
            shade = 0.72 + 0.28 * math.sin(f * math.pi)
            img.set(x, y, v_mul(img.get(x, y), shade))
    return img


def tex_frieze(w, h, seed):
    img = Image(w, h)
    m = tile_fbm(w, h, 8, 3, seed)
    units = 4
    uw = w / units
    for y in range(h):
        for x in range(w):
            f = (x % uw) / uw
            c = v_mul(rgb(228, 222, 208), 0.92 + 0.1 * m[y * w + x])
            if f < 0.4:        # triglyph: three bars with grooves
                g = (f / 0.4 * 3) % 1.0
                c = v_mul(rgb(200, 194, 182), 0.65 if 0.35 < g < 0.65 else 1.0)
            elif 0.5 < f < 0.9 and 0.2 < y / h < 0.8:   # metope with a faded relief
                c = mix3(c, rgb(196, 120, 96), 0.35 * smoothstep(0.4, 0.8, m[y * w + x]))
            if y < h * 0.08 or y > h * 0.92:
                c = v_mul(c, 0.8)
            img.set(x, y, c)
    return img


def cypress(seed, height=1.0):
    trunk = cylinder(0.035 * height, 0.2 * height, segs=6, caps=False, v_scale=2.0)
    crown = blob(0.2 * height, seed, amount=0.22, freq=2.0, segs=9, rings=9, squash=1.0)
    crown.scale(1.0, 4.0, 1.0)
    crown.map(lambda p: (p[0] * (1.0 - 0.45 * max(0.0, p[1]) / (0.8 * height)), p[1], p[2] *
                         (1.0 - 0.45 * max(0.0, p[1]) / (0.8 * height))), lambda n: n)
    crown.smooth_normals()
    crown.translate(0, 0.95 * height, 0)
    return trunk, crown


def olive(seed, height=1.0):
    rng = random.Random(seed)
    trunk = Geom()
    pts = [(0.0, 0.0, 0.0)]
    for k in range(3):
        pts.append(v_add(pts[-1], (rng.uniform(-0.08, 0.08) * height, 0.18 * height, rng.uniform(-0.08, 0.08) *
                                   height)))
    for a, b in zip(pts, pts[1:]):
        trunk.extend(tube(a, b, 0.05 * height, segs=6))
    crown = Geom()
    top = pts[-1]
    for k in range(4):
        a = TAU * k / 4 + rng.uniform(0, 1)
        r = 0.22 * height * rng.uniform(0.85, 1.15)
        b = blob(r, seed * 5 + k, amount=0.35, freq=1.7, segs=10, rings=6, squash=0.65)
        crown.extend(b.translate(top[0] + math.cos(a) * 0.18 * height, top[1] + rng.uniform(-0.02, 0.1) * height,
                                 top[2] + math.sin(a) * 0.18 * height))
    return trunk, crown


def doric_column(h, r, segs=14):
    """Base moulding + tapering fluted shaft + capital, standing on y=0.
    Returns (shaft, stonework)."""
    shaft = lathe([(r, 0.06), (r * 0.98, h * 0.4), (r * 0.82, h - 0.1)], segs, u_rep=1.0, v_scale=1.0 / h,
                  smooth=True)
    # the floor hides the base's underside and the abacus hides the capital's
    # top, so neither is built
    stone = lathe([(r * 1.22, 0.0), (r * 1.22, 0.03), (r, 0.06)], segs, u_rep=2.0, v_scale=2.0)
    stone.extend(lathe([(r * 0.82, h - 0.1), (r * 1.25, h - 0.04)], segs, u_rep=2.0, v_scale=2.0))
    stone.extend(box(r * 2.7, 0.04, r * 2.7, uv_scale=2.0).translate(0, h - 0.02, 0))
    return shaft, stone


@scene
def temple(out_root):
    folder = out_root
    sc = Scene("Temple")
    nz = Noise3(404)
    rng = random.Random(404)
    RD = 4.3           # diorama radius
    TOPH = 0.68        # mesa height
    AX, AZ = 1.75, 2.3

    def rim(th):
        return RD * (1.0 + 0.03 * nz(math.cos(th) * 2 + 1, 0.0, math.sin(th) * 2))

    def mesa_d(x, z):
        return math.hypot(x / AX, (z - 0.1) / AZ)

    # straight stair run down the front (-z) of the mesa
    ST_W = 0.7
    ST_Z0, ST_Z1 = -2.35, -3.15

    def height(x, z):
        d = mesa_d(x, z) * (1.0 + 0.06 * nz(x * 1.5, 3.0, z * 1.5))
        h = TOPH * (1.0 - smoothstep(0.92, 1.22, d))
        h += 0.05 * nz.fbm(x * 0.8, 1.0, z * 0.8, 3) + 0.08 * (1 - smoothstep(0.9, 1.3, d)) * \
            nz(x * 3, 2.0, z * 3) * smoothstep(0.88, 1.0, d)
        h += 0.12 * math.exp(-((x - 2.6) ** 2 + (z - 1.4) ** 2) / 1.2) + 0.1 * math.exp(
            -((x + 2.8) ** 2 + (z + 0.6) ** 2) / 1.0)
        if abs(x) < ST_W * 0.8 and z < -1.9:
            t = clamp01((z - ST_Z1) / (ST_Z0 - ST_Z1))
            ramp_h = lerp(0.02, TOPH, t) - 0.04
            k = smoothstep(ST_W * 0.8, ST_W * 0.45, abs(x))
            h = lerp(h, ramp_h, k)
        r = math.hypot(x, z)
        return h * (1.0 - smoothstep(rim(math.atan2(z, x)) * 0.93, rim(math.atan2(z, x)), r)) + 0.0

    NR, NS = 40, 110
    ground = Geom()
    grid = []
    for k in range(NR + 1):
        row = []
        for i in range(NS + 1):
            th = TAU * i / NS
            r = rim(th) * k / NR
            x, z = r * math.cos(th), r * math.sin(th)
            row.append(ground.vert((x, height(x, z), z), (0, 1, 0), (x * 0.8, z * 0.8)))
        grid.append(row)
    for k in range(NR):
        for i in range(NS):
            ground.quad(grid[k][i], grid[k][i + 1], grid[k + 1][i + 1], grid[k + 1][i])
    ground.smooth_normals()

    def centroid(part, f):
        return v_mul(v_add(v_add(part.p[f[0]], part.p[f[1]]), part.p[f[2]]), 1.0 / 3.0)

    def is_rock(i, f):
        return sum(ground.n[v][1] for v in f) < 3 * 0.8

    def is_path(i, f):
        c = centroid(ground, f)
        # a worn track round the foot of the hill, joining the stairs
        d = math.hypot(c[0] / 2.55, (c[2] - 0.1) / 3.05)
        return abs(d - 1.0) < 0.07 or (abs(c[0]) < 0.42 and c[2] < -2.9)

    # diorama cut: skirt and base
    skirt = Geom()
    BASE = -1.0
    top_ring, bot_ring = [], []
    for i in range(NS + 1):
        th = TAU * i / NS
        p = grid[NR][i]
        pt = ground.p[p]
        n = (math.cos(th), 0.0, math.sin(th))
        top_ring.append(skirt.vert(pt, n, (14.0 * i / NS, 0.02)))
        bot_ring.append(skirt.vert((pt[0], BASE, pt[2]), n, (14.0 * i / NS, 0.98)))
    for i in range(NS):
        skirt.quad(top_ring[i], top_ring[i + 1], bot_ring[i + 1], bot_ring[i])
    bottom = Geom()
    ctr = bottom.vert((0, BASE, 0), (0, -1, 0), (0.5, 0.5))
    ring = [bottom.vert((ground.p[grid[NR][i]][0], BASE, ground.p[grid[NR][i]][2]), (0, -1, 0), (0.5, 0.5))
            for i in range(NS + 1)]
    for i in range(NS):
        bottom.tri(ctr, ring[i], ring[i + 1])

    # temple
    TY = TOPH - 0.02
    cols_x, cols_z = 6, 9
    W, L = 1.9, 2.9
    steps = Geom()
    for k in range(3):
        sw, sl = W + 0.5 - k * 0.16, L + 0.5 - k * 0.16
        steps.extend(box(sw, 0.09, sl, uv_scale=1.2).translate(0, TY + 0.045 + 0.09 * k, 0))
    floor_y = TY + 0.27
    CH = 1.05
    CR = 0.085
    shafts, stonework = Geom(), Geom()
    xs = [lerp(-W / 2 + 0.1, W / 2 - 0.1, i / (cols_x - 1)) for i in range(cols_x)]
    zs = [lerp(-L / 2 + 0.1, L / 2 - 0.1, j / (cols_z - 1)) for j in range(cols_z)]
    for j, z in enumerate(zs):
        for i, x in enumerate(xs):
            if 0 < i < cols_x - 1 and 0 < j < cols_z - 1:
                continue
            sh, st = doric_column(CH, CR)
            ang = rng.uniform(0, TAU)
            sh.rot_y(ang)
            shafts.extend(sh.translate(x, floor_y, z))
            stonework.extend(st.translate(x, floor_y, z))
    # cella walls behind the colonnade, with a dark doorway at the front
    cella = box(W - 0.62, CH, L - 0.75, uv_scale=1.5, faces="xXzZ").translate(0, floor_y + CH / 2, 0.1)
    doorway = box(0.36, 0.62, 0.02, uv_scale=1.0).translate(0, floor_y + 0.31, 0.1 - (L - 0.75) / 2 - 0.011)
    ent_y = floor_y + CH
    architrave = box(W + 0.12, 0.12, L + 0.12, uv_scale=1.5).translate(0, ent_y + 0.06, 0)
    frieze = Geom()
    fh = 0.14
    for sgn in (-1, 1):
        f1 = box(W + 0.08, fh, 0.02, uv_scale=1.0, faces="zZ")
        f1.uv = [(u * 1.0 + 0.5, 0.02 + 0.96 * (v / fh + 0.5)) for (u, v) in [(p[0], -p[1]) for p in f1.p]]
        frieze.extend(f1.translate(0, ent_y + 0.12 + fh / 2, sgn * (L + 0.08) / 2))
        f2 = box(0.02, fh, L + 0.08, uv_scale=1.0, faces="xX")
        f2.uv = [(u * 1.0 + 0.5, 0.02 + 0.96 * (v / fh + 0.5)) for (u, v) in [(p[2], -p[1]) for p in f2.p]]
        frieze.extend(f2.translate(sgn * (W + 0.08) / 2, ent_y + 0.12 + fh / 2, 0))
    frieze_core = box(W + 0.04, fh, L + 0.04, faces="yY").translate(0, ent_y + 0.12 + fh / 2, 0)
    cornice = box(W + 0.22, 0.06, L + 0.22, uv_scale=1.5).translate(0, ent_y + 0.29, 0)
    roof_y = ent_y + 0.32
    roof = prism_roof(L + 0.22, W + 0.22, 0.36, overhang=0.04, uv_scale=1.6, gables=False)
    roof.rot_y(math.pi / 2).translate(0, roof_y, 0)
    pediments = Geom()
    for sgn in (-1, 1):
        g = Geom()
        hw = (W + 0.2) / 2
        a = g.vert((-hw, roof_y, sgn * (L + 0.16) / 2), (0, 0, sgn), (0.0, 0.36 * 1.5))
        b = g.vert((hw, roof_y, sgn * (L + 0.16) / 2), (0, 0, sgn), (2 * hw * 1.5, 0.36 * 1.5))
        c = g.vert((0.0, roof_y + 0.36 * hw / (hw + 0.04), sgn * (L + 0.16) / 2), (0, 0, sgn), (hw * 1.5, 0.0))
        g.tri(a, b, c)
        pediments.extend(g)
        # raking cornice along the pediment edges
        for side in (-1, 1):
            p0 = (side * (hw + 0.04), roof_y + 0.01, sgn * (L + 0.2) / 2)
            p1 = (0.0, roof_y + 0.38, sgn * (L + 0.2) / 2)
            pediments.extend(tube(p0, p1, 0.025, segs=4))
    temple_parts = [steps, shafts, stonework, cella, doorway, architrave, frieze, frieze_core, cornice, roof,
                    pediments]

    # stairs from the plain up to the temple platform
    stair = Geom()
    NSTEP = 9
    for k in range(NSTEP):
        t = (k + 0.5) / NSTEP
        z = lerp(ST_Z1, ST_Z0, t)
        y = lerp(0.02, TOPH, t)
        stair.extend(box(ST_W, y + 0.3, (ST_Z0 - ST_Z1) / NSTEP + 0.02, uv_scale=1.5).translate(0, y - (y + 0.3) / 2,
                                                                                              z))
    stair.extend(box(ST_W, 0.06, 0.75, uv_scale=1.5).translate(0, TOPH - 0.02, ST_Z0 + 0.36))

    # ruins: fallen drums and a broken column
    ruins = Geom()
    for k, (x, z, a) in enumerate([(1.25, -1.85, 0.3), (1.45, -1.6, 1.2), (-1.35, 1.9, 2.2)]):
        drum = cylinder(CR * 1.05, 0.2, segs=12, caps=True, u_rep=1.0, v_scale=2.0)
        drum.rot_z(math.pi / 2).rot_y(a).translate(x, height(x, z) + CR * 0.95, z)
        ruins.extend(drum)
    bsh, bst = doric_column(CH, CR)
    broken = subset(bsh, lambda i, f: all(bsh.p[v][1] < 0.5 for v in f))
    x, z = -1.2, -1.55
    base_y = height(x, z) - 0.01
    broken.translate(x, base_y, z)
    ruins_bases = subset(bst, lambda i, f: all(bst.p[v][1] < 0.1 for v in f)).translate(x, base_y, z)
    top_y = max(p[1] for p in broken.p)
    ruins.extend(disc(CR * 0.93, 14, y=0.0).translate(x, top_y, z))

    # vegetation
    trunks, cypress_c, olive_c = Geom(), Geom(), Geom()
    spots = [(0, 0, 1.9)]
    placed = {"c": 0, "o": 0}
    tries = 0
    while (placed["c"] < 11 or placed["o"] < 7) and tries < 5000:
        tries += 1
        a = rng.uniform(0, TAU)
        r = rng.uniform(1.2, 3.9)
        x, z = r * math.cos(a), r * math.sin(a)
        if abs(x) < 0.8 and z < -1.6:
            continue
        kind = "c" if placed["c"] < 11 and (mesa_d(x, z) < 1.0 or rng.random() < 0.5) else "o"
        if kind == "o" and (placed["o"] >= 7 or mesa_d(x, z) < 1.25):
            continue
        if mesa_d(x, z) > 0.88 and mesa_d(x, z) < 1.28:
            continue
        if abs(math.hypot(x / 2.55, (z - 0.1) / 3.05) - 1.0) < 0.1:
            continue
        rad = 0.22 if kind == "c" else 0.45
        if math.hypot(x, z) > rim(a) - 0.35:
            continue
        if any(math.hypot(x - sx, z - sz) < rad + sr for sx, sz, sr in spots):
            continue
        spots.append((x, z, rad))
        y = height(x, z) - 0.02
        hs = rng.uniform(0.85, 1.25)
        if kind == "c":
            t, c = cypress(900 + tries, hs)
            cypress_c.extend(c.translate(x, y, z))
        else:
            t, c = olive(1900 + tries, hs)
            olive_c.extend(c.translate(x, y, z))
        trunks.extend(t.translate(x, y, z))
        placed[kind] += 1

    boulders = Geom()
    for k in range(10):
        a = rng.uniform(0, TAU)
        r = rng.uniform(2.3, 3.9)
        x, z = r * math.cos(a), r * math.sin(a)
        if abs(x) < 0.8 and z < -1.6:
            continue
        b = blob(rng.uniform(0.1, 0.2), 950 + k, amount=0.35, freq=1.3, segs=9, rings=6, squash=0.7)
        boulders.extend(b.translate(x, height(x, z), z))

    M = Material
    sc.material("Grass", M("temple_grass.png", diffuse=(0.88, 0.88, 0.85, 1), emissive=(0.32, 0.3, 0.26)))
    sc.material("Path", M("temple_path.png", diffuse=(0.88, 0.88, 0.85, 1), emissive=(0.32, 0.3, 0.26)))
    sc.material("Rock", M("temple_rock.png", diffuse=(0.88, 0.86, 0.84, 1), emissive=(0.28, 0.26, 0.24)))
    sc.material("Soil", M("temple_soil.png", diffuse=(0.85, 0.85, 0.85, 1), emissive=(0.26, 0.24, 0.22)))
    sc.material("Marble", M("temple_marble.png", diffuse=(0.9, 0.9, 0.9, 1), emissive=(0.3, 0.29, 0.28)))
    sc.material("Fluted", M("temple_fluted.png", diffuse=(0.9, 0.9, 0.9, 1), emissive=(0.3, 0.29, 0.28)))
    sc.material("Frieze", M("temple_frieze.png", diffuse=(0.9, 0.9, 0.9, 1), emissive=(0.3, 0.29, 0.28)))
    sc.material("Blocks", M("temple_blocks.png", diffuse=(0.9, 0.9, 0.9, 1), emissive=(0.3, 0.29, 0.28)))
    sc.material("Roof", M("temple_roof.png", diffuse=(0.9, 0.9, 0.9, 1), emissive=(0.3, 0.27, 0.25)))
    sc.material("Shadow", M("temple_shadow.png", diffuse=(0.6, 0.6, 0.6, 1), emissive=(0.1, 0.09, 0.08)))
    sc.material("Bark", M("temple_bark.png", diffuse=(0.9, 0.9, 0.9, 1), emissive=(0.26, 0.24, 0.22)))
    sc.material("Cypress", M("temple_cypress.png", diffuse=(0.9, 0.9, 0.9, 1), emissive=(0.2, 0.23, 0.2)))
    sc.material("Olive", M("temple_olive.png", diffuse=(0.9, 0.9, 0.9, 1), emissive=(0.27, 0.28, 0.25)))

    sc.add("Grass", subset(ground, lambda i, f: not is_rock(i, f) and not is_path(i, f)))
    sc.add("Path", subset(ground, lambda i, f: not is_rock(i, f) and is_path(i, f)))
    sc.add("Rock", subset(ground, is_rock))
    sc.add("Rock", boulders)
    sc.add("Soil", skirt)
    sc.add("Soil", bottom)
    sc.add("Blocks", steps)
    sc.add("Blocks", stair)
    sc.add("Fluted", shafts)
    sc.add("Fluted", broken)
    sc.add("Marble", stonework)
    sc.add("Marble", ruins_bases)
    sc.add("Marble", ruins)
    sc.add("Blocks", cella)
    sc.add("Shadow", doorway)
    sc.add("Marble", architrave)
    sc.add("Frieze", frieze)
    sc.add("Marble", frieze_core)
    sc.add("Marble", cornice)
    sc.add("Marble", pediments)
    sc.add("Roof", roof)
    sc.add("Bark", trunks)
    sc.add("Cypress", cypress_c)
    sc.add("Olive", olive_c)
    for prt in sc.parts.values():
        prt.translate(0, -0.35, 0)

    T = {}
    T["temple_grass.png"] = tex_grass(256, 71, base=(rgb(104, 118, 50), rgb(150, 156, 72), rgb(196, 186, 110)))
    T["temple_path.png"] = tex_noise_ramp(128, 6, 4, 72, [(0.0, rgb(170, 146, 110)), (1.0, rgb(214, 196, 160))],
                                          speckle=0.35)
    T["temple_rock.png"] = tex_rock_strata(256, 73, dark=rgb(140, 126, 106), mid=rgb(186, 172, 148),
                                           light=rgb(222, 212, 190))
    T["temple_soil.png"] = tex_soil(256, 74)
    T["temple_marble.png"] = tex_marble(256, 75)
    T["temple_fluted.png"] = tex_fluted(128, 128, 76)
    T["temple_frieze.png"] = tex_frieze(256, 64, 77)
    T["temple_blocks.png"] = tex_stone_blocks(128, 78, stone=rgb(226, 218, 200), mortar=rgb(170, 160, 144),
                                              rows=8, cols=4)
    T["temple_roof.png"] = tex_roof_tiles(128, 79, tile=rgb(186, 92, 56), rows=8, cols=8)
    T["temple_shadow.png"] = tex_flat(16, rgb(40, 32, 28), 80)
    T["temple_bark.png"] = tex_bark(64, 81, dark=rgb(70, 60, 48), light=rgb(130, 118, 96))
    T["temple_cypress.png"] = tex_noise_ramp(128, 8, 4, 82, [(0.0, rgb(20, 48, 28)), (0.6, rgb(36, 76, 40)),
                                                           (1.0, rgb(72, 110, 56))], speckle=0.5)
    T["temple_olive.png"] = tex_leaves(128, 83, dark=rgb(70, 88, 60), mid=rgb(118, 136, 96),
                                       light=rgb(176, 186, 150))

    stops = [stop(10.0, 0.32, 0.55), stop(9.5, 0.22, -0.05), stop(10.5, 0.7, 2.4), stop(11.5, 0.15, 3.9),
             stop(12.0, 1.05, 5.3)]
    captions = ["The hill of the temple", "Up the stairs to the colonnade", "Olive groves behind the cella",
                "Cypresses at the western edge", "From above"]
    ini = dict(stops=stops, captions=captions, background=(178, 204, 224), angle=(0.12, 1.2), radius=(8.0, 14.0))
    nv, nf = save_package(folder, sc, "Temple.skvw", T, ini)
    return "Temple.skvw", nv, nf, len(stops)


def tex_soil(size, seed):
    img = Image(size, size)
    warp = tile_fbm(size, size, 4, 4, seed)
    grit = tile_fbm(size, size, 32, 2, seed + 1)
    layers = [(0.0, rgb(92, 120, 52)), (0.06, rgb(120, 88, 56)), (0.3, rgb(150, 112, 74)),
              (0.5, rgb(122, 90, 62)), (0.7, rgb(170, 140, 100)), (1.0, rgb(110, 84, 60))]
    for y in range(size):
        for x in range(size):
            i = y * size + x
            v = clamp01(y / size + 0.05 * (warp[i] - 0.5))
            c = ramp(v, layers)
            img.set(x, y, v_mul(c, 0.85 + 0.3 * grit[i]))
    return img


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "Wallpapers"))
    ap.add_argument("--only", nargs="*", default=None, help="scene function names to build")
    args = ap.parse_args()
    for fn in SCENES:
        if args.only and fn.__name__ not in args.only:
            continue
        info = fn(args.out)
        print("%-28s %6d vertices %6d triangles  %d stops" % (info[0], info[1], info[2], info[3]))


if __name__ == "__main__":
    sys.exit(main())
