#!/usr/bin/env python3
"""Checks colours of a PNG (8-bit RGB or RGBA, not interlaced):

    PixelCheck.py IMAGE TOLERANCE X,Y=R,G,B ...

X and Y count pixels from the top left; each channel may differ from the
expected value by up to TOLERANCE. Prints the image's size, then one line per
point ("X,Y is R,G,B") and exits with 1 when a point is off (or outside)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Support"))
from ReadPng import read_png  # noqa: E402


def main(argv):
    # Only the rows down to the lowest point are decoded.
    lowest = max([int(point.split("=")[0].split(",")[1]) for point in argv[3:]] + [0])
    width, height, channels, rows = read_png(argv[1], lowest + 1)
    tolerance = int(argv[2])
    print("image %dx%d" % (width, height))
    failed = False
    for point in argv[3:]:
        where, colour = point.split("=")
        x, y = (int(v) for v in where.split(","))
        expected = [int(v) for v in colour.split(",")]
        if not (0 <= x < width and 0 <= y < height):
            print("%d,%d is outside the image" % (x, y))
            failed = True
            continue
        pixel = rows[y][x * channels:(x + 1) * channels]
        actual = list(pixel[:3])
        off = any(abs(a - e) > tolerance for a, e in zip(actual, expected))
        print("%d,%d is %d,%d,%d%s" % (x, y, actual[0], actual[1], actual[2],
                                       " (expected %s)" % colour if off else ""))
        failed = failed or off
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
