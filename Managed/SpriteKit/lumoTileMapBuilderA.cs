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
        lumoTileMapStatics.ForEachColliderChunk(tileMap, force, (chunk, firstColumn, firstRow, settings) =>
        {
            BuildChunk(tileMap, chunk, firstColumn, firstRow);
            if (chunk.meshCollider != null)
                chunk.meshCollider.sharedMaterial = settings.material3D;
        });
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
        List<Vector3> vertices = new List<Vector3>();
        List<int> indices = new List<int>();
        lumoTileMapStatics.ForEachColliderTile(tileMap, chunk, firstRow, tile =>
        {
            lumoSpriteDefinition def = tile.definition;
            bool reverse = tile.Reverse;
            int baseIndex = vertices.Count;
            if (def.colliderKind == 2 && def.colliderPoints != null && def.colliderPoints.Length >= 2)
            {
                Vector3 min = def.colliderPoints[0] - def.colliderPoints[1];
                Vector3 max = def.colliderPoints[0] + def.colliderPoints[1];
                for (int corner = 0; corner < 8; ++corner)
                {
                    Vector3 p = new Vector3((corner & 2) != 0 ? max.x : min.x, (corner & 4) != 0 ? max.y : min.y,
                                            (corner & 1) != 0 ? max.z : min.z);
                    vertices.Add(Placed(tileMap, tile, p));
                }
                for (int i = 0; i < 24; ++i)
                    indices.Add(baseIndex + BoxTriangles[reverse ? 23 - i : i]);
            }
            else if (def.colliderKind == 3 && def.colliderPoints != null && def.colliderTrianglesFront != null)
            {
                foreach (Vector3 v in def.colliderPoints)
                    vertices.Add(Placed(tileMap, tile, v));
                int m = def.colliderTrianglesFront.Length;
                for (int i = 0; i < m; ++i)
                    indices.Add(baseIndex + def.colliderTrianglesFront[reverse ? m - 1 - i : i]);
            }
        });
        vertexArray = vertices.ToArray();
        indexArray = indices.ToArray();
    }

    static Vector3 Placed(lumoTileMap tileMap, lumoTileMapStatics.ColliderTile tile, Vector3 p)
    {
        return lumoTileMapStatics.TransformByFlags(tileMap, p, tile.flipX, tile.flipY, tile.rot90) + tile.position;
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
