using System;
using System.Collections.Generic;
using ArdynEngine;

// The tile map's engine objects: the render root, one object per layer and
// one per chunk, placed in the asset's draw order.
public static partial class lumoTileMapStatics
{
    public const string RenderRootSuffix = " render data";
    public const string ChunkNamePrefix = "Chunk ";
    public const string NameSeparator = "_";
    const string UnknownSortOrder = "Unsupported sortOrder";
    const float ChunkDepthStep = 0.000001f;

    // The loops of a draw order: rows outside, columns inside; each loop
    // runs from its start by its step until it reaches its end.
    public static void EmissionOrder(int sortOrder, int nx, int ny, out int x0, out int x1, out int dx, out int y0,
                                     out int y1, out int dy)
    {
        if (sortOrder < 0 || sortOrder > 3)
        {
            Debug.LogError(UnknownSortOrder);
            sortOrder = 0;
        }
        bool columnsDown = sortOrder == 2 || sortOrder == 3;
        bool rowsDown = sortOrder == 1 || sortOrder == 3;
        x0 = columnsDown ? nx - 1 : 0;
        x1 = columnsDown ? -1 : nx;
        dx = columnsDown ? -1 : 1;
        y0 = rowsDown ? ny - 1 : 0;
        y1 = rowsDown ? -1 : ny;
        dy = rowsDown ? -1 : 1;
    }

    public static Vector3 ChunkOffset(lumoTileMap tileMap, int firstColumn, int firstRow)
    {
        Vector3 cell = tileMap.mapAsset.cellSize;
        return new Vector3(cell.x * firstColumn, cell.y * firstRow, 0f);
    }

    static bool Same(Vector3 a, Vector3 b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }

    // Only what differs is written: a moved transform or a new engine
    // layer makes the physics world refresh every collider on the object.
    static void Place(GameObject target, Vector3 localPosition, int engineLayer)
    {
        Transform t = target.transform;
        if (!Same(t.localPosition, localPosition))
            t.localPosition = localPosition;
        Quaternion r = t.localRotation;
        if (r.x != 0f || r.y != 0f || r.z != 0f || r.w != 1f)
            t.localRotation = Quaternion.Identity;
        if (!Same(t.localScale, Vector3.One))
            t.localScale = Vector3.One;
        if (target.layer != engineLayer)
            target.layer = engineLayer;
    }

    public static string ChunkName(int cx, int cy)
    {
        return ChunkNamePrefix + cy + NameSeparator + cx;
    }

    public static void SyncRenderObjects(lumoTileMap tileMap, bool editMode,
                                         Dictionary<lumoRuntime.TileMap.Layer, bool> activeStates)
    {
        if (tileMap.renderRoot == null)
            tileMap.renderRoot = lumoUtil.MakeGameObject(tileMap.name + RenderRootSuffix);
        Vector3 mapPosition = tileMap.transform.position;
        if (!Same(tileMap.renderRoot.transform.position, mapPosition))
            tileMap.renderRoot.transform.position = mapPosition;

        lumoTileMapAsset asset = tileMap.mapAsset;
        lumoTileMapLayerSettings[] settingsArray = asset.LayerSettingsArray();
        float runningZ = 0f;
        lumoRuntime.TileMap.Layer[] layers = tileMap.layers;
        for (int i = 0; i < layers.Length; ++i)
        {
            lumoRuntime.TileMap.Layer layer = layers[i];
            lumoTileMapLayerSettings settings = settingsArray[i];
            if (i > 0)
                runningZ -= settings.z;

            if (layer.HasNoChunks() && layer.gameObject != null)
            {
                lumoUtil.DestroyNow(layer.gameObject);
                layer.gameObject = null;
            }
            else if (!layer.HasNoChunks() && layer.gameObject == null)
            {
                layer.gameObject = lumoUtil.MakeGameObject("");
                lumoUtil.ReparentTransform(layer.gameObject.transform, tileMap.renderRoot.transform);
            }

            if (layer.gameObject != null)
            {
                GameObject layerObject = layer.gameObject;
                bool recorded;
                if (!editMode && activeStates.TryGetValue(layer, out recorded))
                    lumoUtil.SetActiveIfChanged(layerObject, recorded);
                if (layerObject.name != settings.name)
                    layerObject.name = settings.name;
                Place(layerObject, new Vector3(0f, 0f, asset.absoluteLayerDepth ? -settings.z : runningZ),
                      settings.objectLayer);
            }

            // A layer without chunks has no chunk objects to keep, in any mode.
            if (layer.HasNoChunks())
                continue;
            int x0, x1, dx, y0, y1, dy;
            EmissionOrder(asset.drawOrder, layer.chunkColumns, layer.chunkRows, out x0, out x1, out dx, out y0, out y1,
                          out dy);
            float chunkZ = 0f;
            for (int cy = y0; cy != y1; cy += dy)
            {
                for (int cx = x0; cx != x1; cx += dx)
                {
                    lumoTileMapSpriteChunk chunk = layer.ChunkAt(cx, cy);
                    bool empty = chunk.HasNoTiles() && !editMode;
                    if (empty && chunk.OwnsEngineObjects())
                        chunk.DestroyEngineObjects(tileMap);
                    else if (!empty && chunk.gameObject == null)
                    {
                        chunk.gameObject = lumoUtil.MakeGameObject(ChunkName(cx, cy));
                        lumoUtil.ReparentTransform(chunk.gameObject.transform, layer.gameObject.transform);
                        chunk.gameObject.AddComponent<MeshFilter>();
                        chunk.gameObject.AddComponent<MeshRenderer>();
                        chunk.mesh = lumoUtil.MakeMesh();
                        chunk.gameObject.GetComponent<MeshFilter>().sharedMesh = chunk.mesh;
                    }
                    if (chunk.gameObject != null)
                    {
                        Vector3 offset = ChunkOffset(tileMap, cx * layer.chunkSizeX, cy * layer.chunkSizeY);
                        offset.z += chunkZ;
                        Place(chunk.gameObject, offset, settings.objectLayer);
                        if (editMode)
                            chunk.DestroyColliders(tileMap);
                    }
                    chunkZ -= ChunkDepthStep;
                }
            }
        }
    }
}
