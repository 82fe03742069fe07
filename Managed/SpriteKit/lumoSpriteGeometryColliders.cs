using System;
using ArdynEngine;

// Triangle meshes for 3D mesh colliders (a box, or a definition's own
// collider mesh) written into slices of merged arrays, and the spread of a
// quad sprite's four corner normals and tangents over a many-vertex mesh.
public static partial class lumoSpriteGeometry
{
    // Eight corners and 36 indices; a transform that mirrors takes the
    // other winding, so the faces still point outward.
    public static void BuildBoxColliderMesh(Vector3[] vertices, int[] indices, int vertexOffset, int indexOffset, int firstVertex,
                                            Vector3 center, Vector3 halfSize, Matrix4x4 transform, Vector3 scale)
    {
        Matrix4x4 box = identityMatrix;
        Vector3 translation = Vector3.Scale(center, scale);
        Vector3 diagonal = Vector3.Scale(halfSize, scale);
        box.m03 = translation.x;
        box.m13 = translation.y;
        box.m23 = translation.z;
        box.m00 = diagonal.x;
        box.m11 = diagonal.y;
        box.m22 = diagonal.z;
        Matrix4x4 full = transform * box;
        for (int i = 0; i < 8; ++i)
            vertices[vertexOffset + i] = full.TransformPoint(boxCorners[i]);
        float handedness = transform.m00 * transform.m11 * transform.m22 * scale.x * scale.y * scale.z;
        int[] table = Mirrors(handedness) ? boxIndicesMirrored : boxIndices;
        for (int i = 0; i < 36; ++i)
            indices[indexOffset + i] = firstVertex + table[i];
    }

    // The scale is applied to the points but does not choose the winding:
    // the definition's mirrored triangles follow the transform only.
    public static void BuildDefinitionColliderMesh(Vector3[] vertices, int[] indices, int vertexOffset, int indexOffset, int firstVertex,
                                                   lumoSpriteDefinition definition, Matrix4x4 transform, Vector3 scale)
    {
        Vector3[] points = definition.colliderPoints;
        for (int i = 0; i < points.Length; ++i)
            vertices[vertexOffset + i] = transform.TransformPoint(Vector3.Scale(points[i], scale));
        float handedness = transform.m00 * transform.m11 * transform.m22;
        int[] table = Mirrors(handedness) ? definition.colliderTrianglesMirrored : definition.colliderTrianglesFront;
        for (int i = 0; i < table.Length; ++i)
            indices[indexOffset + i] = firstVertex + table[i];
    }

    // Negative, or not a number.
    static bool Mirrors(float handedness)
    {
        return !(handedness >= 0f);
    }

    // Bilinear weights of the corners 0 lower left, 1 lower right, 2 upper
    // left, 3 upper right over the rectangle min … max; positions outside it
    // extrapolate. Corner arrays of other than four entries are ignored.
    public static void InterpolateCornerNormals(Vector3[] positions, Vector3 min, Vector3 max, Vector3[] cornerNormals,
                                                Vector4[] cornerTangents, Vector3[] normals, Vector4[] tangents)
    {
        Vector3 size = max - min;
        bool spreadNormals = cornerNormals != null && cornerNormals.Length == 4;
        bool spreadTangents = cornerTangents != null && cornerTangents.Length == 4;
        for (int i = 0; i < positions.Length; ++i)
        {
            float u = (positions[i].x - min.x) / size.x;
            float v = (positions[i].y - min.y) / size.y;
            float w0 = (1f - u) * (1f - v), w1 = u * (1f - v), w2 = (1f - u) * v, w3 = u * v;
            if (spreadNormals && i < normals.Length)
                normals[i] = cornerNormals[0] * w0 + cornerNormals[1] * w1 + cornerNormals[2] * w2 + cornerNormals[3] * w3;
            if (spreadTangents && i < tangents.Length)
                tangents[i] = cornerTangents[0] * w0 + cornerTangents[1] * w1 + cornerTangents[2] * w2 + cornerTangents[3] * w3;
        }
    }
}
