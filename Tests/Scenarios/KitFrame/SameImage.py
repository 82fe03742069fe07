"""Compares the kit frame's two batch captures: the sprites and text drawn
one by one and the same drawn as one static batch. Every channel of every
pixel agrees within one, and the pictures show something besides the clear
colour: at least the given number of pixels differ from it.

    python3 SameImage.py <singles.png> <batch.png> <least drawn pixels>
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from PngImage import read_png  # noqa: E402

CLEAR = (32, 64, 96)


def main():
    width, height, singles = read_png(sys.argv[1])
    other_width, other_height, batch = read_png(sys.argv[2])
    if (width, height) != (other_width, other_height):
        sys.exit("the captures are %dx%d and %dx%d" % (width, height, other_width, other_height))
    drawn = 0
    for row in range(height):
        for x in range(width):
            a, b = singles[row][x][:3], batch[row][x][:3]
            if max(abs(a[c] - b[c]) for c in range(3)) > 1:
                sys.exit("pixel (%d, %d) from the lower left: %s one by one, %s batched" % (x, height - 1 - row, a, b))
            if max(abs(a[c] - CLEAR[c]) for c in range(3)) > 1:
                drawn += 1
    if drawn < int(sys.argv[3]):
        sys.exit("only %d pixels drawn, not at least %s" % (drawn, sys.argv[3]))
    print("the batch matches the sprites drawn one by one over %d drawn pixels" % drawn)


main()
