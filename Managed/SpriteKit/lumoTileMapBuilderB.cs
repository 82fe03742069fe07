using System;
using System.Collections.Generic;
using ArdynEngine;

// 2D chunk colliders of a tile map: the outline segments of the tiles'
// collider shapes, welded, cleared of the borders two tiles share and
// chained head to tail, one EdgeCollider2D per chain.
public static class lumoTileMapBuilderB
{
    const float WeldDistance = 0.01f;
    const float StraightJoint = 0.999f;

    // Corners (min.x, min.y), (max.x, min.y), (max.x, max.y), (min.x, max.y).
    static readonly int[] BoxEdges = { 0, 1, 1, 2, 2, 3, 3, 0 };
    static readonly int[] BoxEdgesReversed = { 0, 3, 3, 2, 2, 1, 1, 0 };

    public static void Build(lumoTileMap tileMap, bool force)
    {
        lumoTileMapStatics.ForEachColliderChunk(tileMap, force, (chunk, firstColumn, firstRow, settings) =>
        {
            BuildChunk(tileMap, chunk, firstColumn, firstRow);
            // Only a change of material reaches the physics world.
            foreach (EdgeCollider2D edge in chunk.edgeColliders)
                if (edge != null && edge.sharedMaterial != settings.material2D)
                    edge.sharedMaterial = settings.material2D;
        });
    }

    public static void BuildChunk(lumoTileMap tileMap, lumoTileMapSpriteChunk chunk, int firstColumn, int firstRow)
    {
        Vector2[] vertices;
        int[] indices;
        CollectChunkEdges(tileMap, chunk, firstColumn, firstRow, out vertices, out indices);
        if (indices.Length > 4)
        {
            vertices = MergeCloseVertices(vertices, indices);
            indices = DropSharedSegments(indices);
        }
        List<Vector2[]> chains = ChainSegments(vertices, indices);
        if (chunk.meshCollider != null)
        {
            lumoUtil.DestroyNow(chunk.meshCollider);
            chunk.meshCollider = null;
        }
        if (chunk.edgeColliders == null)
            chunk.edgeColliders = new List<EdgeCollider2D>();
        List<EdgeCollider2D> colliders = chunk.edgeColliders;
        int k = chains.Count;
        for (int j = colliders.Count - 1; j >= k; --j)
        {
            if (colliders[j] != null)
                lumoUtil.DestroyNow(colliders[j]);
            colliders.RemoveAt(j);
        }
        if (k == 0 || chunk.gameObject == null)
            return;
        for (int j = 0; j < colliders.Count; ++j)
            if (colliders[j] == null)
                colliders[j] = chunk.gameObject.AddComponent<EdgeCollider2D>();
        while (colliders.Count < k)
            colliders.Add(chunk.gameObject.AddComponent<EdgeCollider2D>());
        for (int j = 0; j < k; ++j)
            colliders[j].points = chains[j];
    }

    static void AppendPath(lumoTileMap tileMap, lumoColliderPath path, bool closed, bool reverse, bool flipX,
                           bool flipY, bool rot90, Vector2 tilePos, List<Vector2> vertices, List<int> indices)
    {
        if (path == null || path.points == null || path.points.Length == 0)
            return;
        int m = path.points.Length;
        int baseIndex = vertices.Count;
        foreach (Vector2 p in path.points)
            vertices.Add(lumoTileMapStatics.TransformByFlags(tileMap, p, flipX, flipY, rot90) + tilePos);
        if (!closed)
        {
            if (!reverse)
                for (int i = 0; i <= m - 2; ++i)
                {
                    indices.Add(baseIndex + i);
                    indices.Add(baseIndex + i + 1);
                }
            else
                for (int i = m - 1; i >= 1; --i)
                {
                    indices.Add(baseIndex + i);
                    indices.Add(baseIndex + i - 1);
                }
        }
        else
        {
            if (!reverse)
                for (int i = 0; i < m; ++i)
                {
                    indices.Add(baseIndex + i);
                    indices.Add(baseIndex + (i + 1) % m);
                }
            else
                for (int i = m; i >= 1; --i)
                {
                    indices.Add(baseIndex + i % m);
                    indices.Add(baseIndex + i - 1);
                }
        }
    }

    public static void CollectChunkEdges(lumoTileMap tileMap, lumoTileMapSpriteChunk chunk, int firstColumn,
                                         int firstRow, out Vector2[] vertexArray, out int[] indexArray)
    {
        List<Vector2> vertices = new List<Vector2>();
        List<int> indices = new List<int>();
        lumoTileMapStatics.ForEachColliderTile(tileMap, chunk, firstRow, tile =>
        {
            lumoSpriteDefinition def = tile.definition;
            bool reverse = tile.Reverse;
            Vector2 tilePos = new Vector2(tile.position.x, tile.position.y);
            if (def.colliderKind == 2 && def.colliderPoints != null && def.colliderPoints.Length >= 2)
            {
                int baseIndex = vertices.Count;
                Vector3 c = def.colliderPoints[0], e = def.colliderPoints[1];
                Vector2 min = new Vector2(c.x - e.x, c.y - e.y), max = new Vector2(c.x + e.x, c.y + e.y);
                Vector2[] corners = { min, new Vector2(max.x, min.y), max, new Vector2(min.x, max.y) };
                foreach (Vector2 corner in corners)
                    vertices.Add(lumoTileMapStatics.TransformByFlags(tileMap, corner, tile.flipX, tile.flipY, tile.rot90) +
                                 tilePos);
                foreach (int corner in reverse ? BoxEdgesReversed : BoxEdges)
                    indices.Add(baseIndex + corner);
            }
            else if (def.colliderKind == 3)
            {
                if (def.edgePaths2D != null)
                    foreach (lumoColliderPath path in def.edgePaths2D)
                        AppendPath(tileMap, path, false, reverse, tile.flipX, tile.flipY, tile.rot90, tilePos, vertices,
                                   indices);
                if (def.polygonPaths2D != null)
                    foreach (lumoColliderPath path in def.polygonPaths2D)
                        AppendPath(tileMap, path, true, reverse, tile.flipX, tile.flipY, tile.rot90, tilePos, vertices,
                                   indices);
            }
        });
        vertexArray = vertices.ToArray();
        indexArray = indices.ToArray();
    }

    public static int OrderVertices(Vector2 a, Vector2 b)
    {
        int order = lumoTileMapStatics.OrderAxis(a.x - b.x, WeldDistance);
        if (order == 0)
            order = lumoTileMapStatics.OrderAxis(a.y - b.y, WeldDistance);
        return order;
    }

    public static Vector2[] MergeCloseVertices(Vector2[] vertices, int[] indices)
    {
        List<int> kept = lumoTileMapStatics.WeldByOrder(vertices.Length, (i, j) => OrderVertices(vertices[i], vertices[j]),
                                                         indices);
        Vector2[] output = new Vector2[kept.Count];
        for (int i = 0; i < output.Length; ++i)
            output[i] = vertices[kept[i]];
        return output;
    }

    public static int OrderSegments(int[] sorted, int a, int b)
    {
        return lumoTileMapStatics.OrderRuns(sorted, a, b, 2);
    }

    // Segments that occur twice (in either direction) go in pairs.
    public static int[] DropSharedSegments(int[] indices)
    {
        return lumoTileMapStatics.DropDoubledRuns(indices, 2, OrderSegments);
    }

    static Vector2 Direction(Vector2 from, Vector2 to)
    {
        Vector2 d = to - from;
        float length = Mathf.Sqrt(d.x * d.x + d.y * d.y);
        return length > 0f ? d / length : new Vector2(0f, 0f);
    }

    public static List<Vector2[]> ChainSegments(Vector2[] vertices, int[] indices)
    {
        int segments = indices.Length / 2;
        bool[] taken = new bool[segments];
        List<Vector2[]> chains = new List<Vector2[]>();
        List<int> chain = new List<int>();
        for (int s = 0; s < segments; ++s)
        {
            if (taken[s])
                continue;
            taken[s] = true;
            int a = indices[2 * s], b = indices[2 * s + 1];
            Vector2 dir = Direction(vertices[a], vertices[b]);
            chain.Clear();
            chain.Add(a);
            chain.Add(b);
            int end = b;
            for (int j = s + 1; j < segments; ++j)
            {
                if (taken[j] || indices[2 * j] != end)
                    continue;
                int next = indices[2 * j + 1];
                Vector2 newDir = Direction(vertices[end], vertices[next]);
                if (Vector2.Dot(newDir, dir) > StraightJoint)
                    chain.RemoveAt(chain.Count - 1);
                chain.Add(next);
                taken[j] = true;
                dir = newDir;
                end = next;
                j = s; // the scan starts again at s + 1
            }
            Vector2[] points = new Vector2[chain.Count];
            for (int i = 0; i < points.Length; ++i)
                points[i] = vertices[chain[i]];
            chains.Add(points);
        }
        return chains;
    }
}
