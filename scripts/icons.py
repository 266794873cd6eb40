#!/usr/bin/python3
"""Draws the program's icon, the cube as the window first shows it, as a PNG for each size that
desktops ask for, into data/icons/vexilo-N.png.

    scripts/icons.py [FOLDER]

Each size is drawn for its own pixels, not scaled from one picture: below 32 pixels the corners
sit on pixel centres and the lines are a whole pixel wide, so that an edge is one solid line
rather than a blur of pink, and the three edges behind the cube are paler, so that a few pixels
still read as a solid seen from above. Only Python's own library is needed; the files hold no
time or other text, so that drawing them again gives the same bytes.
"""

import math
import os
import struct
import sys
import zlib

# The cube seen from above a corner, its edges rising one pixel in two, which a pixel grid
# draws as even steps: the top corner T, the top face's left, right and near corners L, R and N,
# the bottom's corners below them, and the corner hidden behind the cube, H.
FRONT_EDGES = ["TL", "TR", "LN", "RN", "Ll", "Rr", "Nn", "ln", "rn"]
BACK_EDGES = ["Hh", "Hl", "Hr"]  # the edges that meet in the hidden corner

RED = (200, 0, 0)
PALE_RED = (236, 150, 150)
WHITE = (255, 255, 255)
GREY = (128, 128, 128)

# Per size: the tile's margin, its corner radius and its outline's width; the cube's half width
# and its upright edges' length; its lines' width and the back edges' width; all in pixels. Up
# to 32 pixels the corners sit on pixel centres and the lines are stepped whole pixels, as the
# program's own line routine draws them, so that an edge is one solid line, not a pink blur.
DESIGNS = {
    16: dict(margin=0, radius=2.5, outline=0, half=6, upright=6, line=1, back=1, stepped=True),
    22: dict(margin=0, radius=3, outline=1, half=8, upright=9, line=1, back=1, stepped=True),
    24: dict(margin=0, radius=3, outline=1, half=8, upright=9, line=1, back=1, stepped=True),
    32: dict(margin=1, radius=4, outline=1, half=10, upright=11, line=2, back=1, stepped=True),
    48: dict(margin=2, radius=6, outline=1.5, half=16, upright=18, line=3, back=2,
             stepped=False),
    64: dict(margin=3, radius=8, outline=2, half=21, upright=24, line=4, back=2.6,
             stepped=False),
    128: dict(margin=6, radius=16, outline=3, half=42, upright=47, line=7, back=5,
              stepped=False),
    256: dict(margin=12, radius=32, outline=5, half=84, upright=94, line=13, back=9,
              stepped=False),
}


def corners_for(size, design):
    """The cube's corners, centred in the tile; stepped, each on a pixel's centre."""
    a, u = design["half"], design["upright"]
    height = a + u  # from the top corner to the bottom's near corner
    x0 = size / 2
    y0 = (size - height) / 2
    if design["stepped"]:
        x0, y0 = math.floor(x0 - 0.5) + 0.5, math.floor(y0 - 0.5) + 0.5
    placed = {
        "T": (x0, y0), "L": (x0 - a, y0 + a / 2), "R": (x0 + a, y0 + a / 2), "N": (x0, y0 + a),
        "H": (x0, y0 + u),
    }
    for top, bottom in (("L", "l"), ("R", "r"), ("N", "n")):
        placed[bottom] = (placed[top][0], placed[top][1] + u)
    placed["h"] = placed["T"]
    return placed


def stepped_pixels(a, b, width):
    """The pixels of the line between two pixel centres, one per step along its longer axis,
    each a square of the width."""
    if a[1] > b[1]:
        a, b = b, a  # stepped from the upper end, so that mirrored edges step alike
    (ax, ay), (bx, by) = (math.floor(a[0]), math.floor(a[1])), (math.floor(b[0]), math.floor(b[1]))
    steps = max(abs(bx - ax), abs(by - ay))

    def along(d, k):
        return int(math.copysign(abs(d) * k // steps, d))

    pixels = set()
    for k in range(steps + 1):
        x, y = ax + along(bx - ax, k), ay + along(by - ay, k)
        pixels |= {(x + i, y + j) for i in range(width) for j in range(width)}
    return pixels


def distance_to_segment(px, py, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = min(1.0, max(0.0, t))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def inside_rounded_square(px, py, low, high, radius):
    """Whether the point lies in the square [low, high]^2 with corners of the radius."""
    qx = min(max(px, low + radius), high - radius)
    qy = min(max(py, low + radius), high - radius)
    return math.hypot(px - qx, py - qy) <= radius and low <= px <= high and low <= py <= high


def over(top, alpha, under):
    """Paints a colour of the given alpha over a premultiplied (r, g, b, a) sample."""
    r, g, b, a = under
    return (top[0] * alpha + r * (1 - alpha), top[1] * alpha + g * (1 - alpha),
            top[2] * alpha + b * (1 - alpha), alpha + a * (1 - alpha))


def draw(size):
    design = DESIGNS[size]
    corners = corners_for(size, design)
    front = [(corners[e[0]], corners[e[1]]) for e in FRONT_EDGES]
    back = [(corners[e[0]], corners[e[1]]) for e in BACK_EDGES]
    low, high = design["margin"], size - design["margin"]
    radius, outline = design["radius"], design["outline"]
    samples = 8 if size <= 64 else 4
    stepped_front, stepped_back = set(), set()
    if design["stepped"]:
        for a, b in front:
            stepped_front |= stepped_pixels(a, b, design["line"])
        for a, b in back:
            stepped_back |= stepped_pixels(a, b, design["back"])
        front, back = [], []
    rows = []
    for y in range(size):
        row = bytearray([0])  # the PNG filter of the row: none
        for x in range(size):
            total = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    px = x + (sx + 0.5) / samples
                    py = y + (sy + 0.5) / samples
                    sample = (0.0, 0.0, 0.0, 0.0)
                    if inside_rounded_square(px, py, low, high, radius):
                        sample = over(GREY, 1, sample)
                        if inside_rounded_square(px, py, low + outline, high - outline,
                                                 max(0.0, radius - outline)):
                            sample = over(WHITE, 1, sample)
                        if any(distance_to_segment(px, py, a, b) <= design["back"] / 2
                               for a, b in back):
                            sample = over(PALE_RED, 1, sample)
                        if any(distance_to_segment(px, py, a, b) <= design["line"] / 2
                               for a, b in front):
                            sample = over(RED, 1, sample)
                    if sample[3] > 0 and (x, y) in stepped_back:
                        sample = over(PALE_RED, 1, sample)
                    if sample[3] > 0 and (x, y) in stepped_front:
                        sample = over(RED, 1, sample)
                    total = [t + s for t, s in zip(total, sample)]
            n = samples * samples
            alpha = total[3] / n
            if alpha == 0:
                row += bytes(4)
            else:
                row += bytes(round(c / n / alpha) for c in total[:3]) + bytes([round(alpha * 255)])
        rows.append(bytes(row))
    return png(size, b"".join(rows))


def png(size, raw):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "data", "icons")
    os.makedirs(folder, exist_ok=True)
    for size in DESIGNS:
        path = os.path.join(folder, "vexilo-%d.png" % size)
        with open(path, "wb") as file:
            file.write(draw(size))
        print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
