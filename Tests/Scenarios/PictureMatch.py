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
the pictures do not compare as asked. Alpha is left out."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Support"))
from ReadPng import read_png  # noqa: E402

# A row is worked as whole channels, each a byte string of the row's pixels,
# and the pixels' differences as one byte string too: a picture has nearly a
# million pixels, and a Python step for each took seconds a comparison. Two
# channels are subtracted as big numbers of 16-bit lanes, one lane a pixel:
# a lane of a + 256 - b holds a - b in its low byte and, in its high one, 1
# where a >= b, so masking the low bytes with it leaves a - b clamped at 0.


def _lanes(plane):
    wide = bytearray(2 * len(plane))
    wide[0::2] = plane
    return int.from_bytes(wide, "little")


def _unlanes(number, n):
    return bytes(number.to_bytes(2 * n + 1, "little")[0:2 * n:2])


def _clamped_difference(a, b, ones):
    """max(a - b, 0) lane by lane; ones is 1 in every lane."""
    x = a + (ones << 8) - b
    mask = ((x >> 8) & ones) * 0xFF
    return x & mask


def _row_differences(plane_a, plane_b, n, ones):
    """The largest channel difference of each pixel, as bytes."""
    largest = 0
    for pa, pb in zip(plane_a, plane_b):
        a, b = _lanes(pa), _lanes(pb)
        d = _clamped_difference(a, b, ones) | _clamped_difference(b, a, ones)
        # max(d, largest) = largest + max(d - largest, 0)
        largest = largest + _clamped_difference(d, largest, ones)
    return _unlanes(largest, n)


def _planes(row, channels, x0, x1):
    return [bytes(row[c::channels][x0:x1]) for c in range(3)]


def _is(value):
    table = bytearray(256)
    table[value] = 1
    return bytes(table)


# Bytes to 1 where a difference is more than 1, else 0.
_OVER_ONE = bytes([0, 0] + [1] * 254)


def main(argv):
    mode, first, second = argv[1], argv[2], argv[3]
    wa, ha, ca, rows_a = read_png(first)
    wb, hb, cb, rows_b = read_png(second)
    print("pictures %dx%d and %dx%d" % (wa, ha, wb, hb))
    if (wa, ha) != (wb, hb):
        print("the sizes differ")
        return 1
    background = tuple(rows_a[0][0:3])
    background_tables = [_is(v) for v in background]
    x0, y0, x1, y1 = 0, 0, wa, ha
    if mode == "differ" and len(argv) > 5:
        x0, y0, x1, y1 = (int(v) for v in argv[5].split(","))
    n = x1 - x0
    ones = _lanes(b"\x01" * n)
    largest, differing, drawn, first_off = 0, 0, 0, None
    for y in range(y0, y1):
        plane_a = _planes(rows_a[y], ca, x0, x1)
        plane_b = _planes(rows_b[y], cb, x0, x1)
        # Pixels of a that are the background: all three channels are.
        at_background = int.from_bytes(plane_a[0].translate(background_tables[0]), "big")
        for c in (1, 2):
            at_background &= int.from_bytes(plane_a[c].translate(background_tables[c]), "big")
        drawn += n - bin(at_background).count("1")
        if plane_a == plane_b:
            continue
        differences = _row_differences(plane_a, plane_b, n, ones)
        largest = max(largest, max(differences))
        over = differences.translate(_OVER_ONE)
        count = over.count(1)
        if count and first_off is None:
            x = over.index(1)
            first_off = (x + x0, y, tuple(p[x] for p in plane_a), tuple(p[x] for p in plane_b))
        differing += count
    print("largest difference %d, %d pixels differ by more than 1, %d drawn" % (largest, differing, drawn))
    if first_off is not None:
        print("first at %d,%d: %s against %s" % first_off)
    if mode == "same":
        return 0 if largest <= int(argv[4]) and drawn >= int(argv[5]) else 1
    return 0 if differing >= int(argv[4]) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
