#!/usr/bin/env python3
"""Writes the stored form of one procedural material that has an input of
every kind: its bytes (ProceduralMaterial.bytes) and its type tree as text
(ProceduralMaterial.typetree), from the field list of the stored form, without
the engine. The engine's tests compare their own output with these files.

    MakeProceduralMaterial.py [folder]          write the files
    MakeProceduralMaterial.py --check [folder]  fail when they differ

The serialized-file fuzzer's seed "procedural-material-v9" (a version 9
file holding the material as its one object) is written beside its other
seeds along with the files.
"""
import os
import struct
import sys

# The material the files describe; the tests build the same one in code.
NAME = "Bricks"
KEYWORDS = ["RUST"]
CUSTOM_RENDER_QUEUE = -1
WIDTH, HEIGHT, GENERATE_MIPMAPS = 10, 9, True
TEXTURES = [22, 24]            # instance IDs (even), stored as (ID, 0)
FLAGS = 0x1005
LOADING_BEHAVIOR = 2
PACKAGE = 20
PROTOTYPE = "Bricks proto"
ANIMATION_RATE = 33
HASH = bytes(i * 17 for i in range(16))
COMPONENTS = [1, 2, 3, 4, 1, 0, 0, 0, 2, 3, 4]


def inputs():
    """One input per kit value type 0-10."""
    result = []
    for kind in range(11):
        item = {
            "name": "in%d" % kind,
            "label": "Input %d" % kind,
            "group": "Group A" if kind % 2 == 0 else "",
            "type": 8 if kind == 5 else 7 if kind == 4 else 1,
            "scalar": [kind + 0.5, kind + 0.25, -float(kind), 1.0],
            "texture": 30 if kind == 5 else 0,
            "internalType": kind,
            "internalIndex": kind,
            "internalIdentifier": 100 + kind,
            "componentLabels": ["R", "G", "B", "A"][:COMPONENTS[kind]],
            "minimum": 0.0,
            "maximum": 10.0,
            "step": 0.5 if kind < 4 else 0.0,
            "flags": 0x10 | 0x8 | 0x4 | 0x2,
            "altered": [7, 3, 0xFFFFFFF0] if kind % 3 == 0 else [],
            "enum": [(2, "two"), (5, "five")] if kind == 4 else [],
        }
        result.append(item)
    return result


class Blob:
    def __init__(self):
        self.data = bytearray()

    def align(self):
        while len(self.data) % 4:
            self.data.append(0)

    def int(self, value):
        self.data += struct.pack("<i", value)

    def uint(self, value):
        self.data += struct.pack("<I", value)

    def float(self, value):
        self.data += struct.pack("<f", value)

    def bool(self, value):
        self.data.append(1 if value else 0)

    def string(self, text):
        raw = text.encode("utf-8")
        self.int(len(raw))
        self.data += raw
        self.align()

    def pptr(self, instance_id):
        self.int(instance_id)
        self.int(0)


def write_bytes():
    b = Blob()
    # The material's own fields.
    b.string(NAME)
    b.pptr(0)
    b.int(len(KEYWORDS))
    for keyword in KEYWORDS:
        b.string(keyword)
    b.int(CUSTOM_RENDER_QUEUE)
    for _ in range(3):  # no saved textures, floats or colours
        b.int(0)
    # The procedural material's.
    b.int(WIDTH)
    b.int(HEIGHT)
    b.bool(GENERATE_MIPMAPS)
    b.align()
    b.int(len(TEXTURES))
    for texture in TEXTURES:
        b.pptr(texture)
    b.uint(FLAGS)
    b.int(LOADING_BEHAVIOR)
    b.pptr(PACKAGE)
    items = inputs()
    b.int(len(items))
    for item in items:
        b.string(item["name"])
        b.string(item["label"])
        b.string(item["group"])
        b.int(item["type"])
        for value in item["scalar"]:
            b.float(value)
        b.pptr(item["texture"])
        b.int(item["internalType"])
        b.uint(item["internalIndex"])
        b.uint(item["internalIdentifier"])
        b.int(len(item["componentLabels"]))
        for label in item["componentLabels"]:
            b.string(label)
        b.float(item["minimum"])
        b.float(item["maximum"])
        b.float(item["step"])
        b.uint(item["flags"])
        altered = sorted(item["altered"])
        b.int(len(altered))
        for uid in altered:
            b.uint(uid)
        b.int(len(item["enum"]))
        for value, text in item["enum"]:
            b.int(value)
            b.string(text)
    b.string(PROTOTYPE)
    b.int(ANIMATION_RATE)
    b.data += HASH
    return bytes(b.data)


def write_type_tree():
    lines = []

    def node(depth, type_name, name, extra=""):
        lines.append(" " * depth + type_name + " " + name + extra)

    def string(depth, name):
        node(depth, "string", name)
        node(depth + 1, "Array", "Array")
        node(depth + 2, "int", "size")
        node(depth + 2, "char", "data")

    def pptr(depth, type_name, name):
        node(depth, type_name, name)
        node(depth + 1, "int", "m_FileID")
        node(depth + 1, "int", "m_PathID")

    def array(depth, container, name):
        node(depth, container, name)
        node(depth + 1, "Array", "Array")
        node(depth + 2, "int", "size")
        return depth + 2

    def property_map(depth, name):
        inner = array(depth, "map", name)
        node(inner, "pair", "data")
        node(inner + 1, "FastPropertyName", "first")
        string(inner + 2, "name")
        return inner + 1

    node(0, "ProceduralMaterial", "Base", " v3")
    string(1, "m_Name")
    pptr(1, "PPtr<Shader>", "m_Shader")
    string(array(1, "vector", "m_ShaderKeywords"), "data")
    node(1, "int", "m_CustomRenderQueue")
    node(1, "ArdynPropertySheet", "m_SavedProperties", " v2")
    second = property_map(2, "m_TexEnvs")
    node(second, "ArdynTexEnv", "second")
    pptr(second + 1, "PPtr<Texture>", "m_Texture")
    for field in ("m_Scale", "m_Offset"):
        node(second + 1, "Vector2f", field, " compact")
        node(second + 2, "float", "x")
        node(second + 2, "float", "y")
    second = property_map(2, "m_Floats")
    node(second, "float", "second")
    second = property_map(2, "m_Colors")
    node(second, "ColorRGBA", "second", " compact")
    for channel in "rgba":
        node(second + 1, "float", channel)

    node(1, "int", "m_Width")
    node(1, "int", "m_Height")
    node(1, "bool", "m_GenerateMipmaps")
    pptr(array(1, "vector", "m_Textures"), "PPtr<ProceduralTexture>", "data")
    node(1, "unsigned int", "m_Flags")
    node(1, "int", "m_LoadingBehavior")
    pptr(1, "PPtr<SubstanceArchive>", "m_SubstancePackage")
    item = array(1, "vector", "m_Inputs")
    node(item, "SubstanceInput", "data")
    d = item + 1
    for field in ("name", "label", "group"):
        string(d, field)
    node(d, "int", "type")
    node(d, "SubstanceValue", "value")
    for i in range(4):
        node(d + 1, "float", "scalar[%d]" % i)
    pptr(d + 1, "PPtr<Texture2D>", "texture")
    node(d, "int", "internalType")
    node(d, "unsigned int", "internalIndex")
    node(d, "unsigned int", "internalIdentifier")
    string(array(d, "vector", "componentLabels"), "data")
    for field in ("minimum", "maximum", "step"):
        node(d, "float", field)
    node(d, "unsigned int", "flags")
    node(array(d, "set", "alteredTexturesUID"), "unsigned int", "data")
    enum = array(d, "vector", "enumValues")
    node(enum, "SubstanceEnumItem", "data")
    node(enum + 1, "int", "value")
    string(enum + 1, "text")
    string(1, "m_PrototypeName")
    node(1, "int", "m_AnimationUpdateRate")
    node(1, "Hash128", "m_Hash")
    for i in range(16):
        node(2, "UInt8", "bytes[%d]" % i)
    return ("\n".join(lines) + "\n").encode("utf-8")


def serialized_file(data, class_id=185, path_id=1):
    """A version 9 serialized file without type trees holding one object."""
    metadata = b"4.5.2f1\0" + struct.pack("<iii", 9, 0, 0) + struct.pack("<i", 1)
    metadata += struct.pack("<IIII", path_id, 0, len(data), class_id) + struct.pack("<HH", class_id, 0)
    metadata += struct.pack("<i", 0) + b"\0"
    offset = (20 + len(metadata) + 15) // 16 * 16
    header = struct.pack(">IIII", len(metadata), offset + len(data), 9, offset) + b"\0\0\0\0"
    return (header + metadata).ljust(offset, b"\0") + data


def main(arguments):
    check = "--check" in arguments
    folders = [a for a in arguments if a != "--check"]
    folder = folders[0] if folders else os.path.dirname(os.path.abspath(__file__))
    corpus = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Fuzz", "SerializedFileCorpus")
    outputs = {
        os.path.join(folder, "ProceduralMaterial.bytes"): write_bytes(),
        os.path.join(folder, "ProceduralMaterial.typetree"): write_type_tree(),
        os.path.join(corpus, "procedural-material-v9"): serialized_file(write_bytes()),
    }
    for path, content in outputs.items():
        if check:
            with open(path, "rb") as existing:
                if existing.read() != content:
                    print("%s is not what %s writes" % (path, os.path.basename(__file__)))
                    return 1
        else:
            with open(path, "wb") as out:
                out.write(content)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
