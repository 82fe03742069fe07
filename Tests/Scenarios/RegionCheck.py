#!/usr/bin/env python3
"""Checks where a PNG (8-bit RGB or RGBA) holds drawn pixels:

    RegionCheck.py IMAGE BACKGROUND ITEM ...

BACKGROUND is "R,G,B"; a pixel is drawn when one of its channels differs
from it by more than 40. Each ITEM is one of
    lit:X0,Y0,X1,Y1     the rectangle has at least one drawn pixel
    dark:X0,Y0,X1,Y1    the rectangle has none
    runs:Y,X0,X1=N      row Y from X0 to X1 holds exactly N separate runs of
                        drawn pixels
with pixels counted from the top left and X1, Y1 excluded. Prints what it
found for each item and exits with 1 when one is off."""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Support"))
from ReadPng import read_png  # noqa: E402


def main(argv):
    width, height, channels, rows = read_png(argv[1])
    background = [int(v) for v in argv[2].split(",")]

    def drawn(x, y):
        pixel = rows[y][x * channels:x * channels + 3]
        return any(abs(a - b) > 40 for a, b in zip(pixel, background))

    failed = False
    for item in argv[3:]:
        kind, rule = item.split(":")
        if kind == "runs":
            where, expected = rule.split("=")
            y, x0, x1 = (int(v) for v in where.split(","))
            runs, inside = [], False
            for x in range(max(x0, 0), min(x1, width)):
                on = 0 <= y < height and drawn(x, y)
                if on and not inside:
                    runs.append(x)
                inside = on
            off = len(runs) != int(expected)
            print("runs %s: %d, starting at %s%s" % (where, len(runs), runs, " (wrong)" if off else ""))
        else:
            x0, y0, x1, y1 = (int(v) for v in rule.split(","))
            found = [(x, y) for y in range(max(y0, 0), min(y1, height)) for x in range(max(x0, 0), min(x1, width))
                     if drawn(x, y)]
            off = (kind == "lit" and not found) or (kind == "dark" and found) or kind not in ("lit", "dark")
            print("%s %s: %d drawn pixels%s%s" % (kind, rule, len(found), " " + str(found[:8]) if found else "",
                                                  " (wrong)" if off else ""))
        failed = failed or off
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
