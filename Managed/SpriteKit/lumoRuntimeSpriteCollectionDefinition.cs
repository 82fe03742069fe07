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
}
