using System;
using ArdynEngine;

// The single quad of a clipped sprite: the part of a quad sprite between two
// corners given as fractions of its untrimmed rectangle.
public static partial class lumoSpriteGeometry
{
    static bool IsQuad(lumoSpriteDefinition definition)
    {
        return definition.vertexPositions != null && definition.vertexPositions.Length == 4;
    }

    public static void CountClippedGeometry(lumoSpriteDefinition definition, out int vertexCount, out int indexCount)
    {
        bool quad = IsQuad(definition);
        vertexCount = quad ? 4 : 0;
        indexCount = quad ? 6 : 0;
    }

    public static void BuildClippedVertices(Vector3[] positions, Vector2[] uvs, int offset, out Vector3 boundsCenter,
                                            out Vector3 boundsExtents, lumoSpriteDefinition definition, Vector3 scale,
                                            Vector2 clipLowerLeft, Vector2 clipUpperRight, float colliderCenterZ,
                                            float colliderHalfDepth)
    {
        boundsCenter = new Vector3(0f, 0f, 0f);
        boundsExtents = new Vector3(0f, 0f, 0f);
        if (!IsQuad(definition))
            return;
        Vector3 fullCentre = definition.fullBounds[0];
        Vector3 fullSize = definition.fullBounds[1];
        Vector3 min = fullCentre - fullSize * 0.5f;
        Vector3 max = fullCentre + fullSize * 0.5f;
        float x0 = Mathf.Lerp(min.x, max.x, clipLowerLeft.x);
        float x1 = Mathf.Lerp(min.x, max.x, clipUpperRight.x);
        float y0 = Mathf.Lerp(min.y, max.y, clipLowerLeft.y);
        float y1 = Mathf.Lerp(min.y, max.y, clipUpperRight.y);

        // A clip inside a margin that trimming removed stops at the trimmed
        // edge.
        Vector3 trimmedSize = definition.trimmedBounds[1];
        Vector3 trimmedMin = definition.trimmedBounds[0] - trimmedSize * 0.5f;
        float fx0 = Mathf.ClampToUnitRange((x0 - trimmedMin.x) / trimmedSize.x);
        float fx1 = Mathf.ClampToUnitRange((x1 - trimmedMin.x) / trimmedSize.x);
        float fy0 = Mathf.ClampToUnitRange((y0 - trimmedMin.y) / trimmedSize.y);
        float fy1 = Mathf.ClampToUnitRange((y1 - trimmedMin.y) / trimmedSize.y);

        Vector3 p0 = definition.vertexPositions[0];
        Vector3 p3 = definition.vertexPositions[3];
        Vector3 lowerLeft = new Vector3(Mathf.Lerp(p0.x, p3.x, fx0) * scale.x, Mathf.Lerp(p0.y, p3.y, fy0) * scale.y, p0.z * scale.z);
        Vector3 upperRight = new Vector3(Mathf.Lerp(p0.x, p3.x, fx1) * scale.x, Mathf.Lerp(p0.y, p3.y, fy1) * scale.y, p0.z * scale.z);
        boundsCenter = new Vector3(lowerLeft.x + (upperRight.x - lowerLeft.x) * 0.5f, lowerLeft.y + (upperRight.y - lowerLeft.y) * 0.5f,
                                   colliderCenterZ);
        boundsExtents = new Vector3((upperRight.x - lowerLeft.x) * 0.5f, (upperRight.y - lowerLeft.y) * 0.5f, colliderHalfDepth);
        WriteQuad(positions, offset, new Vector3(0f, 0f, 0f), lowerLeft, upperRight);
        WriteClippedUvs(uvs, offset, definition, fx0, fy0, fx1, fy1);
    }

    // The four corners of the rectangle lower-left … upper-right, moved by
    // origin, all at the lower-left corner's depth.
    static void WriteQuad(Vector3[] positions, int offset, Vector3 origin, Vector3 lowerLeft, Vector3 upperRight)
    {
        positions[offset] = origin + lowerLeft;
        positions[offset + 1] = origin + new Vector3(upperRight.x, lowerLeft.y, lowerLeft.z);
        positions[offset + 2] = origin + new Vector3(lowerLeft.x, upperRight.y, lowerLeft.z);
        positions[offset + 3] = origin + new Vector3(upperRight.x, upperRight.y, lowerLeft.z);
    }

    // The uvs of the sub-rectangle fx0 … fx1, fy0 … fy1 of a quad sprite; an
    // entry stored turned in the atlas runs x along v.
    static void WriteClippedUvs(Vector2[] uvs, int offset, lumoSpriteDefinition definition, float fx0, float fy0, float fx1, float fy1)
    {
        Vector2 u0 = definition.vertexUvs[0];
        Vector2 u3 = definition.vertexUvs[3];
        if (definition.packingRotation == 1 || definition.packingRotation == 2)
        {
            uvs[offset] = new Vector2(Mathf.Lerp(u0.x, u3.x, fy0), Mathf.Lerp(u0.y, u3.y, fx0));
            uvs[offset + 1] = new Vector2(Mathf.Lerp(u0.x, u3.x, fy0), Mathf.Lerp(u0.y, u3.y, fx1));
            uvs[offset + 2] = new Vector2(Mathf.Lerp(u0.x, u3.x, fy1), Mathf.Lerp(u0.y, u3.y, fx0));
            uvs[offset + 3] = new Vector2(Mathf.Lerp(u0.x, u3.x, fy1), Mathf.Lerp(u0.y, u3.y, fx1));
        }
        else
        {
            uvs[offset] = new Vector2(Mathf.Lerp(u0.x, u3.x, fx0), Mathf.Lerp(u0.y, u3.y, fy0));
            uvs[offset + 1] = new Vector2(Mathf.Lerp(u0.x, u3.x, fx1), Mathf.Lerp(u0.y, u3.y, fy0));
            uvs[offset + 2] = new Vector2(Mathf.Lerp(u0.x, u3.x, fx0), Mathf.Lerp(u0.y, u3.y, fy1));
            uvs[offset + 3] = new Vector2(Mathf.Lerp(u0.x, u3.x, fx1), Mathf.Lerp(u0.y, u3.y, fy1));
        }
    }

    // Triangles 0-3-1 and 2-3-0.
    public static void BuildClippedIndices(int[] indices, int offset, int firstVertex, lumoSpriteDefinition definition)
    {
        if (!IsQuad(definition))
            return;
        indices[offset] = firstVertex;
        indices[offset + 1] = firstVertex + 3;
        indices[offset + 2] = firstVertex + 1;
        indices[offset + 3] = firstVertex + 2;
        indices[offset + 4] = firstVertex + 3;
        indices[offset + 5] = firstVertex;
    }
}
