using System;
using System.Collections.Generic;
using ArdynEngine;

// Chunk meshes of a tile map: every tile's sprite geometry moved by its
// flags, tinted by the corner colours and gathered into one sub-mesh per
// material in use.
public static class lumoTileMapMeshBuilder
{
    public static void Build(lumoTileMap tileMap, bool editMode, bool force)
    {
        bool skipPrefabTiles = !editMode;
        bool incremental = !force;
        lumoTileMapAsset asset = tileMap.mapAsset;
        lumoTileMapLayerSettings[] settingsArray = asset.LayerSettingsArray();
        lumoTileMapColorGrid grid = tileMap.colorGrid;
        int layerCount = asset.LayerCount();
        for (int i = 0; i < layerCount; ++i)
        {
            lumoRuntime.TileMap.Layer layer = tileMap.layers[i];
            if (layer.HasNoChunks())
                continue;
            lumoTileMapLayerSettings settings = settingsArray[i];
            bool tintFromCorners = grid != null && !grid.HasNoBlocks() && settings.tintFromCorners;
            bool applySortingLayers = asset.applySortingLayers;
            for (int cy = 0; cy < layer.chunkRows; ++cy)
            {
                for (int cx = 0; cx < layer.chunkColumns; ++cx)
                {
                    lumoTileMapSpriteChunk chunk = layer.ChunkAt(cx, cy);
                    lumoTileMapColorBlock block = grid != null ? grid.BlockAt(cx, cy) : null;
                    bool colourDirty = block != null && block.dirty;
                    if (incremental && !colourDirty && !chunk.dirty)
                        continue;
                    if (chunk.mesh != null)
                        chunk.mesh.Clear();
                    if (chunk.HasNoTiles())
                        continue;
                    if (!editMode && settings.noRenderMesh)
                        continue;
                    BuildChunk(tileMap, chunk, block, tintFromCorners, skipPrefabTiles, cx * layer.chunkSizeX,
                               cy * layer.chunkSizeY);
                    if (chunk.gameObject != null && applySortingLayers)
                    {
                        Renderer renderer = chunk.gameObject.GetComponent<Renderer>();
                        if (renderer != null)
                        {
                            renderer.sortingLayerName = settings.sortingLayerName;
                            renderer.sortingOrder = settings.sortingOrder;
                        }
                    }
                }
            }
        }
    }

    public static void BuildChunk(lumoTileMap tileMap, lumoTileMapSpriteChunk chunk, lumoTileMapColorBlock block,
                                  bool tintFromCorners, bool skipPrefabTiles, int firstColumn, int firstRow)
    {
        lumoTileMapAsset asset = tileMap.mapAsset;
        lumoSpriteCollectionData variant = tileMap.CollectionVariant;
        lumoSpriteDefinition[] definitions = variant.definitions;
        int n = definitions.Length;
        int materialCount = variant.materials != null ? variant.materials.Length : 0;
        int chunkSizeX = tileMap.chunkSizeX, chunkSizeY = tileMap.chunkSizeY;
        int stride = chunkSizeX + 1;

        List<Vector3> vertices = new List<Vector3>();
        List<Color> colours = new List<Color>();
        List<Vector2> uvs = new List<Vector2>();
        List<int>[] indexLists = new List<int>[materialCount];
        for (int m = 0; m < materialCount; ++m)
            indexLists[m] = new List<int>();

        lumoSpriteDefinition named = variant.FirstNamedDefinition;
        bool buildNormals = named != null && named.vertexNormals != null && named.vertexNormals.Length > 0;
        Color32 clear = tintFromCorners && tileMap.colorGrid != null ? (Color32)tileMap.colorGrid.blankColor
                                                                       : (Color32)Color.White;
        Color clearColour = clear;
        if (block == null || block.IsEmpty)
            tintFromCorners = false;
        float offsetX = asset.OddRowShift().x;
        Vector3 cell = asset.cellSize;

        int x0, x1, dx, y0, y1, dy;
        lumoTileMapStatics.EmissionOrder(asset.drawOrder, chunkSizeX, chunkSizeY, out x0, out x1, out dx, out y0,
                                         out y1, out dy);
        for (int ly = y0; ly != y1; ly += dy)
        {
            for (int lx = x0; lx != x1; lx += dx)
            {
                float shift = ((firstRow + ly) & 1) * offsetX;
                int tile = chunk.tileValues[ly * chunkSizeX + lx];
                int id = lumoTileMapStatics.SpriteIdOf(tile);
                bool flipX = lumoTileMapStatics.HasFlag(tile, lumoTileMapStatics.FlipX);
                bool flipY = lumoTileMapStatics.HasFlag(tile, lumoTileMapStatics.FlipY);
                bool rot90 = lumoTileMapStatics.HasFlag(tile, lumoTileMapStatics.Rot90);
                Vector3 tilePos = new Vector3(cell.x * (lx + shift), cell.y * ly, 0f);
                if (id < 0 || id >= n)
                    continue;
                if (skipPrefabTiles && lumoTileMapStatics.HasTilePrefab(asset, id))
                    continue;
                lumoSpriteDefinition def = definitions[id];
                if (def.vertexPositions == null || def.triangleIndices == null)
                    continue;
                int baseIndex = vertices.Count;
                for (int k = 0; k < def.vertexPositions.Length; ++k)
                {
                    Vector3 p = lumoTileMapStatics.TransformByFlags(tileMap, def.vertexPositions[k], flipX, flipY, rot90);
                    Color colour;
                    if (tintFromCorners)
                    {
                        int at = ly * stride + lx;
                        Color c00 = block.colors[at], c10 = block.colors[at + 1];
                        Color c01 = block.colors[at + stride], c11 = block.colors[at + stride + 1];
                        Vector3 a = p - def.fullBounds[0] + 0.5f * cell;
                        float u = Mathf.Clamp(a.x / cell.x, 0f, 1f);
                        float v = Mathf.Clamp(a.y / cell.y, 0f, 1f);
                        colour = Color.Lerp(Color.Lerp(c00, c10, u), Color.Lerp(c01, c11, u), v);
                    }
                    else
                        colour = clearColour;
                    colours.Add(colour);
                    vertices.Add(tilePos + p);
                    uvs.Add(def.vertexUvs != null && k < def.vertexUvs.Length ? def.vertexUvs[k] : new Vector2(0f, 0f));
                }
                if (def.materialIndex < 0 || def.materialIndex >= materialCount)
                    continue;
                bool reverse = flipX ^ flipY;
                List<int> indices = indexLists[def.materialIndex];
                int count = def.triangleIndices.Length;
                for (int i = 0; i < count; ++i)
                    indices.Add(baseIndex + def.triangleIndices[reverse ? count - 1 - i : i]);
            }
        }

        if (chunk.mesh == null)
            chunk.mesh = lumoUtil.MakeMesh();
        Mesh mesh = chunk.mesh;
        mesh.vertices = vertices.ToArray();
        mesh.uv = uvs.ToArray();
        mesh.colors = colours.ToArray();

        Material[] instances = variant.MaterialInstances;
        List<Material> used = new List<Material>();
        List<int[]> usedIndices = new List<int[]>();
        for (int m = 0; m < materialCount; ++m)
        {
            if (indexLists[m].Count == 0)
                continue;
            used.Add(instances != null && m < instances.Length ? instances[m] : null);
            usedIndices.Add(indexLists[m].ToArray());
        }
        if (used.Count > 0)
        {
            mesh.subMeshCount = used.Count;
            if (chunk.gameObject != null)
            {
                Renderer renderer = chunk.gameObject.GetComponent<Renderer>();
                if (renderer != null)
                    renderer.sharedMaterials = used.ToArray();
            }
            for (int s = 0; s < usedIndices.Count; ++s)
                mesh.SetTriangles(usedIndices[s], s);
        }
        mesh.RecalculateBounds();
        if (buildNormals)
            mesh.RecalculateNormals();
        if (chunk.gameObject != null)
        {
            MeshFilter filter = chunk.gameObject.GetComponent<MeshFilter>();
            if (filter != null)
                filter.sharedMesh = mesh;
        }
    }
}
