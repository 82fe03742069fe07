using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

// The batch's colliders, built after its mesh: one 3D mesh collider over a
// merged collider mesh, or, when any entry's sprite is of the 2D world, one
// 2D edge collider per collider path of every entry.
public partial class lumoStaticSpriteBatcher
{
    enum EntryCollider
    {
        None,
        Mesh,
        Box,
    }

    // What collider an entry gives, with its box when it is one.
    EntryCollider ColliderOf(lumoBatchedSprite entry, lumoSpriteDefinition definition, out Vector3 centre, out Vector3 halfSize)
    {
        centre = halfSize = new Vector3(0f, 0f, 0f);
        switch (entry.type)
        {
        case lumoBatchedSpriteType.Sprite:
            if (definition == null)
                return EntryCollider.None;
            if (definition.colliderKind == 3)
                return EntryCollider.Mesh;
            if (definition.colliderKind == 2)
            {
                centre = definition.colliderPoints[0];
                halfSize = definition.colliderPoints[1];
                return EntryCollider.Box;
            }
            return EntryCollider.None;
        case lumoBatchedSpriteType.TiledSprite:
        case lumoBatchedSpriteType.SlicedSprite:
        case lumoBatchedSpriteType.ClippedSprite:
            if (definition == null || !entry.HasFlag(lumoBatchedSpriteFlags.GenerateCollider))
                return EntryCollider.None;
            centre = entry.lastBoxCenter;
            halfSize = entry.lastBoxHalfSize;
            return EntryCollider.Box;
        default:
            return EntryCollider.None;
        }
    }

    static int PathCount(lumoColliderPath[] paths)
    {
        return paths != null ? paths.Length : 0;
    }

    void BuildBatchColliders()
    {
        bool generate = HasFlag(lumoStaticSpriteBatcherFlags.GenerateCollider);
        MeshCollider meshCollider = GetComponent<MeshCollider>();
        if (meshCollider != null)
        {
            // Colliders the object was given itself are left alone.
            Collider main = GetComponent<Collider>();
            if (main != meshCollider)
                return;
            if (!generate)
            {
                Object.DestroyImmediate(meshCollider);
                meshCollider = null;
            }
        }
        EdgeCollider2D[] edges = GetComponents<EdgeCollider2D>();
        if (!generate)
        {
            DestroyAll(edges, 0);
            return;
        }

        int drawn = DrawnCount();
        int vertexCount = 0, indexCount = 0, pathCount = 0;
        bool flat = false;
        for (int i = 0; i < drawn; ++i)
        {
            lumoBatchedSprite entry = entries[i];
            lumoSpriteDefinition definition = entry.type == lumoBatchedSpriteType.TextMesh ? null : entry.FindDefinition();
            if (definition != null && definition.physicsWorld == 1)
                flat = true;
            Vector3 centre, halfSize;
            switch (ColliderOf(entry, definition, out centre, out halfSize))
            {
            case EntryCollider.Mesh:
                vertexCount += definition.colliderPoints.Length;
                indexCount += definition.colliderTrianglesFront.Length;
                pathCount += PathCount(definition.edgePaths2D) + PathCount(definition.polygonPaths2D);
                break;
            case EntryCollider.Box:
                vertexCount += 8;
                indexCount += 36;
                pathCount += 1;
                break;
            }
        }
        if ((!flat && indexCount == 0) || (flat && pathCount == 0))
        {
            DestroyColliderMesh();
            if (meshCollider != null)
                Object.DestroyImmediate(meshCollider);
            DestroyAll(edges, 0);
            return;
        }
        if (!flat)
        {
            DestroyAll(edges, 0);
            BuildMergedMeshCollider(meshCollider, HasFlag(lumoStaticSpriteBatcherFlags.FlattenDepth), vertexCount, indexCount);
        }
        else
        {
            DestroyColliderMesh();
            if (meshCollider != null)
                Object.DestroyImmediate(meshCollider);
            BuildOutlineColliders(edges, pathCount);
        }
    }

    void DestroyColliderMesh()
    {
        if (batchColliderMesh != null)
            Object.DestroyImmediate(batchColliderMesh);
        batchColliderMesh = null;
    }

    static void DestroyAll(EdgeCollider2D[] edges, int from)
    {
        for (int i = from; i < edges.Length; ++i)
            Object.DestroyImmediate(edges[i]);
    }

    Matrix4x4 EntryPlacement(lumoBatchedSprite entry)
    {
        Matrix4x4 batchScale = Matrix4x4.Identity;
        batchScale.m00 = scale.x;
        batchScale.m11 = scale.y;
        batchScale.m22 = scale.z;
        return batchScale * entry.placementMatrix;
    }

    void BuildMergedMeshCollider(MeshCollider meshCollider, bool flatten, int vertexCount, int indexCount)
    {
        if (meshCollider == null)
            meshCollider = gameObject.AddComponent<MeshCollider>();
        if (batchColliderMesh == null)
        {
            batchColliderMesh = new Mesh();
            batchColliderMesh.hideFlags = 4;
        }
        else
            batchColliderMesh.Clear();
        Vector3[] vertices = new Vector3[vertexCount];
        int[] indices = new int[indexCount];
        int vertexOffset = 0, indexOffset = 0;
        int drawn = DrawnCount();
        for (int i = 0; i < drawn; ++i)
        {
            lumoBatchedSprite entry = entries[i];
            lumoSpriteDefinition definition = entry.type == lumoBatchedSpriteType.TextMesh ? null : entry.FindDefinition();
            Matrix4x4 placement = EntryPlacement(entry);
            // The collider keeps its depth; only its position moves to z 0.
            if (flatten)
                placement.m23 = 0f;
            Vector3 centre, halfSize;
            switch (ColliderOf(entry, definition, out centre, out halfSize))
            {
            case EntryCollider.Mesh:
                lumoSpriteGeometry.BuildDefinitionColliderMesh(vertices, indices, vertexOffset, indexOffset, vertexOffset, definition, placement,
                                                               entry.geometryScale);
                vertexOffset += definition.colliderPoints.Length;
                indexOffset += definition.colliderTrianglesFront.Length;
                break;
            case EntryCollider.Box:
                lumoSpriteGeometry.BuildBoxColliderMesh(vertices, indices, vertexOffset, indexOffset, vertexOffset, centre, halfSize, placement,
                                                        entry.geometryScale);
                vertexOffset += 8;
                indexOffset += 36;
                break;
            }
        }
        batchColliderMesh.vertices = vertices;
        batchColliderMesh.triangles = indices;
        meshCollider.sharedMesh = batchColliderMesh;
    }

    void BuildOutlineColliders(EdgeCollider2D[] existing, int pathCount)
    {
        DestroyAll(existing, pathCount);
        EdgeCollider2D[] colliders = existing;
        if (existing.Length < pathCount)
        {
            colliders = new EdgeCollider2D[pathCount];
            for (int i = 0; i < pathCount; ++i)
                colliders[i] = i < existing.Length ? existing[i] : gameObject.AddComponent<EdgeCollider2D>();
        }
        int k = 0;
        int drawn = DrawnCount();
        for (int i = 0; i < drawn; ++i)
        {
            lumoBatchedSprite entry = entries[i];
            lumoSpriteDefinition definition = entry.type == lumoBatchedSpriteType.TextMesh ? null : entry.FindDefinition();
            Matrix4x4 placement = EntryPlacement(entry);
            Vector3 centre, halfSize;
            switch (ColliderOf(entry, definition, out centre, out halfSize))
            {
            case EntryCollider.Mesh:
                if (definition.edgePaths2D != null)
                {
                    foreach (lumoColliderPath path in definition.edgePaths2D)
                        colliders[k++].points = PlacedPath(path.points, placement, false);
                }
                if (definition.polygonPaths2D != null)
                {
                    foreach (lumoColliderPath path in definition.polygonPaths2D)
                        colliders[k++].points = PlacedPath(path.points, placement, true);
                }
                break;
            case EntryCollider.Box:
            {
                Vector3 min = centre - halfSize, max = centre + halfSize;
                Vector2[] outline = { new Vector2(min.x, min.y), new Vector2(max.x, min.y), new Vector2(max.x, max.y), new Vector2(min.x, max.y),
                                      new Vector2(min.x, min.y) };
                colliders[k++].points = PlacedPath(outline, placement, false);
                break;
            }
            }
        }
    }

    // The path's points through the placement, closed again at its first
    // point when asked.
    static Vector2[] PlacedPath(Vector2[] points, Matrix4x4 placement, bool close)
    {
        Vector2[] placed = new Vector2[points.Length + (close ? 1 : 0)];
        for (int i = 0; i < points.Length; ++i)
        {
            Vector3 p = placement.TransformPoint(new Vector3(points[i].x, points[i].y, 0f));
            placed[i] = new Vector2(p.x, p.y);
        }
        if (close && points.Length > 0)
            placed[points.Length] = placed[0];
        return placed;
    }
}
