"""Compares the kit frame's two batch captures: the sprites and text drawn
one by one and the same drawn as one static batch. Every channel of every
pixel agrees within one, and the pictures show something besides the clear
colour: at least the given number of pixels differ from it. Both show the
scene's opaque texture as a sprite, 20 x 20 pixels a texel, its lower-left
corner at the given point.

    python3 SameImage.py <singles.png> <batch.png> <least drawn pixels> <x> <y>
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Support"))
from ReadPng import read_png_pixels  # noqa: E402

CLEAR = (32, 64, 96)
# The colours within one of it in every channel.
NEAR_CLEAR = [(r, g, b) for r in range(31, 34) for g in range(63, 66) for b in range(95, 98)]
# The opaque texture's texels, left to right.
PICTURE = [(255, 255, 255), (255, 0, 0), (0, 0, 255), (255, 255, 255)]


def check_picture(path, image, height, x0, y0):
    for i, colour in enumerate(PICTURE):
        # Within each texel's square, a pixel in from its edges.
        for y in range(y0 + 1, y0 + 19):
            for x in range(x0 + 20 * i + 1, x0 + 20 * i + 19):
                found = image[height - 1 - y][x][:3]
                if max(abs(found[c] - colour[c]) for c in range(3)) > 1:
                    sys.exit("%s: the texture shows %s at (%d, %d), not texel %d's %s" % (path, found, x, y, i, colour))


def main():
    width, height, singles = read_png_pixels(sys.argv[1])
    other_width, other_height, batch = read_png_pixels(sys.argv[2])
    if (width, height) != (other_width, other_height):
        sys.exit("the captures are %dx%d and %dx%d" % (width, height, other_width, other_height))
    for path, image in ((sys.argv[1], singles), (sys.argv[2], batch)):
        check_picture(path, image, height, int(sys.argv[4]), int(sys.argv[5]))
    drawn = 0
    for row in range(height):
        if singles[row] == batch[row]:
            # A row the same in both differs nowhere: only its drawn pixels
            # count, those not within one of the clear colour.
            drawn += width - sum(map(singles[row].count, NEAR_CLEAR))
            continue
        for x in range(width):
            a, b = singles[row][x][:3], batch[row][x][:3]
            if max(abs(a[c] - b[c]) for c in range(3)) > 1:
                sys.exit("pixel (%d, %d) from the lower left: %s one by one, %s batched" % (x, height - 1 - row, a, b))
            if max(abs(a[c] - CLEAR[c]) for c in range(3)) > 1:
                drawn += 1
    if drawn < int(sys.argv[3]):
        sys.exit("only %d pixels drawn, not at least %s" % (drawn, sys.argv[3]))
    print("the batch matches the sprites drawn one by one over %d drawn pixels; both show the texture" % drawn)


main()
