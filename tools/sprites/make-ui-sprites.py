#!/usr/bin/env python3
"""Draws the interface sprites (panels, buttons, stars, the progress bar and the menu icons)
procedurally into assets/sprites/ui/ as PNG files, all in one style: flat shapes with soft
anti-aliased edges, a darker lip under every button, white glyphs. With --check it writes
nothing and fails when a committed sprite differs from what it draws now. docs/menus.md lists
the sprites and where they are used."""
import math
import pathlib
import struct
import sys
import zlib

OUT = pathlib.Path(__file__).resolve().parent.parent.parent / "assets" / "sprites" / "ui"

# ---- palette (shared by every sprite) ----------------------------------------------------------
CREAM = (0.99, 0.95, 0.86)
CREAM_DARK = (0.93, 0.85, 0.7)
WOOD = (0.55, 0.36, 0.2)
GREEN = (0.33, 0.72, 0.36)
GREEN_DARK = (0.2, 0.5, 0.25)
ORANGE = (0.98, 0.62, 0.2)
ORANGE_DARK = (0.8, 0.42, 0.1)
GREY = (0.62, 0.64, 0.68)
GREY_DARK = (0.44, 0.46, 0.5)
GOLD = (1.0, 0.8, 0.22)
GOLD_DARK = (0.85, 0.58, 0.1)
WHITE = (1.0, 1.0, 1.0)
RED = (0.88, 0.26, 0.22)
RED_DARK = (0.65, 0.15, 0.13)


# ---- signed distances (negative inside), in pixels ----------------------------------------------
def rounded_box(px, py, cx, cy, hw, hh, r):
    qx = abs(px - cx) - hw + r
    qy = abs(py - cy) - hh + r
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def capsule(px, py, ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy) - r


def polygon(px, py, points):
    d = float("inf")
    inside = False
    n = len(points)
    for i in range(n):
        ax, ay = points[i]
        bx, by = points[(i + 1) % n]
        d = min(d, capsule(px, py, ax, ay, bx, by, 0.0) if (ax, ay) != (bx, by) else d)
        if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return -d if inside else d


def union(*ds):
    return min(ds)


def subtract(d, cut):
    return max(d, -cut)


def coverage(d):
    return max(0.0, min(1.0, 0.5 - d))


# ---- drawing ---------------------------------------------------------------------------------
class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def fill(self, sdf, color, alpha=1.0, bounds=None):
        """Paints `color` over what is there wherever sdf(x, y) < 0 (pixel centres)."""
        x0, y0, x1, y1 = bounds or (0, 0, self.w, self.h)
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                a = coverage(sdf(x + 0.5, y + 0.5)) * alpha
                if a <= 0.0:
                    continue
                p = self.px[y * self.w + x]
                out_a = a + p[3] * (1 - a)
                for c in range(3):
                    p[c] = (color[c] * a + p[c] * p[3] * (1 - a)) / out_a
                p[3] = out_a

    def png(self):
        rows = bytearray()
        for y in range(self.h):
            rows.append(0)
            for x in range(self.w):
                p = self.px[y * self.w + x]
                rows.extend(round(max(0.0, min(1.0, v)) * 255) for v in p)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


LIP = 0.08  # the darker lip under a button, as a fraction of its height


def button(w, h, face, lip, radius=None):
    c = Canvas(w, h)
    r = radius if radius is not None else h * 0.42
    lip_px = h * LIP
    hh = (h - lip_px) / 2 - 1
    c.fill(lambda x, y: rounded_box(x, y, w / 2, hh + lip_px + 1, w / 2 - 1, hh, r), lip)
    c.fill(lambda x, y: rounded_box(x, y, w / 2, hh + 1, w / 2 - 1, hh, r), face)
    # a soft highlight across the upper half
    c.fill(lambda x, y: rounded_box(x, y, w / 2, hh * 0.55 + 1, w / 2 - r * 0.6, hh * 0.3,
                                    r * 0.5), WHITE, 0.18)
    return c


def round_button(size, face, lip):
    c = Canvas(size, size)
    lip_px = size * LIP
    r = (size - lip_px) / 2 - 1
    c.fill(lambda x, y: circle(x, y, size / 2, r + lip_px + 1, r), lip)
    c.fill(lambda x, y: circle(x, y, size / 2, r + 1, r), face)
    c.fill(lambda x, y: circle(x, y, size / 2, r * 0.62 + 1, r * 0.55), WHITE, 0.15)
    return c


def panel(w, h):
    c = Canvas(w, h)
    r = 48
    c.fill(lambda x, y: rounded_box(x, y, w / 2, h / 2 + 6, w / 2 - 2, h / 2 - 8, r), WOOD)
    c.fill(lambda x, y: rounded_box(x, y, w / 2, h / 2, w / 2 - 2, h / 2 - 8, r), WOOD)
    c.fill(lambda x, y: rounded_box(x, y, w / 2, h / 2, w / 2 - 14, h / 2 - 20, r - 12), CREAM)
    # the title band
    band = 120
    c.fill(lambda x, y: max(rounded_box(x, y, w / 2, h / 2, w / 2 - 14, h / 2 - 20, r - 12),
                            y - (12 + band)), GREEN)
    c.fill(lambda x, y: max(rounded_box(x, y, w / 2, h / 2, w / 2 - 14, h / 2 - 20, r - 12),
                            y - (12 + band), (12 + band - 10) - y), GREEN_DARK)
    return c


def star_points(cx, cy, outer, inner, n=5):
    pts = []
    for i in range(2 * n):
        a = -math.pi / 2 + i * math.pi / n
        rad = outer if i % 2 == 0 else inner
        pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    return pts


def star(size, face, edge):
    c = Canvas(size, size)
    s = size / 2
    outer = star_points(s, s * 1.04, s * 0.96, s * 0.42)
    inner = star_points(s, s * 1.04, s * 0.78, s * 0.34)
    c.fill(lambda x, y: polygon(x, y, outer), edge)
    c.fill(lambda x, y: polygon(x, y, inner), face)
    return c


def bar(w, h, face, rim):
    c = Canvas(w, h)
    c.fill(lambda x, y: rounded_box(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, h / 2 - 1), rim)
    c.fill(lambda x, y: rounded_box(x, y, w / 2, h / 2, w / 2 - 5, h / 2 - 5, h / 2 - 5), face)
    return c


# ---- icons: white glyphs on a 96 x 96 field, y down ---------------------------------------------
def icon(shape, size=96):
    c = Canvas(size, size)
    k = size / 96.0
    c.fill(lambda x, y: shape(x / k, y / k) * k, WHITE)
    return c


def gear(x, y):
    d = circle(x, y, 48, 48, 26)
    for i in range(8):
        a = i * math.pi / 4
        ex, ey = 48 + 34 * math.cos(a), 48 + 34 * math.sin(a)
        d = union(d, capsule(x, y, 48, 48, ex, ey, 7))
    return subtract(d, circle(x, y, 48, 48, 11))


def bag(x, y):
    body = rounded_box(x, y, 48, 60, 30, 24, 8)
    handle = subtract(circle(x, y, 48, 36, 17), circle(x, y, 48, 36, 10))
    handle = max(handle, y - 36)
    return union(body, handle)


def share(x, y):
    a, b, c = (28, 48), (68, 26), (68, 70)
    return union(circle(x, y, *a, 11), circle(x, y, *b, 11), circle(x, y, *c, 11),
                 capsule(x, y, *a, *b, 4), capsule(x, y, *a, *c, 4))


def gift(x, y):
    box = rounded_box(x, y, 48, 62, 30, 22, 5)
    lid = rounded_box(x, y, 48, 36, 34, 8, 4)
    bow = union(circle(x, y, 38, 22, 8), circle(x, y, 58, 22, 8))
    gap = union(rounded_box(x, y, 48, 56, 4, 40, 0), rounded_box(x, y, 48, 44, 40, 2, 0))
    return subtract(union(box, lid, bow), gap)


def games(x, y):
    return union(*(rounded_box(x, y, cx, cy, 15, 15, 5)
                   for cx in (30, 66) for cy in (30, 66)))


def shirt(x, y):
    pts = [(30, 18), (40, 18), (48, 26), (56, 18), (66, 18), (86, 34), (76, 48), (68, 42),
           (68, 80), (28, 80), (28, 42), (20, 48), (10, 34)]
    return polygon(x, y, pts)


def close(x, y):
    return union(capsule(x, y, 28, 28, 68, 68, 8), capsule(x, y, 68, 28, 28, 68, 8))


def note(x, y):
    return union(circle(x, y, 34, 70, 12), capsule(x, y, 44, 68, 44, 20, 4),
                 capsule(x, y, 44, 20, 68, 30, 5), circle(x, y, 64, 62, 12),
                 capsule(x, y, 74, 60, 74, 28, 4))


def speaker(x, y):
    body = polygon(x, y, [(18, 38), (34, 38), (52, 20), (52, 76), (34, 58), (18, 58)])
    wave = max(subtract(circle(x, y, 52, 48, 30), circle(x, y, 52, 48, 23)), 58 - x)
    return union(body, wave)


def reset(x, y):
    ring = subtract(circle(x, y, 48, 50, 28), circle(x, y, 48, 50, 19))
    ring = max(ring, -max(x - 48, 44 - y))  # open at the top right
    head = polygon(x, y, [(50, 12), (70, 26), (50, 40)])
    return union(ring, head)


def up_arrow(x, y):
    return union(polygon(x, y, [(48, 14), (80, 48), (60, 48), (60, 82), (36, 82), (36, 48),
                                (16, 48)]))


def check(x, y):
    return union(capsule(x, y, 22, 50, 40, 68, 8), capsule(x, y, 40, 68, 74, 30, 8))


SPRITES = {
    "Panel": lambda: panel(440, 550),
    "ButtonGreen": lambda: button(300, 110, GREEN, GREEN_DARK),
    "ButtonOrange": lambda: button(300, 110, ORANGE, ORANGE_DARK),
    "ButtonGrey": lambda: button(300, 110, GREY, GREY_DARK),
    "ButtonRed": lambda: button(300, 110, RED, RED_DARK),
    "RoundGreen": lambda: round_button(128, GREEN, GREEN_DARK),
    "RoundOrange": lambda: round_button(128, ORANGE, ORANGE_DARK),
    "RoundRed": lambda: round_button(128, RED, RED_DARK),
    "StarOn": lambda: star(96, GOLD, GOLD_DARK),
    "StarOff": lambda: star(96, CREAM_DARK, GREY),
    "BarBack": lambda: bar(400, 48, CREAM_DARK, WOOD),
    "BarFill": lambda: bar(400, 48, GREEN, GREEN_DARK),
    "IconSettings": lambda: icon(gear),
    "IconShop": lambda: icon(bag),
    "IconShare": lambda: icon(share),
    "IconGift": lambda: icon(gift),
    "IconGames": lambda: icon(games),
    "IconCustomize": lambda: icon(shirt),
    "IconClose": lambda: icon(close),
    "IconMusic": lambda: icon(note),
    "IconSound": lambda: icon(speaker),
    "IconReset": lambda: icon(reset),
    "IconUpgrade": lambda: icon(up_arrow),
    "IconCheck": lambda: icon(check),
    "IconStar": lambda: icon(lambda x, y: polygon(x, y, star_points(48, 50, 40, 17))),
}


def main():
    checking = "--check" in sys.argv[1:]
    stale = []
    for name, draw in SPRITES.items():
        data = draw().png()
        path = OUT / f"{name}.png"
        if checking:
            if not path.exists() or path.read_bytes() != data:
                stale.append(str(path))
            continue
        OUT.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
        print(f"wrote {path}")
    if stale:
        print("not what make-ui-sprites.py draws (run it again): " + ", ".join(stale),
              file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
