using System;
using System.Collections.Generic;
using ArdynEngine;

// One chunk of a tile layer: a tile value per tile (none while the chunk is
// blank) and the engine objects the builders made for it.
[Serializable]
public class lumoTileMapSpriteChunk
{
    public int[] tileValues = new int[0];
    public GameObject gameObject;
    public Mesh mesh;
    public MeshCollider meshCollider;
    public Mesh collisionMesh;
    public List<EdgeCollider2D> edgeColliders = new List<EdgeCollider2D>();
    public bool dirty;

    public bool Dirty
    {
        get { return dirty; }
        set { dirty = value; }
    }

    public bool HasNoTiles()
    {
        return tileValues == null || tileValues.Length == 0;
    }

    public bool OwnsEngineObjects()
    {
        return gameObject != null || mesh != null || meshCollider != null || collisionMesh != null ||
               (edgeColliders != null && edgeColliders.Count > 0);
    }

    public void DestroyEngineObjects(lumoTileMap tileMap)
    {
        if (mesh != null)
            tileMap.DestroyNow(mesh);
        if (gameObject != null)
            lumoUtil.DestroyNow(gameObject);
        mesh = null;
        gameObject = null;
        DestroyColliders(tileMap);
    }

    public void DestroyColliders(lumoTileMap tileMap)
    {
        if (collisionMesh != null)
            tileMap.DestroyNow(collisionMesh);
        if (meshCollider != null)
        {
            Mesh shared = meshCollider.sharedMesh;
            if (shared != null && shared != collisionMesh)
                tileMap.DestroyNow(shared);
            lumoUtil.DestroyNow(meshCollider);
        }
        meshCollider = null;
        collisionMesh = null;
        if (edgeColliders != null && edgeColliders.Count > 0)
        {
            foreach (EdgeCollider2D collider in edgeColliders)
                if (collider != null)
                    lumoUtil.DestroyNow(collider);
            edgeColliders.Clear();
        }
    }
}

// The chunks of a layer, row by row.
[Serializable]
public class lumoTileMapChunkGrid
{
    public lumoTileMapSpriteChunk[] chunks = new lumoTileMapSpriteChunk[0];
}

// One of the kit's stored types; nothing reads it at run time.
[Serializable]
public class lumoTileMapChunk
{
    public int[] values = new int[0];
}
