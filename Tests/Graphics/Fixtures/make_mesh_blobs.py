#!/usr/bin/env python3
"""Writes MeshBlobs.inc: the bytes two small meshes take in a binary write,
and the type tree of Mesh, built here from the mesh field list (name,
submeshes, blend shapes, bind poses, bone name hashes, root hash, flags,
index buffer, skin, vertex data, compressed form, bounds, usage flags) rather
than by the engine, so that the tests compare the engine's writer, reader and
type tree against an independent layout.

Run from this directory: python3 make_mesh_blobs.py > MeshBlobs.inc
The mesh fuzzer's seeds: python3 make_mesh_blobs.py --corpus ../../Fuzz/MeshFileCorpus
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
        if 'PositionDimension' not in blob.marks:
            blob.mark('PositionDimension')
        blob.u8(dimension)
    blob.i32(4)
    blob.mark('FirstStreamMask')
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


# The type tree of Mesh, one node a line: type, field name, byte size (-1:
# variable), version, then "array" and "aligned" where they apply; children
# indented by two spaces.
class Node:
    def __init__(self, type_name, name, size, children=(), version=1, array=False, aligned=False):
        self.type_name, self.name, self.size = type_name, name, size
        self.children, self.version, self.array, self.aligned = list(children), version, array, aligned

    def lines(self, depth=0):
        text = '%s%s %s %d %d' % ('  ' * depth, self.type_name, self.name, self.size, self.version)
        text += ' array' if self.array else ''
        text += ' aligned' if self.aligned else ''
        out = [text]
        for child in self.children:
            out += child.lines(depth + 1)
        return out


def basic(type_name, name, aligned=False):
    sizes = {'int': 4, 'unsigned int': 4, 'float': 4, 'UInt8': 1, 'bool': 1, 'char': 1, 'UInt16': 2}
    return Node(type_name, name, sizes[type_name], aligned=aligned)


def record(type_name, name, children, version=1, aligned=False):
    sizes = [c.size for c in children]
    size = -1 if -1 in sizes else sum(sizes)
    return Node(type_name, name, size, children, version, aligned=aligned)


def array_of(element, aligned=False):
    return Node('Array', 'Array', -1, [basic('int', 'size'), element], array=True, aligned=aligned)


def vector(name, element, aligned=False):
    return Node('vector', name, -1, [array_of(element)], aligned=aligned)


def string(name):
    # The characters, then alignment to 4.
    return Node('string', name, -1, [array_of(basic('char', 'data'), aligned=True)])


def vector3(name):
    return record('Vector3f', name, [basic('float', c) for c in 'xyz'])


def packed(name, with_range):
    fields = [basic('unsigned int', 'm_NumItems')]
    if with_range:
        fields += [basic('float', 'm_Range'), basic('float', 'm_Start')]
    fields += [vector('m_Data', basic('UInt8', 'data'), aligned=True), basic('UInt8', 'm_BitSize', aligned=True)]
    return record('PackedBitVector', name, fields)


def mesh_type_tree():
    aabb = lambda name: record('AABB', name, [vector3('m_Center'), vector3('m_Extent')])
    submesh = record('SubMesh', 'data', [basic('unsigned int', 'firstByte'), basic('unsigned int', 'indexCount'),
                                         basic('int', 'topology'), basic('unsigned int', 'firstVertex'),
                                         basic('unsigned int', 'vertexCount'), aabb('localAABB')], version=2)
    shapes = record('BlendShapeData', 'm_Shapes', [
        vector('vertices', record('BlendShapeVertex', 'data', [vector3('vertex'), vector3('normal'),
                                                               vector3('tangent'), basic('unsigned int', 'index')])),
        vector('shapes', record('MeshBlendShape', 'data', [
            basic('unsigned int', 'firstVertex'), basic('unsigned int', 'vertexCount'), basic('bool', 'hasNormals'),
            basic('bool', 'hasTangents', aligned=True)])),
        vector('channels', record('MeshBlendShapeChannel', 'data', [
            string('name'), basic('unsigned int', 'nameHash'), basic('int', 'frameIndex'),
            basic('int', 'frameCount')])),
        vector('fullWeights', basic('float', 'data')),
    ])
    matrix = record('Matrix4x4f', 'data', [basic('float', 'e%d%d' % (r, c)) for r in range(4) for c in range(4)])
    influence = record('BoneInfluence', 'data', [basic('float', 'weight[%d]' % i) for i in range(4)] +
                       [basic('int', 'boneIndex[%d]' % i) for i in range(4)])
    vertex_data = record('VertexData', 'm_VertexData', [
        basic('unsigned int', 'm_CurrentChannels'), basic('unsigned int', 'm_VertexCount'),
        vector('m_Channels', record('ChannelInfo', 'data', [basic('UInt8', n) for n in
                                                            ('stream', 'offset', 'format', 'dimension')])),
        vector('m_Streams', record('StreamInfo', 'data', [
            basic('unsigned int', 'channelMask'), basic('unsigned int', 'offset'), basic('UInt8', 'stride'),
            basic('UInt8', 'dividerOp'), basic('UInt16', 'frequency')])),
        Node('TypelessData', 'm_DataSize', -1, [basic('int', 'size'), basic('UInt8', 'data')], array=True,
             aligned=True),
    ], aligned=True)  # alignment before m_CompressedMesh
    compressed = record('CompressedMesh', 'm_CompressedMesh',
                        [packed(n, True) for n in ('m_Vertices', 'm_UV', 'm_BindPoses', 'm_Normals', 'm_Tangents')] +
                        [packed(n, False) for n in ('m_Weights', 'm_NormalSigns', 'm_TangentSigns', 'm_BoneIndices',
                                                    'm_Triangles', 'm_Colors')])
    return Node('Mesh', 'Base', -1, [
        string('m_Name'),
        vector('m_SubMeshes', submesh),
        shapes,
        vector('m_BindPose', matrix),
        vector('m_BoneNameHashes', basic('unsigned int', 'data')),
        basic('unsigned int', 'm_RootBoneNameHash'),
        basic('UInt8', 'm_MeshCompression'), basic('UInt8', 'm_StreamCompression'), basic('bool', 'm_IsReadable'),
        basic('bool', 'm_KeepVertices'), basic('bool', 'm_KeepIndices', aligned=True),
        vector('m_IndexBuffer', basic('UInt8', 'data'), aligned=True),
        vector('m_Skin', influence),
        vertex_data,
        compressed,
        aabb('m_LocalAABB'),
        basic('int', 'm_MeshUsageFlags'),
    ], version=8)


def emit(name, blob):
    print('const unsigned char %s[] = {' % name)
    for i in range(0, len(blob.data), 16):
        print('    ' + ' '.join('0x%02X,' % b for b in blob.data[i:i + 16]))
    print('};')
    for mark, offset in sorted(blob.marks.items()):
        print('const size_t %s%s = %d;' % (name, mark, offset))


def write_corpus(folder):
    """The blobs, and each spoiled as the bad-input tests spoil it, as seed
    files of the mesh fuzzer."""
    import os
    blobs = {'uncompressed-triangle': uncompressed_triangle(), 'compressed-triangle': compressed_triangle()}
    for name, blob in list(blobs.items()):
        for mark, offset in blob.marks.items():
            spoiled = bytearray(blob.data)
            spoiled[offset:offset + 4] = struct.pack('<I', 0xFFFFFFFF)
            blobs['%s-%s' % (name, mark)] = Blob()
            blobs['%s-%s' % (name, mark)].data = spoiled
    for name, blob in blobs.items():
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(bytes(blob.data))


def main():
    import sys
    if len(sys.argv) == 3 and sys.argv[1] == '--corpus':
        write_corpus(sys.argv[2])
        return
    print('// Generated by make_mesh_blobs.py; do not edit. Regenerate in this folder with:')
    print('//     python3 make_mesh_blobs.py > MeshBlobs.inc')
    emit('kUncompressedTriangleBlob', uncompressed_triangle())
    emit('kCompressedTriangleBlob', compressed_triangle())
    print('const char kMeshTypeTree[] =')
    for line in mesh_type_tree().lines():
        print('    "%s\\n"' % line)
    print(';')


if __name__ == '__main__':
    main()
