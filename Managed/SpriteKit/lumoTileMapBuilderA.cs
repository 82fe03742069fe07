using System;
using System.Collections.Generic;
using ArdynEngine;

// 3D chunk colliders of a tile map: one MeshCollider per chunk holding the
// tiles' box and mesh collider shapes, with close vertices welded and the
// triangles two tiles share (the walls between them) removed.
public static class lumoTileMapBuilderA
{
    const float WeldDistance = 0.01f;

    // Corners in the order (min,min,min), (min,min,max), (max,min,min),
    // (max,min,max), (min,max,min), (min,max,max), (max,max,min),
    // (max,max,max); the four side walls of the box, two triangles each.
    static readonly int[] BoxTriangles = {
        0, 2, 1, 1, 2, 3, // y = min
        4, 5, 6, 5, 7, 6, // y = max
        0, 1, 4, 1, 5, 4, // x = min
        2, 6, 3, 3, 6, 7, // x = max
    };

    public static void Build(lumoTileMap tileMap, bool force)
    {
        bool incremental = !force;
        lumoTileMapLayerSettings[] settingsArray = tileMap.mapAsset.LayerSettingsArray();
        lumoRuntime.TileMap.Layer[] layers = tileMap.layers;
        for (int i = 0; i < layers.Length; ++i)
        {
            lumoRuntime.TileMap.Layer layer = layers[i];
            lumoTileMapLayerSettings settings = settingsArray[i];
            if (layer.HasNoChunks() || !settings.withColliders)
                continue;
            for (int cy = 0; cy < layer.chunkRows; ++cy)
            {
                for (int cx = 0; cx < layer.chunkColumns; ++cx)
                {
                    lumoTileMapSpriteChunk chunk = layer.ChunkAt(cx, cy);
                    if ((incremental && !chunk.dirty) || chunk.HasNoTiles())
                        continue;
                    BuildChunk(tileMap, chunk, cx * layer.chunkSizeX, cy * layer.chunkSizeY);
                    if (chunk.meshCollider != null)
                        chunk.meshCollider.sharedMaterial = settings.material3D;
                }
            }
        }
    }

    public static void BuildChunk(lumoTileMap tileMap, lumoTileMapSpriteChunk chunk, int firstColumn, int firstRow)
    {
        Vector3[] vertices;
        int[] indices;
        CollectChunkGeometry(tileMap, chunk, firstColumn, firstRow, out vertices, out indices);
        if (indices.Length > 6)
        {
            vertices = MergeCloseVertices(vertices, indices);
            indices = DropSharedTriangles(indices);
        }
        if (chunk.edgeColliders != null)
        {
            foreach (EdgeCollider2D edge in chunk.edgeColliders)
                if (edge != null)
                    lumoUtil.DestroyNow(edge);
            chunk.edgeColliders.Clear();
        }
        if (vertices.Length > 0 && chunk.gameObject != null)
        {
            if (chunk.collisionMesh != null)
                tileMap.DestroyNow(chunk.collisionMesh);
            if (chunk.meshCollider == null)
            {
                chunk.meshCollider = chunk.gameObject.GetComponent<MeshCollider>();
                if (chunk.meshCollider == null)
                    chunk.meshCollider = chunk.gameObject.AddComponent<MeshCollider>();
            }
            Mesh mesh = lumoUtil.MakeMesh();
            mesh.vertices = vertices;
            mesh.triangles = indices;
            mesh.RecalculateBounds();
            chunk.meshCollider.sharedMesh = mesh;
            chunk.collisionMesh = mesh;
        }
        else
            chunk.DestroyColliders(tileMap);
    }

    public static void CollectChunkGeometry(lumoTileMap tileMap, lumoTileMapSpriteChunk chunk, int firstColumn,
                                            int firstRow, out Vector3[] vertexArray, out int[] indexArray)
    {
        lumoTileMapAsset asset = tileMap.mapAsset;
        lumoSpriteDefinition[] definitions = tileMap.CollectionVariant.definitions;
        int n = definitions.Length;
        float offsetX = asset.OddRowShift().x;
        Vector3 cell = asset.cellSize;
        List<Vector3> vertices = new List<Vector3>();
        List<int> indices = new List<int>();
        for (int ly = 0; ly < tileMap.chunkSizeY; ++ly)
        {
            for (int lx = 0; lx < tileMap.chunkSizeX; ++lx)
            {
                float shift = ((firstRow + ly) & 1) * offsetX;
                int tile = chunk.tileValues[ly * tileMap.chunkSizeX + lx];
                int id = lumoTileMapStatics.SpriteIdOf(tile);
                Vector3 tilePos = new Vector3(cell.x * (lx + shift), cell.y * ly, 0f);
                if (id < 0 || id >= n || lumoTileMapStatics.HasTilePrefab(asset, id))
                    continue;
                bool flipX = lumoTileMapStatics.HasFlag(tile, lumoTileMapStatics.FlipX);
                bool flipY = lumoTileMapStatics.HasFlag(tile, lumoTileMapStatics.FlipY);
                bool rot90 = lumoTileMapStatics.HasFlag(tile, lumoTileMapStatics.Rot90);
                bool reverse = flipX ^ flipY;
                lumoSpriteDefinition def = definitions[id];
                int baseIndex = vertices.Count;
                if (def.colliderKind == 2 && def.colliderPoints != null && def.colliderPoints.Length >= 2)
                {
                    Vector3 min = def.colliderPoints[0] - def.colliderPoints[1];
                    Vector3 max = def.colliderPoints[0] + def.colliderPoints[1];
                    for (int corner = 0; corner < 8; ++corner)
                    {
                        Vector3 p = new Vector3((corner & 2) != 0 ? max.x : min.x, (corner & 4) != 0 ? max.y : min.y,
                                                (corner & 1) != 0 ? max.z : min.z);
                        vertices.Add(lumoTileMapStatics.TransformByFlags(tileMap, p, flipX, flipY, rot90) + tilePos);
                    }
                    for (int i = 0; i < 24; ++i)
                        indices.Add(baseIndex + BoxTriangles[reverse ? 23 - i : i]);
                }
                else if (def.colliderKind == 3 && def.colliderPoints != null && def.colliderTrianglesFront != null)
                {
                    foreach (Vector3 v in def.colliderPoints)
                        vertices.Add(lumoTileMapStatics.TransformByFlags(tileMap, v, flipX, flipY, rot90) + tilePos);
                    int m = def.colliderTrianglesFront.Length;
                    for (int i = 0; i < m; ++i)
                        indices.Add(baseIndex + def.colliderTrianglesFront[reverse ? m - 1 - i : i]);
                }
            }
        }
        vertexArray = vertices.ToArray();
        indexArray = indices.ToArray();
    }

    public static int OrderVertices(Vector3 a, Vector3 b)
    {
        int order = lumoTileMapStatics.OrderAxis(a.x - b.x, WeldDistance);
        if (order == 0)
            order = lumoTileMapStatics.OrderAxis(a.y - b.y, WeldDistance);
        if (order == 0)
            order = lumoTileMapStatics.OrderAxis(a.z - b.z, WeldDistance);
        return order;
    }

    public static Vector3[] MergeCloseVertices(Vector3[] vertices, int[] indices)
    {
        List<int> kept = lumoTileMapStatics.WeldByOrder(vertices.Length, (i, j) => OrderVertices(vertices[i], vertices[j]),
                                                         indices);
        Vector3[] output = new Vector3[kept.Count];
        for (int i = 0; i < output.Length; ++i)
            output[i] = vertices[kept[i]];
        return output;
    }

    public static int OrderTriangles(int[] sorted, int a, int b)
    {
        return lumoTileMapStatics.OrderRuns(sorted, a, b, 3);
    }

    // Triangles that occur twice (in any winding) go in pairs.
    public static int[] DropSharedTriangles(int[] indices)
    {
        return lumoTileMapStatics.DropDoubledRuns(indices, 3, OrderTriangles);
    }
}
