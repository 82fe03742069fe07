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
    // The shader of sprites whose texels are all opaque: the same drawing
    // without blending, in the same queue, so the sorting order still decides.
    public const string OpaqueShaderName = "lumo/Sprite Runtime Opaque";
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

    // Gives the definitions marked opaque a second material, of the opaque
    // shader over the same texture, after the collection's own; the mark says
    // that every texel of the sprite is opaque and that the texels around it
    // repeat its edge, so that it draws the same without blending. Returns
    // the new material; null (and nothing changed) when none is marked or
    // the content has no such shader.
    public static Material DrawOpaque(lumoSpriteCollectionData collection, bool[] opaque)
    {
        if (collection == null || collection.material == null || opaque == null)
            return null;
        int count = Math.Min(opaque.Length, collection.definitions.Length);
        bool any = false;
        for (int i = 0; i < count; ++i)
            any |= opaque[i];
        Shader shader = any ? Shader.Find(OpaqueShaderName) : null;
        if (shader == null)
            return null;
        Material material = new Material(shader);
        material.SetMainTexture(collection.material.GetMainTexture());
        collection.materials = new Material[] { collection.material, material };
        for (int i = 0; i < count; ++i)
        {
            if (!opaque[i])
                continue;
            collection.definitions[i].material = material;
            collection.definitions[i].materialIndex = 1;
        }
        // Drawn from the new materials at the next use.
        collection.ForgetPlatformVariant();
        return material;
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
