#!/usr/bin/env python3
"""Checks colours of a PNG (8-bit grey, RGB or RGBA, not interlaced):

    PixelCheck.py IMAGE TOLERANCE X,Y=R,G,B ...

X and Y count pixels from the top left; each channel may differ from the
expected value by up to TOLERANCE. Prints the image's size, then one line per
point ("X,Y is R,G,B") and exits with 1 when a point is off (or outside)."""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", chunk)
        elif kind == b"IDAT":
            idat += chunk
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        raise ValueError("only 8-bit grey, RGB or RGBA images without interlacing are read")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def main(argv):
    width, height, channels, rows = read_png(argv[1])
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
        actual = [pixel[0]] * 3 if channels == 1 else list(pixel[:3])
        off = any(abs(a - e) > tolerance for a, e in zip(actual, expected))
        print("%d,%d is %d,%d,%d%s" % (x, y, actual[0], actual[1], actual[2],
                                       " (expected %s)" % colour if off else ""))
        failed = failed or off
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
