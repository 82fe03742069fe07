#!/usr/bin/env python3
"""Damages a copy of a player data folder in place, for the damaged-data tests:

    DamageDataFolder.py FOLDER OPERATION [ARGUMENT ...] [-- OPERATION ...]

remove FILE                      the file is gone
folder FILE                      the file is replaced by an empty folder
truncate FILE SIZE               the file keeps its first SIZE bytes
write FILE OFFSET HEX            the bytes at OFFSET become HEX
replace FILE OLD NEW             the first OLD in the file becomes NEW (text
                                 of the same length)
bytes FILE OLD NEW               the only run of bytes OLD (hex) in the file
                                 becomes NEW (hex, of the same length)
object FILE CLASSID N OFFSET HEX the bytes at OFFSET of the N-th object (from
                                 0) of class CLASSID in the serialized file
                                 become HEX (the file is version 9, as the
                                 content builder writes it); an OFFSET of
                                 name+K is K bytes past the object's name (the
                                 first field of a named asset, aligned to 4)
leaveout FILE CLASSID N          the N-th object of class CLASSID is left
                                 out of the file: its record stays, marked
                                 as not there, so what refers to it finds
                                 nothing
flip SEED COUNT [PATTERN ...]    COUNT bytes of the folder's data files (or
                                 of those whose names match a pattern),
                                 chosen by a generator seeded with SEED (file, then
                                 offset), get one bit each flipped; prints
                                 what it changed
scramble SEED COUNT LENGTH [PATTERN ...]
                                 like flip, but COUNT runs of LENGTH bytes
                                 become seeded random bytes
typeflags FILE CLASS HEX         the type attributes of the class named CLASS
                                 in the managed assembly FILE get the bits of
                                 HEX set (0x1000 makes it a COM import)
Offsets may be negative (from the end). Every operation fails loudly when
its file or object is missing, so a test never runs on an undamaged copy.
A changed file is written beside and renamed over the old one, so a copy
made of hard links leaves its source alone."""
import fnmatch
import os
import random
import struct
import sys

HEADER_SIZE = 20


def objects_of(blob):
    """(path ID, class ID, start in the file, size, start of its table entry)
    of each object record."""
    _, _, version, data_offset = struct.unpack(">IIII", blob[:16])
    if version != 9:
        raise SystemExit("serialized file version %d, not 9" % version)
    at = blob.index(b"\0", HEADER_SIZE) + 1
    _, type_trees, long_ids, count = struct.unpack("<iiii", blob[at:at + 16])
    if type_trees != 0 or long_ids != 0:
        raise SystemExit("serialized file with type trees or long IDs")
    at += 16
    found = []
    for _ in range(count):
        path_id, start, size, _, class_id, _ = struct.unpack("<iiiihh", blob[at:at + 20])
        found.append((path_id, class_id, data_offset + start, size, at))
        at += 20
    return found


def replace(path, blob):
    with open(path + ".new", "wb") as f:
        f.write(blob)
    os.replace(path + ".new", path)


def patch(path, offset, data):
    blob = bytearray(open(path, "rb").read())
    if offset < 0:
        offset += len(blob)
    if offset < 0 or offset + len(data) > len(blob):
        raise SystemExit("%s: %d bytes at %d lie outside its %d bytes" % (path, len(data), offset, len(blob)))
    blob[offset:offset + len(data)] = data
    replace(path, blob)


def assembly_type_rows(blob):
    """(offset of the flags, flags, name) of each row of the type definition
    table of a managed assembly."""
    pe = struct.unpack_from("<I", blob, 0x3C)[0]
    sections, optional_size = struct.unpack_from("<H", blob, pe + 6)[0], struct.unpack_from("<H", blob, pe + 20)[0]
    optional = pe + 24
    directories = optional + (96 if struct.unpack_from("<H", blob, optional)[0] == 0x10B else 112)
    table = []
    for i in range(sections):
        size, address, _, raw = struct.unpack_from("<IIII", blob, optional + optional_size + 40 * i + 8)
        table.append((address, size, raw))

    def file_offset(address):
        for start, size, raw in table:
            if start <= address < start + size:
                return address - start + raw
        raise SystemExit("address 0x%x lies in no section" % address)

    cli = file_offset(struct.unpack_from("<I", blob, directories + 14 * 8)[0])
    metadata = file_offset(struct.unpack_from("<I", blob, cli + 8)[0])
    at = metadata + 16 + struct.unpack_from("<I", blob, metadata + 12)[0]
    streams = {}
    for _ in range(struct.unpack_from("<H", blob, at + 2)[0]):
        offset = struct.unpack_from("<I", blob, at + 4)[0]
        end = blob.index(b"\0", at + 12)
        streams[blob[at + 12:end].decode()] = metadata + offset
        at += 4 + (end - at - 8 + 4) // 4 * 4
    tables = streams["#~"]
    heaps = blob[tables + 6]
    valid = struct.unpack_from("<Q", blob, tables + 8)[0]
    rows, at = {}, tables + 24
    for number in range(64):
        if valid >> number & 1:
            rows[number] = struct.unpack_from("<I", blob, at)[0]
            at += 4
    string_size, guid_size = (4 if heaps & 1 else 2), (4 if heaps & 2 else 2)

    def index_size(number):
        return 4 if rows.get(number, 0) > 0xFFFF else 2

    def coded_size(numbers, bits):
        return 4 if max(rows.get(n, 0) for n in numbers) >= 1 << (16 - bits) else 2

    module_row = 2 + string_size + 3 * guid_size
    type_reference_row = coded_size([0, 26, 35, 1], 2) + 2 * string_size
    type_row = 4 + 2 * string_size + coded_size([2, 1, 27], 2) + index_size(4) + index_size(6)
    at += rows.get(0, 0) * module_row + rows.get(1, 0) * type_reference_row
    strings = streams["#Strings"]
    found = []
    for _ in range(rows.get(2, 0)):
        flags = struct.unpack_from("<I", blob, at)[0]
        name = struct.unpack_from("<I" if string_size == 4 else "<H", blob, at + 4)[0]
        found.append((at, flags, blob[strings + name:blob.index(b"\0", strings + name)].decode()))
        at += type_row
    return found


def data_files(folder, patterns):
    files = []
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            if name.endswith(".mdb") or os.path.getsize(path) == 0:
                continue
            if patterns and not any(fnmatch.fnmatch(name, pattern) for pattern in patterns):
                continue
            files.append(path)
    if not files:
        raise SystemExit("%s has no data file to flip" % folder)
    return sorted(files)


def run(folder, operation, args):
    if operation == "scramble":
        generator = random.Random(int(args[0]))
        files = data_files(folder, args[3:])
        length = int(args[2])
        for _ in range(int(args[1])):
            path = generator.choice(files)
            size = os.path.getsize(path)
            offset = generator.randrange(max(1, size - length + 1))
            blob = bytearray(open(path, "rb").read())
            blob[offset:offset + length] = bytes(generator.randrange(256) for _ in range(min(length, size - offset)))
            replace(path, blob)
            print("scrambled %d bytes at %d of %s" % (length, offset, os.path.relpath(path, folder)))
        return
    if operation == "flip":
        generator = random.Random(int(args[0]))
        files = data_files(folder, args[2:])
        for _ in range(int(args[1])):
            path = generator.choice(files)
            size = os.path.getsize(path)
            offset = generator.randrange(size)
            bit = generator.randrange(8)
            blob = bytearray(open(path, "rb").read())
            blob[offset] ^= 1 << bit
            replace(path, blob)
            print("flipped bit %d of byte %d of %s" % (bit, offset, os.path.relpath(path, folder)))
        return
    path = os.path.join(folder, args[0])
    if not os.path.isfile(path):
        raise SystemExit("%s is not a file" % path)
    if operation == "remove":
        os.remove(path)
    elif operation == "folder":
        os.remove(path)
        os.mkdir(path)
    elif operation == "truncate":
        blob = open(path, "rb").read()
        replace(path, blob[:int(args[1])])
    elif operation == "write":
        patch(path, int(args[1], 0), bytes.fromhex(args[2]))
    elif operation == "replace":
        old, new = args[1].encode(), args[2].encode()
        at = open(path, "rb").read().find(old)
        if at < 0 or len(old) != len(new):
            raise SystemExit("%s: no '%s' to replace by text of its length" % (path, args[1]))
        patch(path, at, new)
    elif operation == "bytes":
        old, new = bytes.fromhex(args[1]), bytes.fromhex(args[2])
        blob = open(path, "rb").read()
        at = blob.find(old)
        if at < 0 or blob.find(old, at + 1) >= 0 or len(old) != len(new):
            raise SystemExit("%s: no single %s to replace by bytes of its length" % (path, args[1]))
        patch(path, at, new)
    elif operation == "typeflags":
        blob = open(path, "rb").read()
        rows = [r for r in assembly_type_rows(blob) if r[2] == args[1]]
        if not rows:
            raise SystemExit("%s declares no class %s" % (path, args[1]))
        offset, flags, _ = rows[0]
        patch(path, offset, struct.pack("<I", flags | int(args[2], 16)))
    elif operation == "object" or operation == "leaveout":
        class_id, index = int(args[1]), int(args[2])
        records = [r for r in objects_of(open(path, "rb").read()) if r[1] == class_id]
        if index >= len(records):
            raise SystemExit("%s has %d objects of class %d, not %d" % (path, len(records), class_id, index + 1))
        _, _, start, size, entry = records[index]
        if operation == "leaveout":
            patch(path, entry + 18, struct.pack("<h", 1))
            return
        if args[3].startswith("name+"):
            blob = open(path, "rb").read()
            length = struct.unpack("<i", blob[start:start + 4])[0]
            offset = (4 + length + 3) // 4 * 4 + int(args[3][5:], 0)
        else:
            offset = int(args[3], 0)
        if offset < 0:
            offset += size
        data = bytes.fromhex(args[4])
        if offset < 0 or offset + len(data) > size:
            raise SystemExit("%s: offset %d is outside the %d bytes of the object" % (path, offset, size))
        patch(path, start + offset, data)
    else:
        raise SystemExit("unknown operation " + operation)


def main(argv):
    folder = argv[1]
    words = argv[2:]
    while words:
        step = words[:words.index("--")] if "--" in words else words
        words = words[len(step) + 1:]
        run(folder, step[0], step[1:])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
