#!/usr/bin/env python3
"""Compares two PNGs of one size (8-bit RGB or RGBA, not interlaced):

    PictureMatch.py same A B TOLERANCE DRAWN
        every channel of every pixel of B is within TOLERANCE of A's, and at
        least DRAWN pixels of A differ from A's top-left pixel (something
        besides the background was drawn);
    PictureMatch.py differ A B COUNT [X0,Y0,X1,Y1]
        at least COUNT pixels differ by more than 1 in some channel (within
        the rectangle, pixels from the top left, ends excluded, when given).

Prints the size, the largest difference and the counts; exits with 1 when
the pictures do not compare as asked."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Support"))
from ReadPng import read_png_pixels  # noqa: E402


def main(argv):
    mode, first, second = argv[1], argv[2], argv[3]
    wa, ha, a = read_png_pixels(first)
    wb, hb, b = read_png_pixels(second)
    print("pictures %dx%d and %dx%d" % (wa, ha, wb, hb))
    if (wa, ha) != (wb, hb):
        print("the sizes differ")
        return 1
    background = a[0][0]
    x0, y0, x1, y1 = 0, 0, wa, ha
    if mode == "differ" and len(argv) > 5:
        x0, y0, x1, y1 = (int(v) for v in argv[5].split(","))
        a = [row[x0:x1] for row in a[y0:y1]]
        b = [row[x0:x1] for row in b[y0:y1]]
        wa, ha = x1 - x0, y1 - y0
    largest, differing, drawn, first_off = 0, 0, 0, None
    for y in range(ha):
        if a[y] == b[y]:
            # A row the same in both differs nowhere: only its drawn pixels count.
            drawn += wa - a[y].count(background)
            continue
        for x in range(wa):
            d = max(abs(p - q) for p, q in zip(a[y][x], b[y][x]))
            largest = max(largest, d)
            if d > 1:
                differing += 1
                if first_off is None:
                    first_off = (x + x0, y + y0, a[y][x], b[y][x])
            if a[y][x] != background:
                drawn += 1
    print("largest difference %d, %d pixels differ by more than 1, %d drawn" % (largest, differing, drawn))
    if first_off is not None:
        print("first at %d,%d: %s against %s" % first_off)
    if mode == "same":
        return 0 if largest <= int(argv[4]) and drawn >= int(argv[5]) else 1
    return 0 if differing >= int(argv[4]) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
