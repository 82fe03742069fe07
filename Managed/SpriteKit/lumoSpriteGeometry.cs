using System;
using ArdynEngine;

// The kit's static geometry library: it fills caller-sized arrays from a
// definition, starting at a caller-given offset, so one call can fill a
// slice of a merged mesh. Quad order: 0 lower left, 1 lower right, 2 upper
// left, 3 upper right. The clipped, sliced and tiled builders and the
// collider meshes are in the files beside this one.
public static partial class lumoSpriteGeometry
{
    // The unit cube's corners, index 4·(y>0) + 2·(x>0) + (z>0).
    public static readonly Vector3[] boxCorners = {
        new Vector3(-1f, -1f, -1f), new Vector3(-1f, -1f, 1f), new Vector3(1f, -1f, -1f), new Vector3(1f, -1f, 1f),
        new Vector3(-1f, 1f, -1f), new Vector3(-1f, 1f, 1f), new Vector3(1f, 1f, -1f), new Vector3(1f, 1f, 1f),
    };
    // Two triangles per face, each face wound like a sprite quad seen from
    // outside the cube: faces −z, +z, −x, +x, −y, +y.
    public static readonly int[] boxIndices = {
        0, 4, 2, 4, 6, 2,
        3, 7, 1, 7, 5, 1,
        1, 5, 0, 5, 4, 0,
        2, 6, 3, 6, 7, 3,
        2, 3, 0, 3, 1, 0,
        4, 5, 6, 5, 7, 6,
    };
    // The same triangles wound the other way, for a mirroring transform.
    public static readonly int[] boxIndicesMirrored = Reversed(boxIndices);
    // The nine cells of the 4 x 4 vertex grid of a sliced sprite (vertex
    // row·4 + column, row 0 at the bottom), two triangles each; the centre
    // cell last.
    public static readonly int[] slicedIndexTable = SlicedIndices();
    public static readonly Matrix4x4 identityMatrix = Matrix4x4.Identity;

    static int[] Reversed(int[] triangles)
    {
        int[] reversed = new int[triangles.Length];
        for (int i = 0; i < triangles.Length; i += 3)
        {
            reversed[i] = triangles[i];
            reversed[i + 1] = triangles[i + 2];
            reversed[i + 2] = triangles[i + 1];
        }
        return reversed;
    }

    static int[] SlicedIndices()
    {
        int[] cells = { 0, 1, 2, 4, 6, 8, 9, 10, 5 };
        int[] indices = new int[54];
        int next = 0;
        foreach (int cell in cells)
        {
            int lowerLeft = cell;
            int lowerRight = cell + 1, upperLeft = cell + 4, upperRight = cell + 5;
            indices[next++] = lowerLeft;
            indices[next++] = upperLeft;
            indices[next++] = lowerRight;
            indices[next++] = upperLeft;
            indices[next++] = upperRight;
            indices[next++] = lowerRight;
        }
        return indices;
    }

    public static void FillColors(Color32[] colors, int offset, int count, Color color, bool premultiply)
    {
        if (premultiply)
        {
            color.r *= color.a;
            color.g *= color.a;
            color.b *= color.a;
        }
        Color32 value = color;
        for (int i = 0; i < count; ++i)
            colors[offset + i] = value;
    }

    // The anchor point of a width x height image measured from its upper-left
    // corner, x to the right and y downward, in whole pixels.
    public static Vector2 AnchorOffsetPixels(int anchor, float width, float height)
    {
        float x = 0f, y = 0f;
        if (anchor >= 0 && anchor <= 8)
        {
            int column = anchor % 3;
            int row = anchor / 3;
            x = column == 0 ? 0f : column == 1 ? (int)(width / 2f) : (int)width;
            y = row == 0 ? (int)height : row == 1 ? (int)(height / 2f) : 0f;
        }
        return new Vector2(x, y);
    }

    public static void CountPlainGeometry(lumoSpriteDefinition definition, out int vertexCount, out int indexCount)
    {
        vertexCount = definition.vertexPositions.Length;
        indexCount = definition.triangleIndices.Length;
    }

    public static void BuildPlainVertices(Vector3[] positions, Vector2[] uvs, Vector3[] normals, Vector4[] tangents, int offset,
                                          lumoSpriteDefinition definition, Vector3 scale)
    {
        Vector3[] source = definition.vertexPositions;
        for (int i = 0; i < source.Length; ++i)
            positions[offset + i] = Vector3.Scale(source[i], scale);
        Vector2[] sourceUvs = definition.vertexUvs;
        for (int i = 0; i < sourceUvs.Length; ++i)
            uvs[offset + i] = sourceUvs[i];
        if (normals != null && definition.vertexNormals != null)
        {
            for (int i = 0; i < definition.vertexNormals.Length; ++i)
                normals[offset + i] = definition.vertexNormals[i];
        }
        if (tangents != null && definition.vertexTangents != null)
        {
            for (int i = 0; i < definition.vertexTangents.Length; ++i)
                tangents[offset + i] = definition.vertexTangents[i];
        }
    }

    public static void BuildPlainIndices(int[] indices, int offset, int firstVertex, lumoSpriteDefinition definition)
    {
        int[] source = definition.triangleIndices;
        for (int i = 0; i < source.Length; ++i)
            indices[offset + i] = firstVertex + source[i];
    }
}
