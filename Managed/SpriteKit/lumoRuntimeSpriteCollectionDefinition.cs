using System;
using ArdynEngine;

// The quad definitions of collections built at run time.
public static partial class lumoRuntimeSpriteCollection
{
    // A texel inset: the texture coordinates stop this far (in pixels)
    // inside the region's edges.
    const float kInset = 0.001f;

    // One quad definition. The trim rectangle places the region inside the
    // whole sprite (x, y) and gives the whole sprite's size; a rotated region
    // lies in the texture turned by a quarter turn.
    public static lumoSpriteDefinition CreateDefinition(string name, Vector2 textureDimensions, float unitsPerPixel, Rect region, Rect trim,
                                                        Vector2 anchor, bool rotated)
    {
        lumoSpriteDefinition definition = new lumoSpriteDefinition();
        definition.packingRotation = rotated ? 2 : 0;
        definition.name = name;
        definition.colliderKind = 0;

        float W = textureDimensions.x, H = textureDimensions.y;
        float u = unitsPerPixel;
        float uLeft = (region.x + kInset) / W;
        float uRight = (region.x + region.width - kInset) / W;
        float vLow = 1f - (region.y + region.height + kInset) / H;
        float vHigh = 1f - (region.y - kInset) / H;

        Vector2 corner = new Vector2(trim.x - anchor.x, anchor.y - trim.y);
        if (rotated)
            corner.y -= region.width;
        corner = corner * u;

        if (!rotated)
        {
            float right = corner.x + region.width * u;
            float lower = corner.y - region.height * u;
            definition.vertexPositions = new Vector3[] {
                new Vector3(corner.x, lower, 0f), new Vector3(right, lower, 0f),
                new Vector3(corner.x, corner.y, 0f), new Vector3(right, corner.y, 0f),
            };
            definition.vertexUvs = new Vector2[] {
                new Vector2(uLeft, vLow), new Vector2(uRight, vLow), new Vector2(uLeft, vHigh), new Vector2(uRight, vHigh),
            };
        }
        else
        {
            float right = corner.x + region.height * u;
            float upper = corner.y + region.width * u;
            definition.vertexPositions = new Vector3[] {
                new Vector3(corner.x, corner.y, 0f), new Vector3(right, corner.y, 0f),
                new Vector3(corner.x, upper, 0f), new Vector3(right, upper, 0f),
            };
            definition.vertexUvs = new Vector2[] {
                new Vector2(uLeft, vHigh), new Vector2(uLeft, vLow), new Vector2(uRight, vHigh), new Vector2(uRight, vLow),
            };
        }
        definition.vertexNormals = new Vector3[0];
        definition.vertexTangents = new Vector4[0];
        definition.triangleIndices = lumoSpriteDefinition.DefaultTriangleIndices();

        Vector3 low = new Vector3(-anchor.x * u, anchor.y * u, 0f);
        Vector3 high = low + new Vector3(trim.width * u, -trim.height * u, 0f);
        definition.trimmedBounds = new Vector3[] { (low + high) * 0.5f, high - low };
        definition.fullBounds = new Vector3[] { (low + high) * 0.5f, high - low };
        definition.unitsPerPixel = new Vector2(u, u);
        return definition;
    }

    // Draws a quad definition as parts of it: rectangles of the quad, each
    // four fractions (left, top, right, bottom: of its width from the left
    // and of its height from the top) drawn as a quad of two triangles wound
    // as the whole quad's, every corner at the position and texture
    // coordinate the whole quad has there. A sprite whose clear margins are
    // left out so draws the same picture over fewer pixels; its bounds stay
    // the whole sprite's. Parts that meet should share the whole edge between
    // them (a corner of one in the middle of the other's edge can leave a
    // pixel on the line undrawn, or drawn twice, once the sprite is turned).
    // False (and nothing changed) for a definition that is not a plain quad
    // or parts that are not four fractions each within the quad.
    public static bool CutToParts(lumoSpriteDefinition definition, float[] parts)
    {
        if (definition == null || definition.customGeometry || definition.vertexPositions == null ||
            definition.vertexPositions.Length != 4 || definition.vertexUvs == null || definition.vertexUvs.Length != 4 ||
            parts == null || parts.Length == 0 || parts.Length % 4 != 0)
            return false;
        for (int i = 0; i < parts.Length; i += 4)
        {
            if (!(parts[i] >= 0f && parts[i] < parts[i + 2] && parts[i + 2] <= 1f &&
                  parts[i + 1] >= 0f && parts[i + 1] < parts[i + 3] && parts[i + 3] <= 1f))
                return false;
        }
        Vector3[] p = definition.vertexPositions;
        Vector2[] uv = definition.vertexUvs;
        Vector3[] uvCorners = { new Vector3(uv[2].x, uv[2].y, 0f), new Vector3(uv[3].x, uv[3].y, 0f),
                                new Vector3(uv[0].x, uv[0].y, 0f), new Vector3(uv[1].x, uv[1].y, 0f) };
        int count = parts.Length / 4;
        Vector3[] positions = new Vector3[count * 4];
        Vector2[] uvs = new Vector2[count * 4];
        int[] indices = new int[count * 6];
        int[] quad = lumoSpriteDefinition.DefaultTriangleIndices();
        for (int k = 0; k < count; ++k)
        {
            float left = parts[k * 4], top = parts[k * 4 + 1], right = parts[k * 4 + 2], bottom = parts[k * 4 + 3];
            // Corners in the quad's order: lower left, lower right, upper left, upper right.
            float[] across = { left, right, left, right };
            float[] down = { bottom, bottom, top, top };
            for (int c = 0; c < 4; ++c)
            {
                positions[k * 4 + c] = QuadPoint(p[2], p[3], p[0], p[1], across[c], down[c]);
                Vector3 t = QuadPoint(uvCorners[0], uvCorners[1], uvCorners[2], uvCorners[3], across[c], down[c]);
                uvs[k * 4 + c] = new Vector2(t.x, t.y);
            }
            for (int i = 0; i < 6; ++i)
                indices[k * 6 + i] = quad[i] + k * 4;
        }
        definition.vertexPositions = positions;
        definition.vertexUvs = uvs;
        definition.triangleIndices = indices;
        definition.customGeometry = true;
        return true;
    }

    // The point of the quad (corners upper left, upper right, lower left,
    // lower right) at the fractions across and down; at a fraction of 0 or 1
    // exactly the corner's value, so parts that meet share their edges.
    static Vector3 QuadPoint(Vector3 upperLeft, Vector3 upperRight, Vector3 lowerLeft, Vector3 lowerRight, float across, float down)
    {
        Vector3 upper = upperLeft * (1f - across) + upperRight * across;
        Vector3 lower = lowerLeft * (1f - across) + lowerRight * across;
        return upper * (1f - down) + lower * down;
    }
}
