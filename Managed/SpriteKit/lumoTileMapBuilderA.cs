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

    static bool HasPrefab(lumoTileMapAsset asset, int id)
    {
        GameObject[] prefabs = asset.prefabBySprite;
        return prefabs != null && id >= 0 && id < prefabs.Length && prefabs[id] != null;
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
                if (id < 0 || id >= n || HasPrefab(asset, id))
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

    static int Sign(float d)
    {
        return d < 0f ? -1 : 1;
    }

    public static int OrderVertices(Vector3 a, Vector3 b)
    {
        float d = a.x - b.x;
        if (Math.Abs(d) > WeldDistance)
            return Sign(d);
        d = a.y - b.y;
        if (Math.Abs(d) > WeldDistance)
            return Sign(d);
        d = a.z - b.z;
        if (Math.Abs(d) > WeldDistance)
            return Sign(d);
        return 0;
    }

    public static Vector3[] MergeCloseVertices(Vector3[] vertices, int[] indices)
    {
        if (vertices.Length == 0)
            return vertices;
        int[] order = new int[vertices.Length];
        for (int i = 0; i < order.Length; ++i)
            order[i] = i;
        lumoTileMapStatics.SortIndices(order, (i, j) => OrderVertices(vertices[i], vertices[j]));
        List<Vector3> output = new List<Vector3>();
        int[] remap = new int[vertices.Length];
        Vector3 last = vertices[order[0]];
        output.Add(last);
        remap[order[0]] = 0;
        for (int k = 1; k < order.Length; ++k)
        {
            Vector3 v = vertices[order[k]];
            if (OrderVertices(v, last) != 0)
            {
                output.Add(v);
                last = v;
            }
            remap[order[k]] = output.Count - 1;
        }
        for (int i = 0; i < indices.Length; ++i)
            indices[i] = remap[indices[i]];
        return output.ToArray();
    }

    public static int OrderTriangles(int[] sorted, int a, int b)
    {
        for (int k = 0; k < 3; ++k)
        {
            int d = sorted[a + k] - sorted[b + k];
            if (d != 0)
                return d < 0 ? -1 : 1;
        }
        return 0;
    }

    public static int[] DropSharedTriangles(int[] indices)
    {
        int triangles = indices.Length / 3;
        int[] sorted = new int[triangles * 3];
        for (int t = 0; t < triangles; ++t)
        {
            int a = indices[3 * t], b = indices[3 * t + 1], c = indices[3 * t + 2];
            int lo = Math.Min(a, Math.Min(b, c)), hi = Math.Max(a, Math.Max(b, c));
            sorted[3 * t] = lo;
            sorted[3 * t + 1] = a + b + c - lo - hi;
            sorted[3 * t + 2] = hi;
        }
        int[] faces = new int[triangles];
        for (int t = 0; t < triangles; ++t)
            faces[t] = 3 * t;
        lumoTileMapStatics.SortIndices(faces, (a, b) => OrderTriangles(sorted, a, b));
        List<int> output = new List<int>(indices.Length);
        for (int f = 0; f < faces.Length;)
        {
            if (f + 1 < faces.Length && OrderTriangles(sorted, faces[f], faces[f + 1]) == 0)
            {
                f += 2;
                continue;
            }
            output.Add(indices[faces[f]]);
            output.Add(indices[faces[f] + 1]);
            output.Add(indices[faces[f] + 2]);
            ++f;
        }
        return output.ToArray();
    }
}
