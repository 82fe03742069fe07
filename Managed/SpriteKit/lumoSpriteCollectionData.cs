using System;
using System.Collections.Generic;
using ArdynEngine;
using Object = ArdynEngine.Object;

// One sprite collection: the definitions (the index is the sprite id), the
// materials and textures they draw with, the per-platform variants and the
// settings of textures stored as encoded image bytes. Every reader asks for
// the platform variant first.
public partial class lumoSpriteCollectionData : MonoBehaviour
{
    public lumoSpriteDefinition[] definitions;
    [NonSerialized] lumoSpriteNameIndex nameToIndex;
    // The one material of a collection built at run time.
    public Material material;
    public Material[] materials;
    [NonSerialized] Material[] materialInstances;
    [NonSerialized] Texture2D[] textureInstances = new Texture2D[0];
    public Texture[] textures;
    public TextAsset[] textureBytes = new TextAsset[0];
    // For material i, the index of its decoded texture; empty: texture 0.
    public int[] materialTextureIndices = new int[0];
    public string collectionName = "";
    public string[] platformNames;
    public string[] platformGuids;
    [NonSerialized] lumoSpriteCollectionData platformVariant;
    public int version;
    public bool materialIndicesResolved;
    public bool instantiateMaterials;
    public bool premultipliedAlpha;
    public int decodedFilterMode = 1;
    public bool decodedMipMaps;
    public float reciprocalOrthoSize = 1f;
    public float halfReferenceHeight = 1f;
    public int buildStamp;
    public bool usesPlatformVariants;
    public bool runtimeBuilt;

    public bool RuntimeBuilt { get { return runtimeBuilt; } set { runtimeBuilt = value; } }

    // The materials drawn with, once set up; null before.
    public Material[] MaterialInstances { get { return materialInstances; } }
    public Texture2D[] TextureInstances { get { return textureInstances; } }

    // Collections built at run time (lumoRuntimeSpriteCollection).
    public static lumoSpriteCollectionData BuildFromTexture(Texture texture, lumoSpriteCollectionSize size, string[] names, Rect[] regions,
                                                            Vector2[] anchors)
    {
        return lumoRuntimeSpriteCollection.BuildFromTexture(texture, size, names, regions, anchors);
    }

    public static lumoSpriteCollectionData CreateFromAtlasText(Texture texture, string atlasText, lumoSpriteCollectionSize size)
    {
        return lumoRuntimeSpriteCollection.CreateFromAtlasText(texture, atlasText, size);
    }

    public lumoSpriteCollectionData GetPlatformVariant()
    {
        if (platformVariant == null)
        {
            if (!usesPlatformVariants)
                platformVariant = this;
            else
                platformVariant = lumoSystem.LoadResourceByGUID<lumoSpriteCollectionData>(lumoSystem.VariantGuid(platformNames, platformGuids));
        }
        if (platformVariant != null)
            platformVariant.LoadCollectionTextures();
        return platformVariant;
    }

    public int SpriteCount { get { return GetPlatformVariant().definitions.Length; } }

    public int GetSpriteIdByName(string name) { return GetSpriteIdByName(name, 0); }

    public int GetSpriteIdByName(string name, int defaultValue)
    {
        lumoSpriteCollectionData variant = GetPlatformVariant();
        int id;
        return variant.NameMap().TryGetValue(name, out id) ? id : defaultValue;
    }

    lumoSpriteNameIndex NameMap()
    {
        if (nameToIndex == null)
        {
            nameToIndex = new lumoSpriteNameIndex(definitions.Length);
            for (int i = 0; i < definitions.Length; ++i)
                nameToIndex.Set(definitions[i].name, i);
        }
        return nameToIndex;
    }

    public lumoSpriteDefinition FindDefinitionByName(string name)
    {
        int id = GetSpriteIdByName(name, -1);
        return id == -1 ? null : GetPlatformVariant().definitions[id];
    }

    public lumoSpriteDefinition FirstNamedDefinition
    {
        get
        {
            int index = FirstNamedDefinitionIndex;
            return index == -1 ? null : GetPlatformVariant().definitions[index];
        }
    }

    public int FirstNamedDefinitionIndex
    {
        get
        {
            lumoSpriteDefinition[] all = GetPlatformVariant().definitions;
            for (int i = 0; i < all.Length; ++i)
            {
                if (all[i].IsNamed)
                    return i;
            }
            return -1;
        }
    }

    public bool IsUsableSpriteId(int id)
    {
        lumoSpriteDefinition[] all = GetPlatformVariant().definitions;
        return id >= 0 && id < all.Length && all[id].IsNamed;
    }

    // Resolves each definition's materialIndex by material identity, once.
    public void InitMaterialIndices()
    {
        lumoSpriteCollectionData variant = GetPlatformVariant();
        if (variant.materialIndicesResolved)
            return;
        Dictionary<Material, int> indexOf = new Dictionary<Material, int>();
        int firstMaterial = -1;
        for (int i = 0; i < variant.materials.Length; ++i)
        {
            Material each = variant.materials[i];
            if (each == null)
                continue;
            indexOf[each] = i;
            if (firstMaterial == -1)
                firstMaterial = i;
        }
        if (firstMaterial == -1)
        {
            Debug.LogError("Sprite collection '" + variant.collectionName + "' has no material");
            return;
        }
        foreach (lumoSpriteDefinition definition in variant.definitions)
        {
            int index;
            definition.materialIndex = definition.material != null && indexOf.TryGetValue(definition.material, out index) ? index : firstMaterial;
        }
        variant.materialIndicesResolved = true;
    }

    // Makes the materials drawn with, and decodes the stored images, once.
    public void LoadCollectionTextures()
    {
        if (materialInstances != null)
            return;
        if (definitions == null)
            definitions = new lumoSpriteDefinition[0];
        if (materials == null)
            materials = new Material[0];
        materialInstances = new Material[materials.Length];
        if (instantiateMaterials)
        {
            bool decoded = textureBytes != null && textureBytes.Length > 0;
            if (decoded)
                DecodeTextures();
            for (int i = 0; i < materials.Length; ++i)
            {
                Material copy = Object.Instantiate(materials[i]) as Material;
                materialInstances[i] = copy;
                if (decoded && copy != null)
                    UseDecodedTexture(copy, DecodedTextureIndex(i));
            }
            foreach (lumoSpriteDefinition definition in definitions)
                definition.runtimeMaterial = definition.materialIndex >= 0 && definition.materialIndex < materialInstances.Length
                    ? materialInstances[definition.materialIndex] : null;
        }
        else
        {
            for (int i = 0; i < materials.Length; ++i)
                materialInstances[i] = materials[i];
            foreach (lumoSpriteDefinition definition in definitions)
                definition.runtimeMaterial = definition.material;
        }
        SetBlendedMaterials();
    }

    // A built collection draws the sprites whose texels are all opaque with a
    // material that does not blend; under a tint with alpha below 1 they need
    // the collection's one blended material (its instance) again.
    void SetBlendedMaterials()
    {
        Material blended = null;
        if (material != null)
        {
            for (int i = 0; i < materials.Length && blended == null; ++i)
            {
                if (materials[i] == material)
                    blended = materialInstances[i];
            }
            if (blended == null && !instantiateMaterials)
                blended = material;
        }
        if (blended != null && DrawsOpaque(blended))
            blended = null;
        List<Material> opaque = new List<Material>();
        List<Material> notOpaque = new List<Material>();
        foreach (lumoSpriteDefinition definition in definitions)
        {
            Material drawn = definition.runtimeMaterial;
            bool isOpaque = false;
            if (blended != null && drawn != null && drawn != blended && !notOpaque.Contains(drawn))
            {
                isOpaque = opaque.Contains(drawn) || DrawsOpaque(drawn);
                (isOpaque ? opaque : notOpaque).Add(drawn);
            }
            definition.blendedMaterial = isOpaque ? blended : drawn;
        }
    }

    static bool DrawsOpaque(Material drawn)
    {
        return drawn.GetTag("RenderType", false, "") == "Opaque";
    }

    // An index outside the decoded textures uses the first one, once told.
    int DecodedTextureIndex(int materialIndex)
    {
        if (materialTextureIndices == null || materialTextureIndices.Length == 0)
            return 0;
        int index = materialIndex < materialTextureIndices.Length ? materialTextureIndices[materialIndex] : 0;
        if (index < 0 || index >= textureInstances.Length)
        {
            Debug.LogError("Sprite collection '" + collectionName + "': material " + materialIndex + " names image " + index +
                           " of " + textureInstances.Length + "; it uses image 0");
            return 0;
        }
        return index;
    }

    // Decoding the stored images and handing them to the material copies:
    // lumoSpriteCollectionDataImages.cs.
    partial void DecodeTextures();
    partial void UseDecodedTexture(Material copy, int textureIndex);

    // The next GetPlatformVariant resolves and sets up again.
    public void ForgetPlatformVariant()
    {
        if (platformVariant != null)
            platformVariant.DestroyTextureInstances();
        DestroyTextureInstances();
        if (platformVariant != null)
            platformVariant = null;
        materialInstances = null;
    }

    void DestroyTextureInstances()
    {
        if (textureInstances != null)
        {
            foreach (Texture2D texture in textureInstances)
            {
                if (texture != null)
                    Object.DestroyImmediate(texture);
            }
        }
        textureInstances = new Texture2D[0];
    }

    public void ReleaseTextures()
    {
        lumoSpriteCollectionData variant = GetPlatformVariant();
        if (variant.textures != null)
        {
            foreach (Texture texture in variant.textures)
                Resources.UnloadAsset((Texture2D)texture);
        }
        variant.DestroyTextureInstances();
    }

    void OnDestroy()
    {
        if (runtimeBuilt)
        {
            if (materials != null)
            {
                foreach (Material each in materials)
                {
                    if (each != null)
                        Object.DestroyImmediate(each);
                }
            }
        }
        else if (instantiateMaterials)
        {
            if (materialInstances != null)
            {
                foreach (Material each in materialInstances)
                {
                    if (each != null)
                        Object.DestroyImmediate(each);
                }
            }
            materialInstances = new Material[0];
            DestroyTextureInstances();
        }
        ForgetPlatformVariant();
    }
}
