using System;
using ArdynEngine;

// What a batched entry draws: 0 empty (ends the list), a sprite of one of
// the kit's four kinds, or a text.
public enum lumoBatchedSpriteType
{
    Empty = 0,
    Sprite = 1,
    TiledSprite = 2,
    SlicedSprite = 3,
    ClippedSprite = 4,
    TextMesh = 5,
}

[Flags]
public enum lumoBatchedSpriteFlags
{
    None = 0,
    // A clipped, sliced or tiled entry gets a box collider.
    GenerateCollider = 1,
    // A sliced entry without its centre cell.
    SlicedNoCenter = 2,
}

// One entry of a static sprite batcher: what to draw, where (relative to
// the batcher or to a parent entry) and how.
[Serializable]
public class lumoBatchedSprite
{
    public string name = "";
    public lumoSpriteCollectionData spriteCollection;
    public string text = "";
    public lumoBatchedSpriteType type = lumoBatchedSpriteType.Sprite;
    public int parentIndex = -1;
    public int spriteId;
    public int textSettingsIndex = -1;
    public Quaternion rotation = Quaternion.Identity;
    public Vector3 position;
    public Vector3 localScale = new Vector3(1f, 1f, 1f);
    public Color color = Color.White;
    // Applied to the geometry before the transform.
    public Vector3 geometryScale = new Vector3(1f, 1f, 1f);
    // Kept with the data; the batcher does not read it.
    public int reserved;
    // Sliced entries: the borders; clipped entries: the clip rectangle.
    public Vector2 lowerLeftCorner;
    public Vector2 upperRightCorner;
    // Sliced and tiled entries.
    public Vector2 sizeInPixels;
    public float colliderCenterZ;
    public float colliderDepth = 1f;
    public lumoBatchedSpriteFlags flags = lumoBatchedSpriteFlags.None;
    public int anchor;
    // Relative to the batcher, worked out from the parent chain.
    public Matrix4x4 placementMatrix = Matrix4x4.Identity;
    // The box of the last geometry build.
    public Vector3 lastBoxCenter;
    public Vector3 lastBoxHalfSize;

    public bool HasContent { get { return type != lumoBatchedSpriteType.Empty; } }

    public bool HasFlag(lumoBatchedSpriteFlags bit)
    {
        return (flags & bit) != 0;
    }

    public void ChangeFlag(lumoBatchedSpriteFlags bit, bool on)
    {
        flags = on ? flags | bit : flags & ~bit;
    }

    // Null without a collection, for sprite id −1, and for an id the
    // collection does not hold.
    public lumoSpriteDefinition FindDefinition()
    {
        if (spriteCollection == null || spriteId == -1)
            return null;
        lumoSpriteCollectionData variant = spriteCollection.GetPlatformVariant();
        if (variant == null || variant.definitions == null || spriteId < 0 || spriteId >= variant.definitions.Length)
            return null;
        return variant.definitions[spriteId];
    }

    public float ColliderCenterZ { get { return colliderCenterZ; } set { colliderCenterZ = value; } }
    public float ColliderDepth { get { return colliderDepth; } set { colliderDepth = value; } }
    public string FormattedText { get { return text; } set { text = value; } }
    public Vector2 BorderLowerLeft { get { return lowerLeftCorner; } set { lowerLeftCorner = value; } }
    public Vector2 BorderUpperRight { get { return upperRightCorner; } set { upperRightCorner = value; } }
    public Vector2 ClipLowerLeft { get { return lowerLeftCorner; } set { lowerLeftCorner = value; } }
    public Vector2 ClipUpperRight { get { return upperRightCorner; } set { upperRightCorner = value; } }
    public Vector2 SizeInPixels { get { return sizeInPixels; } set { sizeInPixels = value; } }
    public Vector3 LastBoxCenter { get { return lastBoxCenter; } set { lastBoxCenter = value; } }
    public Vector3 LastBoxHalfSize { get { return lastBoxHalfSize; } set { lastBoxHalfSize = value; } }
}
