#!/usr/bin/env python3
"""Draws the glyph editor's pictures and writes them as PNG files beside this script.

Nine 16 x 15 toolbar images (pencil, brush, line, rectangle, filled rectangle, ellipse, filled
ellipse, selection, eraser) and three 32 x 32 mouse cursors (pencil, brush, eraser). The pencil,
the brush and the eraser are drawn along the diagonal from the top right to the bottom left; the
other images are drawn dot by dot. The rendered PNG files are kept in the repository; run this
script again after changing a drawing here. Only the standard library is used.

Every picture is also written as name@2x.png at twice its size, for screens with a device pixel ratio
of 2: the diagonal drawings are drawn again at twice the scale, the dot drawings have every dot doubled.
glyph.qrc lists both files of each picture.

The cursors' hot spots (the tips) are printed; src/gui/glyph/GlyphImages.cpp keeps the same values (in
the pixels of the 32 x 32 cursor; the @2x cursor's hot spot is printed too, about twice as far).
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

CLEAR = (0, 0, 0, 0)
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
GREY = (128, 128, 128, 255)
DARK = (70, 70, 70, 255)
LIGHT = (196, 196, 196, 255)
YELLOW = (250, 200, 40, 255)
OCHRE = (200, 140, 20, 255)
WOOD = (236, 200, 150, 255)
PINK = (240, 140, 165, 255)
ROSE = (200, 80, 115, 255)
SILVER = (205, 205, 220, 255)
STEEL = (140, 140, 160, 255)
BROWN = (150, 85, 35, 255)
TAN = (200, 130, 60, 255)
BLUE = (20, 70, 190, 255)


def write_png(name, pixels):
    """pixels: rows of RGBA tuples."""
    height = len(pixels)
    width = len(pixels[0])
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(png)


def blank(width, height):
    return [[CLEAR] * width for _ in range(height)]


def outline(pixels, colour=BLACK):
    """Turns every drawn pixel that touches a clear one (or the border) into colour."""
    h = len(pixels)
    w = len(pixels[0])
    out = [row[:] for row in pixels]
    for y in range(h):
        for x in range(w):
            if pixels[y][x] == CLEAR:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if not (0 <= nx < w and 0 <= ny < h) or pixels[ny][nx] == CLEAR:
                    out[y][x] = colour
                    break
    return out


def halo(pixels, colour=WHITE):
    """Adds a one-pixel ring of colour around the drawing (8 neighbours), for cursors."""
    h = len(pixels)
    w = len(pixels[0])
    out = [row[:] for row in pixels]
    for y in range(h):
        for x in range(w):
            if pixels[y][x] != CLEAR:
                continue
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < w and 0 <= ny < h and pixels[ny][nx] != CLEAR:
                        out[y][x] = colour
    return out


def diagonal(width, height, tip, length, paint):
    """Draws an object lying along the diagonal that runs up and right from tip.

    For each pixel centre, a is the distance along the axis from the tip (0 at the tip, length at
    the far end) and c the signed distance across it; paint(a, c) gives a colour or None.
    """
    tx, ty = tip
    pixels = blank(width, height)
    root2 = 2 ** 0.5
    for y in range(height):
        for x in range(width):
            px, py = x + 0.5 - tx, y + 0.5 - ty
            a = (px - py) / root2
            c = (px + py) / root2
            if a < 0 or a > length:
                continue
            colour = paint(a, c)
            if colour is not None:
                pixels[y][x] = colour
    return pixels


def pencil(scale):
    half = 1.65 * scale
    cone = 4.2 * scale
    lead = 1.6 * scale

    def paint(a, c):
        width = half if a >= cone else half * a / cone
        if abs(c) > width + 0.35:
            return None
        if a < lead:
            return DARK
        if a < cone:
            return WOOD
        if a < 13.0 * scale:
            return OCHRE if abs(c) < 0.45 * scale else YELLOW
        if a < 14.6 * scale:
            return SILVER
        return PINK

    return paint, 17.2 * scale


def brush(scale):
    def paint(a, c):
        if a < 4.2 * scale:  # the bristles, widening from the tip
            width = 0.6 + 1.1 * scale * min(1.0, a / (2.4 * scale))
            return DARK if abs(c) <= width else None
        if a < 6.4 * scale:  # the metal ferrule
            return STEEL if abs(c) <= 1.6 * scale else None
        if abs(c) <= 1.0 * scale + 0.2:  # the handle
            return TAN if c > 0.2 * scale else BROWN
        return None

    return paint, 17.5 * scale


def eraser(scale):
    def paint(a, c):
        if abs(c) > 2.6 * scale:
            return None
        if a < 5.0 * scale:
            return ROSE if c < -1.0 * scale else PINK
        return BLUE if c < -1.0 * scale else (110, 150, 230, 255)

    return paint, 13.0 * scale


def grid_image(rows, palette, scale=1):
    return [[palette[ch] for ch in row for _ in range(scale)] for row in rows for _ in range(scale)]


PALETTE = {".": CLEAR, "K": BLACK, "G": GREY, "W": WHITE, "L": LIGHT}

LINE = [
    "................",
    "..............K.",
    ".............K..",
    "............K...",
    "...........K....",
    "..........K.....",
    ".........K......",
    "........K.......",
    ".......K........",
    "......K.........",
    ".....K..........",
    "....K...........",
    "...K............",
    "..K.............",
    "................",
]

RECT = [
    "................",
    "................",
    ".KKKKKKKKKKKKKK.",
    ".K............K.",
    ".K............K.",
    ".K............K.",
    ".K............K.",
    ".K............K.",
    ".K............K.",
    ".K............K.",
    ".K............K.",
    ".K............K.",
    ".KKKKKKKKKKKKKK.",
    "................",
    "................",
]

FILL_RECT = [
    "................",
    "................",
    ".KKKKKKKKKKKKKK.",
    ".KGGGGGGGGGGGGK.",
    ".KGGGGGGGGGGGGK.",
    ".KGGGGGGGGGGGGK.",
    ".KGGGGGGGGGGGGK.",
    ".KGGGGGGGGGGGGK.",
    ".KGGGGGGGGGGGGK.",
    ".KGGGGGGGGGGGGK.",
    ".KGGGGGGGGGGGGK.",
    ".KGGGGGGGGGGGGK.",
    ".KKKKKKKKKKKKKK.",
    "................",
    "................",
]

ELLIPSE = [
    "................",
    "................",
    ".....KKKKKK.....",
    "...KK......KK...",
    "..K..........K..",
    ".K............K.",
    ".K............K.",
    ".K............K.",
    ".K............K.",
    ".K............K.",
    "..K..........K..",
    "...KK......KK...",
    ".....KKKKKK.....",
    "................",
    "................",
]

FILL_ELLIPSE = [
    "................",
    "................",
    ".....KKKKKK.....",
    "...KKGGGGGGKK...",
    "..KGGGGGGGGGGK..",
    ".KGGGGGGGGGGGGK.",
    ".KGGGGGGGGGGGGK.",
    ".KGGGGGGGGGGGGK.",
    ".KGGGGGGGGGGGGK.",
    ".KGGGGGGGGGGGGK.",
    "..KGGGGGGGGGGK..",
    "...KKGGGGGGKK...",
    ".....KKKKKK.....",
    "................",
    "................",
]

SELECT = [
    "................",
    "................",
    ".KK.KK.KK.KK.KK.",
    ".K.............",
    "..............K.",
    ".K............K.",
    ".K..............",
    "..............K.",
    ".K............K.",
    ".K..............",
    "..............K.",
    ".K............K.",
    ".KK.KK.KK.KK.KK.",
    "................",
    "................",
]


def tool_image(shape, size, scale=1, width=16, height=15, tip=(1.0, 14.0)):
    paint, length = shape(size * scale)
    return outline(diagonal(width * scale, height * scale, (tip[0] * scale, tip[1] * scale), length, paint))


def cursor_image(shape, size, tip, scale=1):
    paint, length = shape(size * scale)
    return halo(outline(diagonal(32 * scale, 32 * scale, (tip[0] * scale, tip[1] * scale), length, paint)))


def hot_spot(image):
    """The tip: the drawn pixel (not the white halo) farthest down and to the left."""
    best = None
    for y, row in enumerate(image):
        for x, p in enumerate(row):
            if p[3] and p != WHITE and (best is None or y - x > best[1] - best[0]):
                best = (x, y)
    return best


def write_both_scales(name, render):
    """Writes name.png from render(1) and name@2x.png from render(2); returns both images."""
    images = render(1), render(2)
    write_png(name + ".png", images[0])
    write_png(name + "@2x.png", images[1])
    return images


def main():
    write_both_scales("tool-pencil", lambda s: tool_image(pencil, 0.86, s))
    write_both_scales("tool-brush", lambda s: tool_image(brush, 0.86, s))
    write_both_scales("tool-line", lambda s: grid_image(LINE, PALETTE, s))
    write_both_scales("tool-rect", lambda s: grid_image(RECT, PALETTE, s))
    write_both_scales("tool-fill-rect", lambda s: grid_image(FILL_RECT, PALETTE, s))
    write_both_scales("tool-ellipse", lambda s: grid_image(ELLIPSE, PALETTE, s))
    write_both_scales("tool-fill-ellipse", lambda s: grid_image(FILL_ELLIPSE, PALETTE, s))
    write_both_scales("tool-select", lambda s: grid_image([r.ljust(16, ".") for r in SELECT], PALETTE, s))
    write_both_scales("tool-eraser", lambda s: tool_image(eraser, 0.86, s, tip=(2.6, 12.4)))

    cursors = [
        ("cursor-pencil", pencil, 1.25, (1.2, 30.8)),
        ("cursor-brush", brush, 1.2, (1.2, 30.8)),
        ("cursor-eraser", eraser, 1.2, (4.0, 28.0)),
    ]
    for name, shape, size, tip in cursors:
        single, double = write_both_scales(name, lambda s: cursor_image(shape, size, tip, s))
        print(f"{name}.png: hot spot {hot_spot(single)}; {name}@2x.png: hot spot {hot_spot(double)}")


if __name__ == "__main__":
    main()
