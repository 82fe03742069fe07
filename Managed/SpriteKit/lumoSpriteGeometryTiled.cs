using System;
using ArdynEngine;

// The mesh of a tiled sprite: a rectangle of a size in pixels filled with
// copies of one quad sprite, row by row from the lowest, the last column and
// row cut to fit. These builders use the definition's first four positions
// and uvs and first six indices whatever else it holds.
public static partial class lumoSpriteGeometry
{
    // The tile's size as a length: definitions built at run time store a
    // negative height.
    static Vector3 TileSize(lumoSpriteDefinition definition)
    {
        Vector3 size = definition.fullBounds[1];
        return new Vector3(Mathf.Abs(size.x), Mathf.Abs(size.y), Mathf.Abs(size.z));
    }

    // A last tile that would reach less than a tenth of a texel past the
    // previous one is rounding, not a tile: the count ignores it as the cut
    // test below does, so an exact multiple of the tile gives no sliver.
    static void TileCounts(lumoSpriteDefinition definition, Vector2 dimensions, out int columns, out int rows)
    {
        Vector2 texel = definition.unitsPerPixel;
        Vector3 fullSize = TileSize(definition);
        columns = Math.Max(0, (int)Mathf.Ceil((dimensions.x - 0.1f) * texel.x / fullSize.x));
        rows = Math.Max(0, (int)Mathf.Ceil((dimensions.y - 0.1f) * texel.y / fullSize.y));
    }

    public static void CountTiledGeometry(lumoSpriteDefinition definition, Vector2 dimensions, out int vertexCount, out int indexCount)
    {
        int columns, rows;
        TileCounts(definition, dimensions, out columns, out rows);
        vertexCount = 4 * columns * rows;
        indexCount = 6 * columns * rows;
    }

    public static void BuildTiledVertices(Vector3[] positions, Vector2[] uvs, int offset, out Vector3 boundsCenter,
                                          out Vector3 boundsExtents, lumoSpriteDefinition definition, Vector3 scale,
                                          Vector2 dimensions, int anchor, float colliderCenterZ, float colliderHalfDepth)
    {
        int columns, rows;
        TileCounts(definition, dimensions, out columns, out rows);
        Vector2 texel = definition.unitsPerPixel;
        Vector3 fullSize = TileSize(definition);
        float totalWidth = dimensions.x * texel.x * scale.x;
        float totalHeight = dimensions.y * texel.y * scale.y;
        float tileWidth = fullSize.x * scale.x;
        float tileHeight = fullSize.y * scale.y;
        // A tenth of a scaled texel keeps rounding from making a sliver.
        float toleranceX = texel.x * scale.x * 0.1f;
        float toleranceY = texel.y * scale.y * 0.1f;

        int column = anchor % 3, row = anchor / 3;
        float originX = column == 1 ? -totalWidth / 2f : column == 2 ? -totalWidth : 0f;
        float originY = row == 1 ? -totalHeight / 2f : row == 2 ? -totalHeight : 0f;
        Vector3[] p = definition.vertexPositions;
        Vector3 first = Vector3.Scale(p[0], scale);
        // A tile's vertex 0 lands on its grid corner.
        Vector3 placement = new Vector3(originX, originY, 0f) - first;

        boundsCenter = new Vector3(totalWidth * 0.5f + originX, totalHeight * 0.5f + originY, colliderCenterZ);
        boundsExtents = new Vector3(totalWidth * 0.5f, totalHeight * 0.5f, colliderHalfDepth);

        Vector2[] sourceUvs = definition.vertexUvs;
        int v = offset;
        for (int y = 0; y < rows; ++y)
        {
            float tileY = y * tileHeight;
            for (int x = 0; x < columns; ++x)
            {
                float tileX = x * tileWidth;
                float fx = 1f, fy = 1f;
                if (Math.Abs(tileX + tileWidth) > Math.Abs(totalWidth) + toleranceX)
                    fx = (totalWidth % tileWidth) / tileWidth;
                if (Math.Abs(tileY + tileHeight) > Math.Abs(totalHeight) + toleranceY)
                    fy = (totalHeight % tileHeight) / tileHeight;
                Vector3 corner = new Vector3(tileX, tileY, 0f) + placement;
                if (fx == 1f && fy == 1f)
                {
                    for (int k = 0; k < 4; ++k)
                    {
                        positions[v + k] = corner + Vector3.Scale(p[k], scale);
                        uvs[v + k] = sourceUvs[k];
                    }
                }
                else
                {
                    Vector3 upperRight = new Vector3(Mathf.Lerp(p[0].x, p[3].x, fx) * scale.x, Mathf.Lerp(p[0].y, p[3].y, fy) * scale.y,
                                                     p[0].z * scale.z);
                    WriteQuad(positions, v, corner, first, upperRight);
                    WriteClippedUvs(uvs, v, definition, 0f, 0f, fx, fy);
                }
                v += 4;
            }
        }
    }

    public static void BuildTiledIndices(int[] indices, int offset, int firstVertex, lumoSpriteDefinition definition, Vector2 dimensions)
    {
        int columns, rows;
        TileCounts(definition, dimensions, out columns, out rows);
        int[] source = definition.triangleIndices;
        for (int t = 0; t < columns * rows; ++t)
        {
            for (int k = 0; k < 6; ++k)
                indices[offset + 6 * t + k] = firstVertex + source[k] + 4 * t;
        }
    }
}
