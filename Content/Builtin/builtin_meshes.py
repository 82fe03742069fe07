"""Built-in meshes in the content builder's format, shared by the scripts
that write them into the generated-content folder.

A mesh is its corners, its triangles (index triples) and optionally per
corner normals, texture coordinates and tangents; the vertex data holds the
channels given, interleaved in one stream in channel order. Front faces wind
so that (b - a) x (c - a) points out of the mesh (clockwise as the camera
sees them).
"""
import json
import math
import os
import struct


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def scaled(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def normalized(a):
    length = math.sqrt(dot(a, a))
    return (a[0] / length, a[1] / length, a[2] / length)


def face_normal(corners, face):
    a, b, c = face
    return cross(sub(corners[b], corners[a]), sub(corners[c], corners[a]))


def wound_along(corners, faces, outward):
    """The faces turned so that each one's (b - a) x (c - a) points along
    outward(face); faces of no area are dropped."""
    out = []
    for face in faces:
        n = face_normal(corners, face)
        if dot(n, n) < 1e-18:
            continue
        a, b, c = face
        out.append((a, b, c) if dot(n, outward(face)) > 0 else (a, c, b))
    return out


def wound_along_normals(corners, normals, faces):
    """The faces turned to face the way their corners' normals do."""
    return wound_along(corners, faces, lambda f: add(add(normals[f[0]], normals[f[1]]), normals[f[2]]))


def tangents_of(corners, normals, uvs, faces):
    """Per corner: the direction in which the first texture coordinate grows,
    made perpendicular to the normal, and in w the sign that turns
    normal x tangent into the direction in which the second one grows."""
    grow_u = [(0.0, 0.0, 0.0)] * len(corners)
    grow_v = [(0.0, 0.0, 0.0)] * len(corners)
    for a, b, c in faces:
        e1, e2 = sub(corners[b], corners[a]), sub(corners[c], corners[a])
        du1, dv1 = uvs[b][0] - uvs[a][0], uvs[b][1] - uvs[a][1]
        du2, dv2 = uvs[c][0] - uvs[a][0], uvs[c][1] - uvs[a][1]
        r = du1 * dv2 - du2 * dv1
        if abs(r) < 1e-12:
            continue
        s = scaled(sub(scaled(e1, dv2), scaled(e2, dv1)), 1.0 / r)
        t = scaled(sub(scaled(e2, du1), scaled(e1, du2)), 1.0 / r)
        for i in (a, b, c):
            grow_u[i] = add(grow_u[i], s)
            grow_v[i] = add(grow_v[i], t)
    out = []
    for n, u, v in zip(normals, grow_u, grow_v):
        along = sub(u, scaled(n, dot(n, u)))
        if dot(along, along) < 1e-18:
            # No texture gradient here (a pole): any direction across the normal.
            along = cross(n, (0.0, 0.0, 1.0)) if abs(n[2]) < 0.9 else cross(n, (1.0, 0.0, 0.0))
        along = normalized(along)
        out.append(along + (-1.0 if dot(cross(n, along), v) < 0 else 1.0,))
    return out


def bytes_of(fmt, values):
    return list(struct.pack("<" + fmt * len(values), *values))


def mesh(builtin, name, corners, faces, normals=None, uvs=None, tangents=None):
    """The content builder's object for a built-in mesh of 16-bit indices."""
    indices = [i for face in faces for i in face]
    low = [min(c[k] for c in corners) for k in range(3)]
    high = [max(c[k] for c in corners) for k in range(3)]
    centre = [(low[k] + high[k]) / 2 for k in range(3)]
    extent = [(high[k] - low[k]) / 2 for k in range(3)]
    aabb = {"m_Center": centre, "m_Extent": extent}
    unused = {"stream": 0, "offset": 0, "format": 0, "dimension": 0}
    no_stream = {"channelMask": 0, "offset": 0, "stride": 0, "dividerOp": 0, "frequency": 0}
    # Channel order: position, normal, colour, uv0, uv1, tangent.
    given = [(0, 3, corners), (1, 3, normals), (3, 2, uvs), (5, 4, tangents)]
    channels = [unused] * 6
    mask, offset = 0, 0
    for channel, dimension, values in given:
        if values is None:
            continue
        assert len(values) == len(corners)
        channels[channel] = {"stream": 0, "offset": offset, "format": 0, "dimension": dimension}
        mask |= 1 << channel
        offset += 4 * dimension
    data = []
    for i in range(len(corners)):
        for _, _, values in given:
            if values is not None:
                data.extend(values[i])
    return {
        "class": "Mesh",
        "builtin": builtin,
        "fields": {
            "m_Name": name,
            "m_SubMeshes": [{"firstByte": 0, "indexCount": len(indices), "topology": 0, "firstVertex": 0,
                             "vertexCount": len(corners), "localAABB": aabb}],
            "m_IsReadable": True,
            "m_KeepVertices": True,
            "m_KeepIndices": True,
            "m_IndexBuffer": bytes_of("H", indices),
            "m_VertexData": {
                "m_CurrentChannels": mask,
                "m_VertexCount": len(corners),
                "m_Channels": channels,
                "m_Streams": [{"channelMask": mask, "offset": 0, "stride": offset, "dividerOp": 0, "frequency": 0}]
                             + [no_stream] * 3,
                "m_DataSize": bytes_of("f", data),
            },
            "m_LocalAABB": aabb,
        },
    }


def write(folder, file_name, objects):
    """Writes the objects as Builtin/<file_name> under the folder."""
    folder = os.path.join(folder, "Builtin")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, file_name), "w") as out:
        json.dump({"objects": objects}, out, separators=(",", ":"))
        out.write("\n")
