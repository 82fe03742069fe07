#!/usr/bin/env python3
"""Writes the starting corpus of the procedural-texture kit fuzzer into
ProceduralKitCorpus: valid assemblies (one and two graphs, optional header
fields, an internal output) and truncated and refused ones. The assembly
format is the one Platform/ProceduralTextureKit/ProceduralTextureKit.h
describes."""
import os
import struct


def name(text):
    raw = text.encode()
    return struct.pack("<I", len(raw)) + raw


def graph(title, inputs, outputs):
    out = name(title) + struct.pack("<I", len(inputs))
    for uid, kind, label, defaults in inputs:
        out += struct.pack("<II", uid, kind) + name(label) + struct.pack("<4f", *defaults)
    out += struct.pack("<I", len(outputs))
    for uid, label, channels in outputs:
        out += struct.pack("<I", uid) + name(label)
        for input_uid, component, constant in channels:
            out += struct.pack("<IIf", input_uid, component, constant)
    return out


def assembly(graphs, version=0x20000, flags=0, words=(), extra=b""):
    body = b"".join(graphs)
    # Bits 0 and 1 add a word each, bits 3-6 a count of words (bit 6 counts
    # there too); missing words are 0.
    count = (flags & 1) + ((flags >> 1) & 1) + ((flags >> 3) & 15)
    words = list(words)[:count] + [0] * max(0, count - len(words))
    optional = b"".join(struct.pack("<I", w) for w in words)
    if flags & 0x40:
        optional += struct.pack("<I", len(extra)) + extra
    size = 28 + len(optional) + 4 + len(body)
    header = b"SBAM" + struct.pack("<IIIIII", version, 0, 0, size, 0, flags)
    return header + optional + struct.pack("<I", len(graphs)) + body


BRICKS = graph("Bricks",
               [(10, 0, "a", (0.25, 0, 0, 0)), (11, 0, "b", (0.5, 0, 0, 0)), (12, 3, "colour", (1, 0, 0, 1)),
                (13, 8, "$outputsize", (2, 2, 0, 0)), (14, 4, "$randomseed", (0, 0, 0, 0))],
               [(20, "diffuse", [(12, c, 0.0) for c in range(4)]),
                (21, "height", [(10, 0, 0.0), (11, 0, 0.0), (0, 0, 0.0), (0, 0, 1.0)])])
TILES = graph("Tiles", [(30, 3, "tint", (0, 0, 1, 1))], [(40, "diffuse", [(30, c, 0.0) for c in range(4)])])
INTERNAL = graph("Inner", [(50, 0, "x", (1, 0, 0, 0))], [(60, "!mask", [(50, 0, 0.0)] * 4)])

CORPUS = {
    "bricks-and-tiles": assembly([BRICKS, TILES]),
    "tiles": assembly([TILES]),
    "optional-fields": assembly([TILES], flags=0x1 | 0x2 | (2 << 3) | 0x40, words=(7, 8, 9, 10), extra=b"xyz"),
    "internal-output": assembly([INTERNAL, TILES]),
    "truncated": assembly([BRICKS])[:90],
    "old-version": assembly([TILES], version=0x18000),
    "seven-zip": b"7z" + assembly([TILES])[2:],
}

if __name__ == "__main__":
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ProceduralKitCorpus")
    os.makedirs(folder, exist_ok=True)
    for file_name, content in CORPUS.items():
        with open(os.path.join(folder, file_name), "wb") as out:
            out.write(content)
