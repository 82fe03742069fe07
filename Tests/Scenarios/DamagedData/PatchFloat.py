#!/usr/bin/env python3
"""Replaces the one stored 32-bit float of a value in a data file by another
(e.g. "nan"), as one flipped field of a damaged file would read.

usage: PatchFloat.py <file> <value> <replacement>"""
import struct
import sys

path, value, replacement = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
with open(path, "rb") as f:
    data = f.read()
old = struct.pack("<f", value)
if data.count(old) != 1:
    sys.exit("%s holds the float %g %d times, not once" % (path, value, data.count(old)))
with open(path, "wb") as f:
    f.write(data.replace(old, struct.pack("<f", replacement)))
