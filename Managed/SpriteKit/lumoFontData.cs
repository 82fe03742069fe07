using System;
using System.Collections.Generic;
using ArdynEngine;
using Object = ArdynEngine.Object;

// What text layout needs of a bitmap font at run time: the characters (by
// code in an array, or in a dictionary), kerning, line height, the material
// and the gradient texture set-up, and the per-platform variants. Text
// meshes draw with the platform variant.
public class lumoFontData : MonoBehaviour
{
    // Stands in for a character of a dictionary font that has neither the
    // character nor character 0: a quad of no size.
    static readonly lumoFontChar kNoCharacter = new lumoFontChar();

    public lumoFontChar[] chars;
    public List<int> charDictKeys;
    public List<lumoFontChar> charDictValues;
    public string[] platformNames;
    public string[] platformGuids;
    [NonSerialized] lumoFontData platformVariant;
    public lumoSpriteCollectionData spriteCollection;
    [NonSerialized] Dictionary<int, lumoFontChar> charDict = null;
    public lumoFontKerning[] kerningPairs;
    public Material material;
    [NonSerialized] public Material materialInstance;
    // 1 or more: pixel-perfect sizing of text meshes; 2 or more: centred
    // text snaps to texels.
    public int version;
    public float lineHeight;
    public bool usesPlatformVariants;
    public bool needMaterialInstance;
    // Each glyph lives in one colour channel of the texture.
    public bool isPacked;
    public bool premultipliedAlpha;
    public bool useDictionary;
    // A gradient texture addressed through uv2, gradientCount side by side.
    public bool textureGradient;
    public int gradientCount = 1;
    // One font-texture texel in font units; zero disables word wrapping.
    public Vector2 texelSize;
    public float reciprocalOrthoSize = 1f;
    public float halfReferenceHeight = 1f;

    public lumoFontData GetPlatformVariant()
    {
        if (platformVariant == null || platformVariant.materialInstance == null)
        {
            if (!usesPlatformVariants)
                platformVariant = this;
            else
                platformVariant = lumoSystem.LoadResourceByGUID<lumoFontData>(lumoSystem.VariantGuid(platformNames, platformGuids));
            if (platformVariant != null)
                platformVariant.InitMaterial();
        }
        return platformVariant;
    }

    public void InitMaterial()
    {
        if (!needMaterialInstance)
        {
            materialInstance = material;
            return;
        }
        if (spriteCollection != null)
        {
            lumoSpriteCollectionData variant = spriteCollection.GetPlatformVariant();
            Material[] materials = variant.materials;
            Material[] instances = variant.MaterialInstances;
            for (int i = 0; i < materials.Length; ++i)
            {
                if (materials[i] == material)
                {
                    materialInstance = instances[i];
                    return;
                }
            }
            Debug.LogError("lumoFontData '" + name + "': its sprite collection has no instance of the font's material");
            return;
        }
        // A font without a material has nothing to copy.
        if (material == null)
            return;
        materialInstance = Object.Instantiate(material) as Material;
        if (materialInstance != null)
            materialInstance.hideFlags = 4;
    }

    public void ForgetPlatformVariant()
    {
        if (usesPlatformVariants && platformVariant != null)
            platformVariant = null;
        materialInstance = null;
    }

    void OnDestroy()
    {
        if (needMaterialInstance && spriteCollection == null && materialInstance != null)
            Object.DestroyImmediate(materialInstance);
    }

    public void InitDictionary()
    {
        if (!useDictionary || charDict != null)
            return;
        charDict = new Dictionary<int, lumoFontChar>(charDictKeys.Count);
        for (int i = 0; i < charDictKeys.Count; ++i)
            charDict.Add(charDictKeys[i], charDictValues[i]);
    }

    public void SetDictionary(Dictionary<int, lumoFontChar> map)
    {
        charDictKeys = new List<int>(map.Keys);
        charDictValues = new List<lumoFontChar>();
        foreach (int key in charDictKeys)
            charDictValues.Add(map[key]);
    }

    // The record of a character code: code 0's for a code the font has no
    // record for. The code drawn comes back in resolved.
    public lumoFontChar GetChar(int code, out int resolved)
    {
        if (useDictionary)
        {
            InitDictionary();
            lumoFontChar found;
            if (charDict.TryGetValue(code, out found))
            {
                resolved = code;
                return found;
            }
            resolved = 0;
            return charDict.TryGetValue(0, out found) ? found : kNoCharacter;
        }
        resolved = code >= 0 && code < chars.Length ? code : 0;
        return chars[resolved];
    }

    // The first pair in array order for the two characters, 0 without one.
    public float KerningAmount(int first, int second)
    {
        if (kerningPairs == null)
            return 0f;
        foreach (lumoFontKerning pair in kerningPairs)
        {
            if (pair.c0 == first && pair.c1 == second)
                return pair.amount;
        }
        return 0f;
    }
}
