using System;
using System.Collections.Generic;
using ArdynEngine;

// How a sprite collection is built from its source textures. The running
// game builds nothing from it; it exists so that stored scenes holding one
// load, and older stored versions are brought to the current one when it
// wakes.
public class lumoSpriteCollectionSource : MonoBehaviour
{
    public const int CurrentVersion = 4;

    public lumoSpriteSourceDefinition[] sourceDefinitions = new lumoSpriteSourceDefinition[0];
    // The texture list of versions before 3, moved into the definitions.
    public Texture[] oldTextures;
    public lumoSpriteCollectionSize sizeRule = lumoSpriteCollectionSize.StandardDensity;
    // Sizing of versions before 4.
    public bool legacyPixelPerfect;
    public float legacyViewHalfHeight = 10f;
    public int legacyScreenHeight = 640;
    public int maxTextureWidth = 2048;
    public int maxTextureHeight = 2048;
    public int maxAtlasSize = 2048;
    public TextAsset[] textureAssets = new TextAsset[0];
    public List<lumoSourceNamedObject> fonts = new List<lumoSourceNamedObject>();
    public float globalScale = 1f;
    public float globalTextureScale = 1f;
    public int atlasPadding = 1;
    public int atlasSpacing = 1;
    public int sizingMode = 1;
    public float colliderThickness = 0.1f;
    public float physicsScale = 1f;
    public bool useSizeRule = true;
    public bool allowMultipleAtlases = true;
    public List<lumoSourceObjectPair> platforms = new List<lumoSourceObjectPair>();
    public int version;

    void Awake()
    {
        Upgrade();
    }

    // Brings a stored older version to the current one; false when there
    // was nothing to do.
    public bool Upgrade()
    {
        if (version == CurrentVersion)
            return false;
        Debug.Log("lumoSpriteCollectionSource '" + name + "': upgrading stored data of version " + version);
        if (version == 0)
        {
            sizingMode = legacyPixelPerfect ? 0 : 1;
            useSizeRule = true;
        }
        if (version < 3)
        {
            if (oldTextures != null && sourceDefinitions != null && oldTextures.Length == sourceDefinitions.Length)
            {
                for (int i = 0; i < sourceDefinitions.Length; ++i)
                    sourceDefinitions[i].texture = oldTextures[i];
            }
            oldTextures = null;
        }
        if (version < 4)
            sizeRule.SetFromLegacySettings(legacyPixelPerfect, legacyViewHalfHeight, legacyScreenHeight);
        version = CurrentVersion;
        return true;
    }
}
