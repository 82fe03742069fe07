using System;
using ArdynEngine;

// Builds a complete sprite collection at run time from a texture and pixel
// rectangles (y growing downward from the texture's top edge, anchors from
// the whole sprite's top-left corner): one material and one quad definition
// per rectangle.
public static partial class lumoRuntimeSpriteCollection
{
    // The shader every collection built at run time draws with; the
    // content builder reads the name from here.
    public const string ShaderName = "lumo/Sprite Runtime";
    public const string SingleSpriteName = "Unnamed";
    public const string CollectionObjectName = "Runtime Sprite Collection";

    public static lumoSpriteCollectionData BuildFromTexture(Texture texture, lumoSpriteCollectionSize size, Rect region, Vector2 anchor)
    {
        return BuildFromTexture(texture, size, new string[] { SingleSpriteName }, new Rect[] { region }, new Vector2[] { anchor });
    }

    public static lumoSpriteCollectionData BuildFromTexture(Texture texture, lumoSpriteCollectionSize size, string[] names, Rect[] regions, Vector2[] anchors)
    {
        return BuildFromTexture(texture, size, new Vector2(texture.width, texture.height), names, regions, null, anchors, null);
    }

    public static lumoSpriteCollectionData BuildFromTexture(Texture texture, lumoSpriteCollectionSize size, Vector2 textureDimensions, string[] names,
                                                            Rect[] regions, Rect[] trimRects, Vector2[] anchors, bool[] rotated)
    {
        return BuildFromTexture(null, texture, size, textureDimensions, names, regions, trimRects, anchors, rotated);
    }

    public static lumoSpriteCollectionData BuildFromTexture(GameObject parent, Texture texture, lumoSpriteCollectionSize size, Vector2 textureDimensions,
                                                            string[] names, Rect[] regions, Rect[] trimRects, Vector2[] anchors, bool[] rotated)
    {
        GameObject target = parent != null ? parent : new GameObject(CollectionObjectName);
        lumoSpriteCollectionData collection = target.AddComponent<lumoSpriteCollectionData>();
        collection.RuntimeBuilt = true;
        collection.version = 3;
        collection.reciprocalOrthoSize = 1f / size.ViewHalfHeight;
        collection.halfReferenceHeight = size.ReferenceScreenHeight * 0.5f;
        collection.premultipliedAlpha = false;

        Material material = new Material(Shader.Find(ShaderName));
        material.SetMainTexture(texture);
        collection.material = material;
        collection.materials = new Material[] { material };
        collection.textures = new Texture[] { texture };
        collection.buildStamp = ArdynEngine.Random.Range(0, int.MaxValue);

        float unitsPerPixel = 2f * size.ViewHalfHeight / size.ReferenceScreenHeight;
        collection.definitions = new lumoSpriteDefinition[regions.Length];
        for (int i = 0; i < regions.Length; ++i)
        {
            bool isRotated = rotated != null ? rotated[i] : false;
            Rect trim;
            if (trimRects != null)
                trim = trimRects[i];
            else if (isRotated)
                trim = new Rect(0f, 0f, regions[i].height, regions[i].width);
            else
                trim = new Rect(0f, 0f, regions[i].width, regions[i].height);
            collection.definitions[i] = CreateDefinition(names[i], textureDimensions, unitsPerPixel, regions[i], trim, anchors[i], isRotated);
        }
        foreach (lumoSpriteDefinition definition in collection.definitions)
            definition.material = material;
        return collection;
    }

    public static lumoSpriteCollectionData CreateFromAtlasText(Texture texture, string atlasText, lumoSpriteCollectionSize size)
    {
        Vector2 dimensions;
        string[] names;
        Rect[] regions, trims;
        Vector2[] anchors;
        bool[] rotated;
        ParseAtlasText(atlasText, out dimensions, out names, out regions, out trims, out anchors, out rotated);
        return BuildFromTexture(texture, size, dimensions, names, regions, trims, anchors, rotated);
    }
}
