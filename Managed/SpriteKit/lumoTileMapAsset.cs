using System;
using System.Collections.Generic;
using ArdynEngine;

// The settings of one tile map layer.
[Serializable]
public class lumoTileMapLayerSettings
{
    public string name;
    public string sortingLayerName = "";
    public PhysicMaterial material3D;
    public PhysicsMaterial2D material2D;
    public int hash;
    public bool tintFromCorners = true;
    public bool withColliders = true;
    public float z = 0.1f;
    public int objectLayer;
    public int sortingOrder;
    public bool noRenderMesh;
}

// What a sprite id carries on a tile map besides its sprite.
[Serializable]
public class lumoTileMapTileProperties
{
    public string text = "";
    // Stored and kept; nothing reads them.
    public int reserved0;
    public int reserved1;
    // The tile's prefab instance is moved by the prefab's own position.
    public bool addPrefabPosition;
}

// The shareable settings of tile maps: tile geometry, emission order,
// layers, and a prefab and properties record per sprite id.
public class lumoTileMapAsset : ScriptableObject
{
    // The identity of the default layer.
    public const int DefaultLayerHash = 0x70D32B98;
    public const string DefaultLayerName = "Layer 0";

    public GameObject[] prefabBySprite;
    public lumoTileMapTileProperties[] propertiesBySprite;
    public List<lumoTileMapLayerSettings> layerSettings;
    public Vector3 cellSize = new Vector3(1f, 1f, 0f);
    public Vector3 cellOrigin;
    // 0 rectangular, 1 isometric.
    public int cellShape;
    public int drawOrder;
    public bool absoluteLayerDepth;
    public bool applySortingLayers;

    public lumoTileMapAsset()
    {
        prefabBySprite = new GameObject[0];
        propertiesBySprite = new lumoTileMapTileProperties[0];
        layerSettings = new List<lumoTileMapLayerSettings>();
    }

    public int LayerCount()
    {
        if (layerSettings == null || layerSettings.Count == 0)
            CreateDefaultLayer();
        return layerSettings.Count;
    }

    public lumoTileMapLayerSettings[] LayerSettingsArray()
    {
        if (layerSettings == null || layerSettings.Count == 0)
            CreateDefaultLayer();
        return layerSettings.ToArray();
    }

    public void CreateDefaultLayer()
    {
        lumoTileMapLayerSettings layer = new lumoTileMapLayerSettings();
        layer.name = DefaultLayerName;
        layer.hash = DefaultLayerHash;
        layer.z = 0f;
        layerSettings = new List<lumoTileMapLayerSettings>();
        layerSettings.Add(layer);
    }

    public lumoTileMapTileProperties PropertiesForSprite(int spriteId)
    {
        if (propertiesBySprite == null || spriteId < 0 || spriteId >= propertiesBySprite.Length)
            return null;
        return propertiesBySprite[spriteId];
    }

    public lumoTileMapTileProperties[] FitPropertiesArray(int count)
    {
        if (propertiesBySprite != null && propertiesBySprite.Length == count)
            return propertiesBySprite;
        lumoTileMapTileProperties[] fitted = new lumoTileMapTileProperties[Math.Max(count, 0)];
        if (propertiesBySprite != null)
            Array.Copy(propertiesBySprite, fitted, Math.Min(propertiesBySprite.Length, fitted.Length));
        for (int i = 0; i < fitted.Length; ++i)
            if (fitted[i] == null)
                fitted[i] = new lumoTileMapTileProperties();
        propertiesBySprite = fitted;
        return propertiesBySprite;
    }

    // The shift, in tiles, of every odd map row.
    public Vector2 OddRowShift()
    {
        return cellShape == 1 ? new Vector2(0.5f, 0f) : new Vector2(0f, 0f);
    }
}
