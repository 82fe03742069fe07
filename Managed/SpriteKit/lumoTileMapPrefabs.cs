using System;
using System.Collections.Generic;
using ArdynEngine;
using Object = ArdynEngine.Object;

// Prefab instances of a tile map: a tile whose sprite has a prefab is an
// instance under its chunk object, remembered by a record so that later
// builds reuse it.
public static partial class lumoTileMapStatics
{
    public const string PrefabHolderName = "Prefabs";

    static List<int> prefabXs = new List<int>();
    static List<int> prefabYs = new List<int>();
    static List<int> prefabLayers = new List<int>();
    static List<GameObject> prefabObjects = new List<GameObject>();

    public static void PlacePrefabs(lumoTileMap tileMap, bool force)
    {
        prefabXs = new List<int>();
        prefabYs = new List<int>();
        prefabLayers = new List<int>();
        prefabObjects = new List<GameObject>();
        lumoTileMapAsset asset = tileMap.mapAsset;
        int[] counts = new int[asset.prefabBySprite != null ? asset.prefabBySprite.Length : 0];
        lumoTileMapLayerSettings[] settingsArray = asset.LayerSettingsArray();
        // The chunks this pass visits, by layer and chunk index: the records
        // of all other chunks are kept as they are. Sets are dictionaries here:
        // HashSet would load System.Core and System into the player for them.
        Dictionary<long, bool> visited = new Dictionary<long, bool>();
        lumoRuntime.TileMap.Layer[] layers = tileMap.layers;
        for (int i = 0; i < layers.Length; ++i)
        {
            lumoRuntime.TileMap.Layer layer = layers[i];
            if (layer.HasNoChunks() || settingsArray[i].noRenderMesh)
                continue;
            for (int cy = 0; cy < layer.chunkRows; ++cy)
            {
                for (int cx = 0; cx < layer.chunkColumns; ++cx)
                {
                    lumoTileMapSpriteChunk chunk = layer.ChunkAt(cx, cy);
                    if (chunk.HasNoTiles() || !(force || chunk.dirty))
                        continue;
                    visited[ChunkKey(i, cy * layer.chunkColumns + cx)] = true;
                    PlaceChunkPrefabs(tileMap, chunk, cx * layer.chunkSizeX, cy * layer.chunkSizeY, i, counts);
                }
            }
        }

        // Records of the chunks left alone stay; an earlier instance of a
        // visited chunk that no tile took again is gone with its tile.
        List<int> xs = new List<int>(), ys = new List<int>(), layerIndices = new List<int>();
        List<GameObject> instances = new List<GameObject>();
        Dictionary<GameObject, bool> placed = new Dictionary<GameObject, bool>();
        foreach (GameObject instance in prefabObjects)
            placed[instance] = true;
        for (int r = 0; r < tileMap.PrefabRecordCount(); ++r)
        {
            int x, y, layerIndex;
            GameObject instance;
            tileMap.PrefabRecordAt(r, out x, out y, out layerIndex, out instance);
            if (instance == null || placed.ContainsKey(instance))
                continue;
            lumoRuntime.TileMap.Layer layer = layerIndex >= 0 && layerIndex < layers.Length ? layers[layerIndex] : null;
            bool inVisitedChunk = layer != null && !layer.HasNoChunks() && layer.IsInside(x, y) &&
                                  visited.ContainsKey(ChunkKey(layerIndex,
                                                            (y / layer.chunkSizeY) * layer.chunkColumns +
                                                                x / layer.chunkSizeX));
            if (force || inVisitedChunk)
            {
                if (inVisitedChunk)
                    lumoUtil.DestroyNow(instance);
                continue;
            }
            xs.Add(x);
            ys.Add(y);
            layerIndices.Add(layerIndex);
            instances.Add(instance);
        }
        xs.AddRange(prefabXs);
        ys.AddRange(prefabYs);
        layerIndices.AddRange(prefabLayers);
        instances.AddRange(prefabObjects);
        tileMap.ReplacePrefabRecords(xs, ys, layerIndices, instances);
    }

    static long ChunkKey(int layer, int chunk)
    {
        return ((long)layer << 32) | (uint)chunk;
    }

    public static void PlaceChunkPrefabs(lumoTileMap tileMap, lumoTileMapSpriteChunk chunk, int firstColumn,
                                         int firstRow, int layerIndex, int[] counts)
    {
        lumoTileMapAsset asset = tileMap.mapAsset;
        Transform parent = chunk.gameObject != null ? chunk.gameObject.transform : null;
        float offsetX = asset.OddRowShift().x;
        Vector3 cell = asset.cellSize;
        for (int ly = 0; ly < tileMap.chunkSizeY; ++ly)
        {
            for (int lx = 0; lx < tileMap.chunkSizeX; ++lx)
            {
                float shift = ((firstRow + ly) & 1) * offsetX;
                int id = SpriteIdOf(chunk.tileValues[ly * tileMap.chunkSizeX + lx]);
                if (!HasTilePrefab(asset, id))
                    continue;
                counts[id] += 1;
                GameObject prefab = asset.prefabBySprite[id];
                GameObject instance = RecordedPrefabAt(tileMap, firstColumn + lx, firstRow + ly, layerIndex);
                bool existed = instance != null;
                if (!existed)
                    instance = Object.Instantiate(prefab, Vector3.Zero, Quaternion.Identity) as GameObject;
                if (instance == null)
                    continue;
                Vector3 pos = new Vector3(cell.x * (lx + shift), cell.y * ly, 0f);
                lumoTileMapTileProperties properties = asset.PropertiesForSprite(id);
                if (properties != null && properties.addPrefabPosition)
                    pos += prefab.transform.position;
                if (!existed)
                    instance.name = prefab.name + NameSeparator + counts[id];
                lumoUtil.ReparentTransform(instance.transform, parent);
                instance.transform.localPosition = pos;
                prefabXs.Add(firstColumn + lx);
                prefabYs.Add(firstRow + ly);
                prefabLayers.Add(layerIndex);
                prefabObjects.Add(instance);
            }
        }
    }

    // The first record of the tile; the records are those from before the
    // current pass.
    public static GameObject RecordedPrefabAt(lumoTileMap tileMap, int x, int y, int layerIndex)
    {
        for (int r = 0; r < tileMap.PrefabRecordCount(); ++r)
        {
            int rx, ry, rl;
            GameObject instance;
            tileMap.PrefabRecordAt(r, out rx, out ry, out rl, out instance);
            if (rx == x && ry == y && rl == layerIndex)
                return instance;
        }
        return null;
    }

    // Before a forced rebuild destroys the children of the chunk objects:
    // recorded instances under chunks, and those whose tile still shows
    // their prefab, move to the prefab holder; the other records go.
    public static void ParkPrefabs(lumoTileMap tileMap)
    {
        if (tileMap.renderRoot == null)
            return;
        if (tileMap.prefabHolder == null)
        {
            tileMap.prefabHolder = lumoUtil.MakeGameObject(PrefabHolderName);
            Transform holder = tileMap.prefabHolder.transform;
            lumoUtil.ReparentTransform(holder, tileMap.renderRoot.transform);
            holder.localPosition = Vector3.Zero;
            holder.localRotation = Quaternion.Identity;
            holder.localScale = Vector3.One;
        }
        int count = tileMap.PrefabRecordCount();
        bool[] marked = new bool[count];
        GameObject[] recorded = new GameObject[count];
        for (int r = 0; r < count; ++r)
        {
            int x, y, l;
            tileMap.PrefabRecordAt(r, out x, out y, out l, out recorded[r]);
        }
        foreach (lumoRuntime.TileMap.Layer layer in tileMap.layers)
        {
            if (layer.HasNoChunks())
                continue;
            foreach (lumoTileMapSpriteChunk chunk in layer.chunkGrid.chunks)
            {
                if (chunk.gameObject == null)
                    continue;
                Transform t = chunk.gameObject.transform;
                for (int c = 0; c < t.childCount; ++c)
                {
                    GameObject child = t.GetChild(c).gameObject;
                    for (int r = 0; r < count; ++r)
                        if (recorded[r] != null && recorded[r] == child)
                        {
                            marked[r] = true;
                            break;
                        }
                }
            }
        }
        lumoTileMapAsset asset = tileMap.mapAsset;
        List<int> xs = new List<int>(), ys = new List<int>(), layerIndices = new List<int>();
        List<GameObject> instances = new List<GameObject>();
        for (int r = 0; r < count; ++r)
        {
            int x, y, l;
            GameObject instance;
            tileMap.PrefabRecordAt(r, out x, out y, out l, out instance);
            if (!marked[r])
                marked[r] = x >= 0 && x < tileMap.width && y >= 0 && y < tileMap.height &&
                            HasTilePrefab(asset, tileMap.ReadTile(x, y, l));
            if (!marked[r])
                continue;
            xs.Add(x);
            ys.Add(y);
            layerIndices.Add(l);
            instances.Add(instance);
            if (instance != null)
                lumoUtil.ReparentTransform(instance.transform, tileMap.prefabHolder.transform);
        }
        tileMap.ReplacePrefabRecords(xs, ys, layerIndices, instances);
    }
}
