#!/usr/bin/env python3
"""Draws the demo's pictures and writes them as PNG files (standard library only).

    examples/demo/art/make_art.py      # rewrites sprites/*/*.png and backgrounds/*.png

The pictures are committed; run this again only to change them."""
import math
import os
import random
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DEMO = os.path.dirname(HERE)


def write_png(path, width, height, pixels):
    """pixels: a list of rows, each a list of (r, g, b, a)."""
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def canvas(w, h):
    return [[(0, 0, 0, 0) for _ in range(w)] for _ in range(h)]


def inside_polygon(x, y, points):
    hit = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def ship(frame):
    """The player's ship pointing up; frame 1 has a brighter flame."""
    w = h = 32
    img = canvas(w, h)
    hull = [(16, 2), (28, 27), (16, 21), (4, 27)]
    for y in range(h):
        for x in range(w):
            cx, cy = x + 0.5, y + 0.5
            if inside_polygon(cx, cy, hull):
                shade = int(150 + 100 * (1 - cy / h))
                img[y][x] = (60, shade, 255, 255)
            elif 12 <= x <= 19 and 22 <= y <= 22 + 5 + 3 * frame and abs(x - 15.5) < 4 - (y - 22) * 0.5:
                img[y][x] = (255, 180 + 60 * frame, 40, 255)
    # cockpit
    for y in range(10, 15):
        for x in range(14, 18):
            img[y][x] = (230, 250, 255, 255)
    return img


def star(frame):
    w = h = 24
    img = canvas(w, h)
    points = []
    for k in range(10):
        r = 11 if k % 2 == 0 else 4.5
        a = -math.pi / 2 + k * math.pi / 5
        points.append((12 + r * math.cos(a), 12 + r * math.sin(a)))
    glow = 40 * frame
    for y in range(h):
        for x in range(w):
            if inside_polygon(x + 0.5, y + 0.5, points):
                d = math.hypot(x + 0.5 - 12, y + 0.5 - 12)
                img[y][x] = (255, min(255, 200 + glow + int(d * 3)), 40 + glow, 255)
    return img


def comet():
    w = h = 32
    img = canvas(w, h)
    rnd = random.Random(7)
    craters = [(rnd.uniform(9, 23), rnd.uniform(9, 23), rnd.uniform(1.5, 3.5)) for _ in range(5)]
    for y in range(h):
        for x in range(w):
            cx, cy = x + 0.5, y + 0.5
            # a lumpy rock: the radius varies with the angle
            a = math.atan2(cy - 16, cx - 16)
            r = 12 + 2.0 * math.sin(3 * a) + 1.2 * math.cos(5 * a)
            d = math.hypot(cx - 16, cy - 16)
            if d <= r:
                light = 1.0 - 0.5 * (cx + cy) / (w + h)
                col = [int(200 * light), int(110 * light), int(70 * light)]
                for (qx, qy, qr) in craters:
                    if math.hypot(cx - qx, cy - qy) < qr:
                        col = [int(c * 0.6) for c in col]
                img[y][x] = (col[0], col[1], col[2], 255)
    return img


def space():
    w = h = 256
    rnd = random.Random(2024)
    img = [[(8, 10, 30, 255) for _ in range(w)] for _ in range(h)]
    for y in range(h):
        for x in range(w):
            # a faint nebula band
            v = math.sin(x / 40.0) + math.cos((x + y) / 55.0)
            if v > 1.2:
                t = int((v - 1.2) * 40)
                img[y][x] = (8 + t, 10, 30 + 2 * t, 255)
    for _ in range(180):
        x, y = rnd.randrange(w), rnd.randrange(h)
        b = rnd.randrange(120, 256)
        img[y][x] = (b, b, min(255, b + 30), 255)
    return img


def main():
    for f in range(2):
        write_png(os.path.join(DEMO, "sprites", "spr_ship", f"{f}.png"), 32, 32, ship(f))
        write_png(os.path.join(DEMO, "sprites", "spr_star", f"{f}.png"), 24, 24, star(f))
    write_png(os.path.join(DEMO, "sprites", "spr_comet", "0.png"), 32, 32, comet())
    write_png(os.path.join(DEMO, "backgrounds", "bg_space.png"), 256, 256, space())


if __name__ == "__main__":
    main()
