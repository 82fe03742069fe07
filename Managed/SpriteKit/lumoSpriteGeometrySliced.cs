using System;
using ArdynEngine;

// The nine-slice mesh of a sliced sprite: a quad sprite stretched to a size
// in pixels while its borders keep their own size. Vertex 4·row + column,
// row 0 at the lower edge, column 0 at the left.
public static partial class lumoSpriteGeometry
{
    public static void CountSlicedGeometry(lumoSpriteDefinition definition, bool borderOnly, out int vertexCount, out int indexCount)
    {
        bool quad = IsQuad(definition);
        vertexCount = quad ? 16 : 0;
        indexCount = quad ? (borderOnly ? 48 : 54) : 0;
    }

    // Nothing is clamped: a size below the two borders makes the middle
    // column or row negative and the border cells overlap.
    public static void BuildSlicedVertices(Vector3[] positions, Vector2[] uvs, int offset, out Vector3 boundsCenter,
                                           out Vector3 boundsExtents, lumoSpriteDefinition definition, Vector3 scale,
                                           Vector2 dimensions, Vector2 borderLowerLeft, Vector2 borderUpperRight, int anchor,
                                           float colliderCenterZ, float colliderHalfDepth)
    {
        boundsCenter = new Vector3(0f, 0f, 0f);
        boundsExtents = new Vector3(0f, 0f, 0f);
        if (!IsQuad(definition))
            return;
        Vector3[] p = definition.vertexPositions;
        float width = p[1].x - p[0].x;
        float height = p[2].y - p[0].y;
        float left = width * borderLowerLeft.x;
        float right = width * borderUpperRight.x;
        float lower = height * borderLowerLeft.y;
        float upper = height * borderUpperRight.y;
        Vector2 texel = definition.unitsPerPixel;
        float sizeX = dimensions.x * texel.x;
        float sizeY = dimensions.y * texel.y;

        // The anchor's origin in whole pixels.
        int column = anchor % 3, row = anchor / 3;
        float originX = column == 1 ? -(int)(dimensions.x / 2f) : column == 2 ? -(int)dimensions.x : 0f;
        float originY = row == 1 ? -(int)(dimensions.y / 2f) : row == 2 ? -(int)dimensions.y : 0f;
        originX *= texel.x;
        originY *= texel.y;

        boundsCenter = new Vector3(scale.x * (originX + sizeX * 0.5f), scale.y * (originY + sizeY * 0.5f), colliderCenterZ);
        boundsExtents = new Vector3(scale.x * sizeX * 0.5f, scale.y * sizeY * 0.5f, colliderHalfDepth);

        float[] rows = { originY, originY + lower, originY + sizeY - upper, originY + sizeY };
        float[] columns = { 0f, left, sizeX - right, sizeX };
        Vector2[] sourceUvs = definition.vertexUvs;
        Vector2 uAxis = sourceUvs[1] - sourceUvs[0];
        Vector2 vAxis = sourceUvs[2] - sourceUvs[0];
        Vector2[] rowUvs = { sourceUvs[0], sourceUvs[0] + vAxis * borderLowerLeft.y, sourceUvs[0] + vAxis * (1f - borderUpperRight.y),
                             sourceUvs[0] + vAxis };
        Vector2[] columnUvs = { new Vector2(0f, 0f), uAxis * borderLowerLeft.x, uAxis * (1f - borderUpperRight.x), uAxis };
        for (int i = 0; i < 4; ++i)
        {
            for (int j = 0; j < 4; ++j)
            {
                positions[offset + 4 * i + j] = Vector3.Scale(new Vector3(originX + columns[j], rows[i], 0f), scale);
                uvs[offset + 4 * i + j] = rowUvs[i] + columnUvs[j];
            }
        }
    }

    // The border-only form stops before the centre cell, the table's last
    // six entries.
    public static void BuildSlicedIndices(int[] indices, int offset, int firstVertex, lumoSpriteDefinition definition, bool borderOnly)
    {
        if (!IsQuad(definition))
            return;
        int count = borderOnly ? 48 : 54;
        for (int i = 0; i < count; ++i)
            indices[offset + i] = firstVertex + slicedIndexTable[i];
    }
}
