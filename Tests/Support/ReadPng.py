"""Reads an 8-bit RGB or RGBA PNG without interlacing (what the player's
screenshots and rsvg-convert write) into its size, channel count and rows of
bytes from the top, for the test scripts that compare pictures."""
import struct
import sys
import zlib
from itertools import accumulate


def read_png(path, row_count=None):
    """row_count: decode only that many rows from the top (each row's
    filters need the rows above it, none below), for a check of a few
    pixels; all of them when None. The height returned is the picture's."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(path + " is not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        sys.exit(path + ": only 8-bit RGB or RGBA PNGs without interlacing are read")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height if row_count is None else min(height, row_count)):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            # Each channel is the running sum of its differences.
            for c in range(channels):
                row[c::channels] = bytes(map(_LOW_BYTE, accumulate(row[c::channels])))
        elif kind == 2:
            row = _add_bytes(row, previous)
        elif kind in (3, 4):
            _unfilter_left_dependent(kind, row, previous, channels)
        rows.append(row)
        previous = row
    return width, height, channels, rows


_LOW_BYTE = (255).__and__


def _add_bytes(a, b):
    """(a + b) & 255 byte by byte, for rows of equal length: each byte is
    widened to a 16-bit lane of one big number, so the sums carry into
    nothing but their own lane's high byte, which is dropped."""
    n = len(a)
    wide_a, wide_b = bytearray(2 * n), bytearray(2 * n)
    wide_a[0::2], wide_b[0::2] = a, b
    total = (int.from_bytes(wide_a, "little") + int.from_bytes(wide_b, "little")).to_bytes(2 * n + 1, "little")
    return bytearray(total[0:2 * n:2])


def _unfilter_left_dependent(kind, row, previous, channels):
    """The average (3) and Paeth (4) filters, whose every byte needs the one
    decoded before it: worked channel by channel, left to right."""
    for c in range(channels):
        if kind == 4:
            row[c::channels] = _unpaeth(row[c::channels], previous[c::channels])
            continue
        decoded = bytearray(len(row[c::channels]))
        left = 0
        for i, (byte, up) in enumerate(zip(row[c::channels], previous[c::channels])):
            left = (byte + (left + up) // 2) & 255
            decoded[i] = left
        row[c::channels] = decoded


# Bytes to "0" (zero) or "1" (any other value).
_NONZERO = b"0" + b"1" * 255


def _unpaeth(filtered, above):
    """One channel of a Paeth-filtered row. Where the byte above equals the
    one above-left, Paeth predicts the left byte, so over a run of such bytes
    (a flat stretch of the row above) the channel is a running sum; the
    other bytes are predicted one by one."""
    n = len(filtered)
    # "1" where the byte above differs from the one above-left (0 before the row).
    changes = (int.from_bytes(above, "big") ^ int.from_bytes(above, "big") >> 8).to_bytes(n, "big").translate(_NONZERO)
    decoded = bytearray(n)
    left = 0
    i = 0
    while i < n:
        if changes[i] == 0x30:
            end = changes.find(b"1", i)
            if end < 0:
                end = n
            decoded[i:end] = bytes(map(_LOW_BYTE, accumulate(filtered[i:end], initial=left)))[1:]
            left = decoded[end - 1]
            i = end
            continue
        up, corner = above[i], above[i - 1] if i else 0
        pa, pb, pc = abs(up - corner), abs(left - corner), abs(left + up - 2 * corner)
        left = (filtered[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        decoded[i] = left
        i += 1
    return decoded


def read_png_pixels(path):
    """The same picture as its size and rows from the top of (r, g, b)
    tuples, alpha left out."""
    width, height, channels, rows = read_png(path)
    return width, height, [list(zip(row[0::channels], row[1::channels], row[2::channels])) for row in rows]
