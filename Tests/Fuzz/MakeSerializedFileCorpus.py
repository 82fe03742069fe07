#!/usr/bin/env python3
"""Writes a serialized file (version 9, little-endian objects, no type trees,
no external references) holding stored objects, for the serialized-file
fuzzer's starting corpus:

    MakeSerializedFileCorpus.py OUT CLASSID:FILE [CLASSID:FILE ...]

Each FILE holds one object's stored bytes (as the mesh fuzzer's corpus does);
the objects get path IDs 1, 2, ... in order, each starting at a multiple of 8.
    MakeSerializedFileCorpus.py --objects FILE
lists the objects of a file written so (path ID, class ID and size);
    MakeSerializedFileCorpus.py --retag FILE FROM TO
gives its objects of class FROM the class TO, all else kept."""
import struct
import sys

ENGINE_VERSION = b"4.5.2f1\0"
PLATFORM = 9
HEADER_SIZE = 20


def write(out, objects):
    records = b""
    data = b""
    for path_id, class_id, body in objects:
        data += b"\0" * (-len(data) % 8)
        records += struct.pack("<iiiihh", path_id, len(data), len(body), class_id, class_id, 0)
        data += body
    metadata = ENGINE_VERSION + struct.pack("<iiii", PLATFORM, 0, 0, len(objects)) + records
    metadata += struct.pack("<i", 0) + b"\0"
    data_offset = HEADER_SIZE + len(metadata)
    data_offset += -data_offset % 16
    size = data_offset + len(data)
    header = struct.pack(">IIII", len(metadata), size, 9, data_offset) + b"\0\0\0\0"
    with open(out, "wb") as f:
        f.write(header + metadata + b"\0" * (data_offset - HEADER_SIZE - len(metadata)) + data)


def objects_of(path):
    blob = open(path, "rb").read()
    metadata_size, _, version, data_offset = struct.unpack(">IIII", blob[:16])
    assert version == 9
    at = HEADER_SIZE + len(ENGINE_VERSION)
    _, type_trees, long_ids, count = struct.unpack("<iiii", blob[at:at + 16])
    assert type_trees == 0 and long_ids == 0
    at += 16
    found = []
    for _ in range(count):
        path_id, start, size, _, class_id, _ = struct.unpack("<iiiihh", blob[at:at + 20])
        found.append((path_id, class_id, blob[data_offset + start:data_offset + start + size]))
        at += 20
    return found


def main(argv):
    if argv[1] == "--objects":
        for path_id, class_id, body in objects_of(argv[2]):
            print("path ID %d, class %d, %d bytes" % (path_id, class_id, len(body)))
        return 0
    if argv[1] == "--retag":
        source, target = int(argv[3]), int(argv[4])
        write(argv[2], [(p, target if c == source else c, b) for p, c, b in objects_of(argv[2])])
        return 0
    objects = []
    for path_id, entry in enumerate(argv[2:], start=1):
        class_id, path = entry.split(":", 1)
        objects.append((path_id, int(class_id), open(path, "rb").read()))
    write(argv[1], objects)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
