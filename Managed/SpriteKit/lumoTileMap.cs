using System;
using System.Collections.Generic;
using ArdynEngine;
using Object = ArdynEngine.Object;

// A spawned tile prefab: the instance and the tile it stands for.
[Serializable]
public class lumoTileMapPrefabRecord
{
    public GameObject instance;
    public int x;
    public int y;
    public int layer;
}

// The kit's tile map: layers of sprite ids from one sprite collection in a
// rectangular or isometric grid, corner colours, and the build that turns
// them into engine objects (lumoTileMapBuild.cs). It converts between
// world positions and tiles and samples the corner colours.
public partial class lumoTileMap : MonoBehaviour, lumoSpriteCollectionInterface
{
    const int ForceBuild = 2;
    // The platform codes of the editing environment.
    const int EditorPlatformA = 0;
    const int EditorPlatformB = 7;

    // Kept with the data; the run time does not read it.
    public string editorNote = "";
    public lumoTileMapAsset mapAsset;
    public GameObject renderRoot;
    public lumoSpriteCollectionData collection;
    public lumoRuntime.TileMap.Layer[] layers;
    public lumoTileMapColorGrid colorGrid;
    public GameObject prefabHolder;
    public List<lumoTileMapPrefabRecord> prefabInstances = new List<lumoTileMapPrefabRecord>();
    // Kept with the data; the run time does not read it.
    public int editorValue;
    public int collectionBuildStamp;
    public int width = 128;
    public int height = 128;
    public int chunkSizeX = 32;
    public int chunkSizeY = 32;
    public bool editMode;

    public lumoSpriteCollectionData Collection
    {
        get { return collection; }
        set { collection = value; }
    }

    public lumoSpriteCollectionData CollectionVariant
    {
        get { return collection == null ? null : collection.GetPlatformVariant(); }
    }

    public bool EditMode { get { return editMode; } }
    public List<lumoTileMapPrefabRecord> PrefabInstances { get { return prefabInstances; } }

    public lumoRuntime.TileMap.Layer[] Layers
    {
        get { return layers; }
        set { layers = value; }
    }

    public lumoTileMapColorGrid ColorGrid
    {
        get { return colorGrid; }
        set { colorGrid = value; }
    }

    public GameObject PrefabHolder
    {
        get { return prefabHolder; }
        set { prefabHolder = value; }
    }

    void Awake()
    {
        bool stampMatches = true;
        lumoSpriteCollectionData variant = CollectionVariant;
        if (variant != null)
            stampMatches = variant.buildStamp == collectionBuildStamp && !variant.instantiateMaterials;
        int platform = Application.platform;
        if (platform == EditorPlatformA || platform == EditorPlatformB)
        {
            if ((Application.isPlaying && editMode) || !stampMatches)
                LeaveEditMode();
            else if (collection != null && mapAsset != null && renderRoot == null)
                Build(ForceBuild);
            return;
        }
        if (editMode)
        {
            Debug.LogError("TileMap " + name + " was saved in edit mode; it leaves edit mode and is built again now.");
            LeaveEditMode();
        }
        else if (!stampMatches)
            Build(ForceBuild);
        else if (collection != null && mapAsset != null && renderRoot == null)
            Build(ForceBuild);
    }

    void OnDestroy()
    {
        if (layers != null)
            foreach (lumoRuntime.TileMap.Layer layer in layers)
                if (layer != null)
                    layer.DestroyChunkObjects(this);
        if (renderRoot != null)
            lumoUtil.DestroyNow(renderRoot);
    }

    public void Build()
    {
        Build(0);
    }

    public void RebuildAll()
    {
        Build(ForceBuild);
    }

    public void Build(int flags)
    {
        if (mapAsset == null || collection == null)
            return;
        lumoSpriteCollectionData variant = CollectionVariant;
        int sprites = variant != null && variant.definitions != null ? variant.definitions.Length : 0;
        if (mapAsset.prefabBySprite == null)
            mapAsset.prefabBySprite = new GameObject[sprites];
        else if (mapAsset.prefabBySprite.Length != sprites)
        {
            GameObject[] resized = new GameObject[sprites];
            Array.Copy(mapAsset.prefabBySprite, resized, Math.Min(sprites, mapAsset.prefabBySprite.Length));
            mapAsset.prefabBySprite = resized;
        }
        lumoTileMapStatics.MatchLayersToSettings(this);
        if (variant != null)
            variant.InitMaterialIndices();
        bool force = (flags & ForceBuild) != 0 || (variant != null && variant.buildStamp != collectionBuildStamp);
        Dictionary<lumoRuntime.TileMap.Layer, bool> activeStates = new Dictionary<lumoRuntime.TileMap.Layer, bool>();
        foreach (lumoRuntime.TileMap.Layer layer in layers)
            if (layer != null && layer.gameObject != null && !activeStates.ContainsKey(layer))
                activeStates[layer] = layer.gameObject.activeSelf;
        BuildEngineObjects(force, activeStates);
        foreach (lumoRuntime.TileMap.Layer layer in layers)
            layer.MarkAllClean();
        if (colorGrid != null)
            colorGrid.MarkAllClean();
        if (variant != null)
            collectionBuildStamp = variant.buildStamp;
    }

    // The render objects, meshes, colliders and prefab instances of the
    // build's steps between the layer states and the clean-up.
    partial void BuildEngineObjects(bool force, Dictionary<lumoRuntime.TileMap.Layer, bool> activeStates);

    public bool ReferencesCollection(lumoSpriteCollectionData other)
    {
        return collection != null && (other == collection || other == collection.GetPlatformVariant());
    }

    public void LeaveEditMode()
    {
        editMode = false;
        ShowPrefabHolder(true);
        Build(ForceBuild);
        if (prefabHolder != null)
        {
            lumoUtil.DestroyNow(prefabHolder);
            prefabHolder = null;
        }
    }

    public void ShowPrefabHolder(bool show)
    {
        if (prefabHolder != null)
            lumoUtil.SetActiveIfChanged(prefabHolder, show);
    }

    lumoRuntime.TileMap.Layer LayerAt(int index)
    {
        return layers != null && index >= 0 && index < layers.Length ? layers[index] : null;
    }

    public int ReadTile(int x, int y, int layer)
    {
        lumoRuntime.TileMap.Layer found = LayerAt(layer);
        return found == null ? -1 : found.SpriteIdAt(x, y);
    }

    public int ReadTileFlags(int x, int y, int layer)
    {
        lumoRuntime.TileMap.Layer found = LayerAt(layer);
        return found == null ? 0 : found.FlagsAt(x, y);
    }

    // False when the layer or the tile lies outside the map.
    public bool WriteTile(int x, int y, int layer, int spriteId)
    {
        lumoRuntime.TileMap.Layer found = LayerAt(layer);
        return found != null && found.PutSprite(x, y, spriteId);
    }

    public bool WriteTileFlags(int x, int y, int layer, int flags)
    {
        lumoRuntime.TileMap.Layer found = LayerAt(layer);
        return found != null && found.PutFlags(x, y, flags);
    }

    public bool EraseTile(int x, int y, int layer)
    {
        lumoRuntime.TileMap.Layer found = LayerAt(layer);
        return found != null && found.EraseTile(x, y);
    }

    Vector3 ToLocal(Vector3 world)
    {
        return transform.InverseTransformPoint(world);
    }

    public bool TileFractionAtPoint(Vector3 position, out float fx, out float fy)
    {
        fx = fy = 0f;
        if (mapAsset == null)
            return false;
        Vector3 local = ToLocal(position);
        Vector3 size = mapAsset.cellSize, origin = mapAsset.cellOrigin;
        if (mapAsset.cellShape == 0)
        {
            fx = (local.x - origin.x) / size.x;
            fy = (local.y - origin.y) / size.y;
        }
        else if (mapAsset.cellShape == 1)
        {
            if (size.x == 0f)
                return false;
            double angle = Math.Atan2(size.y, size.x / 2f);
            fx = (local.x - origin.x) / size.x;
            fy = (local.y - origin.y) / size.y;
            float half = fy * 0.5f;
            int row = (int)half;
            float fracY = half - row;
            float fracX = fx % 1f;
            fx = (float)Math.Truncate(fx);
            fy = 2 * row;
            if (fracX > 0.5f)
            {
                if (fracY > 0.5f && Math.Atan2(1f - fracY, (fracX - 0.5f) * 2f) < angle)
                    fy += 1f;
                else if (fracY < 0.5f && Math.Atan2(fracY, (fracX - 0.5f) * 2f) < angle)
                    fy -= 1f;
            }
            else if (fracX < 0.5f)
            {
                if (fracY > 0.5f && Math.Atan2(fracY - 0.5f, fracX * 2f) > angle)
                {
                    fy += 1f;
                    fx -= 1f;
                }
                else if (fracY < 0.5f && Math.Atan2(fracY, (0.5f - fracX) * 2f) < angle)
                {
                    fy -= 1f;
                    fx -= 1f;
                }
            }
        }
        else
            return false;
        return fx >= 0f && fx < width && fy >= 0f && fy < height;
    }

    public bool TileAtPoint(Vector3 position, out int x, out int y)
    {
        float fx, fy;
        bool inside = TileFractionAtPoint(position, out fx, out fy);
        x = (int)fx;
        y = (int)fy;
        return inside;
    }

    public Vector3 PointOfTile(int x, int y)
    {
        Vector3 size = mapAsset.cellSize, origin = mapAsset.cellOrigin;
        float shift = mapAsset.cellShape == 1 && (y & 1) == 1 ? 0.5f : 0f;
        Vector3 local = new Vector3((x + shift) * size.x + origin.x, y * size.y + origin.y, 0f);
        return transform.TransformPoint(local);
    }

    public int SpriteIdAtPoint(Vector3 position, int layer)
    {
        lumoRuntime.TileMap.Layer found = LayerAt(layer);
        int x, y;
        if (found == null || !TileAtPoint(position, out x, out y))
            return -1;
        return found.SpriteIdAt(x, y);
    }

    // The corner colours of the tile under the position, blended across it.
    public Color ColorAtPoint(Vector3 position)
    {
        if (colorGrid == null || colorGrid.HasNoBlocks() || mapAsset == null)
            return Color.White;
        Vector3 local = ToLocal(position);
        Vector3 size = mapAsset.cellSize, origin = mapAsset.cellOrigin;
        float fx = (local.x - origin.x) / size.x, fy = (local.y - origin.y) / size.y;
        // A position left of or below the map is outside, not in tile 0.
        if (!(fx >= 0f && fy >= 0f && fx < width && fy < height))
            return colorGrid.blankColor;
        int x = (int)fx, y = (int)fy;
        int offset;
        lumoTileMapColorBlock block = colorGrid.LocateCorner(x, y, out offset);
        if (block == null || block.IsEmpty)
            return colorGrid.blankColor;
        int stride = chunkSizeX + 1;
        Color c00 = block.colors[offset], c10 = block.colors[offset + 1];
        Color c01 = block.colors[offset + stride], c11 = block.colors[offset + stride + 1];
        float u = (local.x - (x * size.x + origin.x)) / size.x;
        float v = (local.y - (y * size.y + origin.y)) / size.y;
        return Color.Lerp(Color.Lerp(c00, c10, u), Color.Lerp(c01, c11, u), v);
    }

    public lumoTileMapTileProperties PropertiesForSprite(int spriteId)
    {
        return mapAsset == null ? null : mapAsset.PropertiesForSprite(spriteId);
    }

    public int PrefabRecordCount()
    {
        return prefabInstances.Count;
    }

    public void PrefabRecordAt(int index, out int x, out int y, out int layer, out GameObject instance)
    {
        lumoTileMapPrefabRecord record = prefabInstances[index];
        x = record.x;
        y = record.y;
        layer = record.layer;
        instance = record.instance;
    }

    public void ReplacePrefabRecords(List<int> xs, List<int> ys, List<int> layerIndices, List<GameObject> instances)
    {
        List<lumoTileMapPrefabRecord> records = new List<lumoTileMapPrefabRecord>(instances.Count);
        for (int i = 0; i < instances.Count; ++i)
        {
            lumoTileMapPrefabRecord record = new lumoTileMapPrefabRecord();
            record.instance = instances[i];
            record.x = xs[i];
            record.y = ys[i];
            record.layer = layerIndices[i];
            records.Add(record);
        }
        prefabInstances = records;
    }

    public void DestroyNow(Object target)
    {
        lumoUtil.DestroyNow(target);
    }
}
