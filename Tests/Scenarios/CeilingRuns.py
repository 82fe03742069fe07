#!/usr/bin/env python3
"""Measures a sound's peaks against a ceiling (a WAV file of 32-bit float or
16-bit samples, any number of channels):

    CeilingRuns.py FILE CEILING

Prints, per channel, the peak, the samples at or above the ceiling (in
absolute value) and the longest run of them one after another: a limiter
that clamps leaves flat tops, runs of samples held at its ceiling."""
import array
import struct
import sys


def read_wav(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[0:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError("not a WAV file")
    at, fmt, samples = 12, None, None
    while at + 8 <= len(data):
        tag, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        body = data[at + 8:at + 8 + size]
        if tag == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", body)
        elif tag == b"data":
            samples = body
        at += 8 + size + (size & 1)
    if fmt is None or samples is None:
        raise ValueError("no format or data chunk")
    kind, channels, bits = fmt[0], fmt[1], fmt[5]
    if kind == 0xFFFE:
        kind = 3 if bits == 32 else 1
    if kind == 3 and bits == 32:
        values = array.array("f")
        values.frombytes(samples[:len(samples) // 4 * 4])
        return channels, values, 1.0
    if kind == 1 and bits == 16:
        values = array.array("h")
        values.frombytes(samples[:len(samples) // 2 * 2])
        return channels, values, 32768.0
    raise ValueError("format %d with %d bits is not read here" % (kind, bits))


def main(argv):
    channels, values, scale = read_wav(argv[1])
    ceiling = float(argv[2]) * scale
    for c in range(channels):
        peak = 0.0
        at_ceiling = longest = run = 0
        for v in values[c::channels]:
            a = abs(v)
            if a > peak:
                peak = a
            if a >= ceiling:
                at_ceiling += 1
                run += 1
                if run > longest:
                    longest = run
            else:
                run = 0
        print("channel %d peak %.6f at ceiling %d longest run %d" % (c, peak / scale, at_ceiling, longest))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
