#!/usr/bin/env python3
"""Writes MeshBlobs.inc: the bytes two small meshes take in a binary write,
built here from the mesh field list (name, submeshes, blend shapes, bind
poses, bone name hashes, root hash, flags, index buffer, skin, vertex data,
compressed form, bounds, usage flags) rather than by the engine, so that the
tests compare the engine's writer and reader against an independent layout.

Run from this directory: python3 make_mesh_blobs.py > MeshBlobs.inc
"""
import struct


class Blob:
    def __init__(self):
        self.data = bytearray()
        self.marks = {}

    def mark(self, name):
        """Remembers where the next field starts, for the bad-input tests."""
        self.marks[name] = len(self.data)

    def u8(self, v):
        self.data += struct.pack('<B', v)

    def u16(self, v):
        self.data += struct.pack('<H', v)

    def u32(self, v):
        self.data += struct.pack('<I', v)

    def i32(self, v):
        self.data += struct.pack('<i', v)

    def f32(self, v):
        self.data += struct.pack('<f', v)

    def align(self):
        while len(self.data) % 4:
            self.data.append(0)

    def string(self, text):
        raw = text.encode()
        self.i32(len(raw))
        self.data += raw
        self.align()

    def bytes_array(self, raw):
        self.i32(len(raw))
        self.data += raw
        self.align()

    def vec3(self, v):
        for c in v:
            self.f32(c)

    def aabb(self, center, extent):
        self.vec3(center)
        self.vec3(extent)


def pack_bits(values, bits):
    """Least significant bit first, each byte filled from bit 0 up."""
    total = len(values) * bits
    out = bytearray((total + 7) // 8)
    position = 0
    for value in values:
        for b in range(bits):
            if value >> b & 1:
                out[position // 8] |= 1 << (position % 8)
            position += 1
    return bytes(out)


def float_vector(blob, items=0, start=0.0, value_range=0.0, bits=0, quantized=()):
    blob.u32(items)
    blob.f32(value_range)
    blob.f32(start)
    blob.bytes_array(pack_bits(quantized, bits))
    blob.u8(bits)
    blob.align()


def int_vector(blob, values=(), bits=0):
    blob.u32(len(values))
    blob.bytes_array(pack_bits(values, bits))
    blob.u8(bits)
    blob.align()


def submeshes(blob):
    blob.i32(1)
    blob.u32(0)  # firstByte
    blob.mark('IndexCount')
    blob.u32(3)  # indexCount
    blob.i32(0)  # topology: triangles
    blob.u32(0)  # firstVertex
    blob.u32(3)  # vertexCount
    blob.aabb((0.5, 0.5, 0.0), (0.5, 0.5, 0.0))


def flags(blob, compression):
    blob.u8(compression)  # m_MeshCompression
    blob.u8(0)  # m_StreamCompression
    blob.u8(1)  # m_IsReadable
    blob.u8(0)  # m_KeepVertices
    blob.u8(0)  # m_KeepIndices
    blob.align()


def vertex_data(blob, channels, count, channel_infos, stream_infos, payload):
    blob.u32(channels)
    blob.u32(count)
    blob.i32(6)
    for stream, offset, fmt, dimension in channel_infos:
        blob.u8(stream)
        blob.u8(offset)
        blob.u8(fmt)
        blob.u8(dimension)
    blob.i32(4)
    for mask, offset, stride in stream_infos:
        blob.u32(mask)
        blob.u32(offset)
        blob.u8(stride)
        blob.u8(0)  # dividerOp
        blob.u16(0)  # frequency
    blob.mark('DataSize')
    blob.u32(len(payload))
    blob.data += payload
    blob.align()


def empty_compressed(blob):
    for _ in range(5):
        float_vector(blob)
    for _ in range(6):
        int_vector(blob)


POSITIONS = [(0.0, 0.0, 0.0), (1.0, 0.0, 0.0), (0.0, 1.0, 0.0)]


def uncompressed_triangle():
    """Three positions in stream 0, colours in stream 1, one bone, one
    blend shape lifting vertex 2 by one unit in z."""
    blob = Blob()
    blob.string('Tri')
    submeshes(blob)
    # m_Shapes
    blob.i32(1)
    blob.vec3((0.0, 0.0, 1.0))
    blob.vec3((0.0, 0.0, 0.0))
    blob.vec3((0.0, 0.0, 0.0))
    blob.mark('ShapeVertexIndex')
    blob.u32(2)
    blob.i32(1)
    blob.u32(0)
    blob.u32(1)
    blob.u8(0)
    blob.u8(0)
    blob.align()
    blob.i32(1)
    blob.string('Lift')
    blob.u32(0xCAFE)
    blob.i32(0)
    blob.i32(1)
    blob.i32(1)
    blob.f32(100.0)
    # m_BindPose: one identity, e00 .. e33
    blob.i32(1)
    for row in range(4):
        for column in range(4):
            blob.f32(1.0 if row == column else 0.0)
    blob.i32(1)
    blob.u32(0x1111)  # m_BoneNameHashes
    blob.u32(0x2222)  # m_RootBoneNameHash
    flags(blob, 0)
    blob.bytes_array(struct.pack('<3H', 0, 1, 2))
    blob.i32(3)  # m_Skin: every vertex fully on bone 0
    for _ in range(3):
        for w in (1.0, 0.0, 0.0, 0.0):
            blob.f32(w)
        blob.mark('LastVertexBoneIndex')
        for i in (0, 0, 0, 0):
            blob.i32(i)
    payload = bytearray()
    for p in POSITIONS:
        payload += struct.pack('<3f', *p)
    payload += bytes(48 - len(payload))  # stream 1 starts 16-byte aligned
    payload += bytes([255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128])
    vertex_data(blob, 0b101, 3,
                [(0, 0, 0, 3), (0, 0, 0, 0), (1, 0, 2, 1), (0, 0, 0, 0), (0, 0, 0, 0), (0, 0, 0, 0)],
                [(1, 0, 12), (4, 48, 4), (0, 0, 0), (0, 0, 0)], bytes(payload))
    blob.align()
    empty_compressed(blob)
    # Bounds with the blend shape's lifted vertex.
    blob.aabb((0.5, 0.5, 0.5), (0.5, 0.5, 0.5))
    blob.i32(0)
    return blob


def compressed_triangle():
    """Level 1: items 9-11 empty, the positions and indices packed."""
    blob = Blob()
    blob.string('Packed')
    submeshes(blob)
    for _ in range(4):
        blob.i32(0)  # blend-shape vertices, shapes, channels, full weights
    blob.i32(0)  # m_BindPose
    blob.i32(0)  # m_BoneNameHashes
    blob.u32(0)  # m_RootBoneNameHash
    flags(blob, 1)
    blob.bytes_array(b'')
    blob.i32(0)
    vertex_data(blob, 0, 0, [(0, 0, 0, 0)] * 6, [(0, 0, 0)] * 4, b'')
    blob.align()
    top = (1 << 20) - 1
    quantized = [top if c == 1.0 else 0 for p in POSITIONS for c in p]
    float_vector(blob, 9, 0.0, 1.0, 20, quantized)  # m_Vertices
    for _ in range(4):
        float_vector(blob)  # m_UV, m_BindPoses, m_Normals, m_Tangents
    for _ in range(4):
        int_vector(blob)  # m_Weights, m_NormalSigns, m_TangentSigns, m_BoneIndices
    int_vector(blob, [0, 1, 2], 2)  # m_Triangles
    int_vector(blob)  # m_Colors
    blob.aabb((0.5, 0.5, 0.0), (0.5, 0.5, 0.0))
    blob.i32(0)
    return blob


def emit(name, blob):
    print('const unsigned char %s[] = {' % name)
    for i in range(0, len(blob.data), 16):
        print('    ' + ' '.join('0x%02X,' % b for b in blob.data[i:i + 16]))
    print('};')
    for mark, offset in sorted(blob.marks.items()):
        print('const size_t %s%s = %d;' % (name, mark, offset))


print('// Generated by make_mesh_blobs.py; do not edit.')
emit('kUncompressedTriangleBlob', uncompressed_triangle())
emit('kCompressedTriangleBlob', compressed_triangle())
