"""Compares a screenshot of the kit frame with the picture computed from the
numbers the scene's bootstrap printed ("kitframe ..." lines): the clear
colour, then the opaque sprites (the nearer one wins), then the blended
sprites in sorting order where no nearer opaque sprite hides them and the text last, each blended over what is there
and rounded to 8 bits as the framebuffer stores it. Images are 8-bit RGB or
RGBA PNGs, rows from the top; the scene's y grows upward from the bottom.

    python3 ExpectedImage.py <player output> <screenshot.png> <score text>
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Support"))
from ReadPng import read_png_pixels  # noqa: E402

WIDTH, HEIGHT = 480, 320
# 3 x 5 digit cells, top row first: the font the bootstrap draws.
DIGITS = ["111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
          "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111"]
# Texel colours of the two textures, by definition name and texel.
TEXELS = {"white": [(255, 255, 255, 255)], "pair": [(255, 0, 0, 255), (0, 0, 255, 255)],
          "half": [(255, 255, 255, 128)], "full": [(255, 255, 255, 255)]}


def expected_image(lines, score):
    clear = None
    opaque, blended = [], []
    text = None
    for line in lines:
        words = line.split()
        if words[:2] == ["kitframe", "clear"]:
            clear = tuple(int(w) for w in words[2:5])
        elif words[:2] == ["kitframe", "sprite"]:
            kind, name = words[2], words[3]
            x, y, z, w, h, r, g, b, a, order, flip = (int(v) for v in words[4:15])
            (opaque if kind == "opaque" else blended).append((order, z, x, y, w, h, (r, g, b, a), name, flip))
        elif words[:2] == ["kitframe", "text"] and len(words) == 9:
            text = tuple(int(v) for v in words[2:9])
    if clear is None or text is None or not opaque:
        sys.exit("the player printed no scene")
    # Scene rows from the bottom; turned over at the end.
    image = [[list(clear) for _ in range(WIDTH)] for _ in range(HEIGHT)]
    depth = [[None] * WIDTH for _ in range(HEIGHT)]

    def texel(name, flip, u):
        texels = TEXELS[name]
        index = min(int(u * len(texels)), len(texels) - 1)
        return texels[len(texels) - 1 - index if flip else index]

    def blend(px, colour, alpha):
        for c in range(3):
            px[c] = int(colour[c] * alpha + px[c] * (1.0 - alpha) + 0.5)

    for order, z, x0, y0, w, h, tint, name, flip in opaque:
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                if depth[y][x] is not None and depth[y][x] < z:
                    continue
                t = texel(name, flip, (x - x0 + 0.5) / w)
                image[y][x] = [t[c] * tint[c] // 255 for c in range(3)]
                depth[y][x] = z
    for order, z, x0, y0, w, h, tint, name, flip in sorted(blended, key=lambda s: s[0]):
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                # Depth-tested against the opaque sprites, not written.
                if depth[y][x] is not None and depth[y][x] < z:
                    continue
                t = texel(name, flip, (x - x0 + 0.5) / w)
                colour = [t[c] * tint[c] / 255.0 for c in range(3)]
                blend(image[y][x], colour, t[3] * tint[3] / 255.0 / 255.0)
    # The text: anchored at its upper-left corner; glyph i's cell (c, r)
    # covers scale x scale pixels below and right of it, 4 cells per advance.
    tx, ty, scale, r, g, b, _ = text
    for i, ch in enumerate(score):
        cells = DIGITS[int(ch)]
        for row in range(5):
            for col in range(3):
                if cells[row * 3 + col] != "1":
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        x = tx + (i * 4 + col) * scale + dx
                        y = ty - (row + 1) * scale + dy
                        image[y][x] = [r, g, b]
    return [[tuple(p) for p in row] for row in reversed(image)]


def main():
    lines = open(sys.argv[1]).read().splitlines()
    width, height, shot = read_png_pixels(sys.argv[2])
    if (width, height) != (WIDTH, HEIGHT):
        sys.exit("the screenshot is %d x %d" % (width, height))
    expected = expected_image(lines, sys.argv[3])
    # Rows the same in both (most) differ nowhere.
    bad = [(x, y) for y in range(HEIGHT) if shot[y] != expected[y] for x in range(WIDTH)
           if max(abs(shot[y][x][c] - expected[y][x][c]) for c in range(3)) > 1]
    if bad:
        x, y = bad[0]
        sys.exit("%s: %d pixels differ by more than 1; first at (%d, %d) from the top: %s, expected %s"
                 % (sys.argv[2], len(bad), x, y, shot[y][x], expected[y][x]))
    print("%s matches the computed picture" % sys.argv[2])


main()
