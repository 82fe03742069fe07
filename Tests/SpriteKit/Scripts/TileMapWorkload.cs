using System;
using System.Collections.Generic;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    // The tile map benchmark's work: rebuilding one dirty 32 x 32 chunk of
    // box tiles (its mesh and its edge colliders) through a build, against
    // writing the same mesh arrays and edge collider points directly to the
    // chunk's mesh and colliders.
    public static class TileMapWorkload
    {
        const int kSize = 32;

        static Scene scene;
        static lumoTileMap map;
        static Mesh mesh;
        static Vector3[] vertices;
        static Vector2[] uvs;
        static Color[] colours;
        static int[] triangles;
        static List<Vector2[]> chains;
        static EdgeCollider2D[] edges;
        static int toggle;

        public static void Prepare()
        {
            Release();
            scene = new Scene();
            lumoSpriteDefinition box = Kit.Quad("box", 100f, 100f);
            box.physicsWorld = 1;
            box.colliderKind = 2;
            box.colliderPoints = new Vector3[] { new Vector3(0f, 0f, 0f), new Vector3(0.5f, 0.5f, 0.5f) };
            box.materialIndex = 0;
            lumoSpriteCollectionData collection = Kit.Collection(scene, box);
            collection.materials = new Material[] { null };
            collection.materialIndicesResolved = true;
            map = scene.Make("map").AddComponent<lumoTileMap>();
            map.width = kSize;
            map.height = kSize;
            map.chunkSizeX = kSize;
            map.chunkSizeY = kSize;
            map.collection = collection;
            map.mapAsset = ScriptableObject.CreateInstance<lumoTileMapAsset>();
            map.Build();
            // Platforms: two rows of every three filled, with a gap every
            // fifth tile, so the chunk has many separate outlines.
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                    if (y % 3 != 2 && x % 5 != 4)
                        map.WriteTile(x, y, 0, 0);
            map.Build();

            lumoTileMapSpriteChunk chunk = map.Layers[0].ChunkAt(0, 0);
            Mesh built = chunk.mesh;
            vertices = built.vertices;
            uvs = built.uv;
            colours = built.colors;
            triangles = built.GetTriangles(0);
            mesh = chunk.mesh;

            Vector2[] points;
            int[] segments;
            lumoTileMapBuilderB.CollectChunkEdges(map, chunk, 0, 0, out points, out segments);
            points = lumoTileMapBuilderB.MergeCloseVertices(points, segments);
            segments = lumoTileMapBuilderB.DropSharedSegments(segments);
            chains = lumoTileMapBuilderB.ChainSegments(points, segments);
            // The chunk's own colliders take the same points.
            edges = chunk.edgeColliders.ToArray();
            toggle = 0;
        }

        public static void RebuildChunk()
        {
            toggle ^= lumoTileMapStatics.FlipX;
            map.WriteTileFlags(0, 0, 0, toggle);
            map.Build();
        }

        public static void AssignChunkArrays()
        {
            mesh.Clear();
            mesh.vertices = vertices;
            mesh.uv = uvs;
            mesh.colors = colours;
            mesh.subMeshCount = 1;
            mesh.SetTriangles(triangles, 0);
            mesh.RecalculateBounds();
            for (int i = 0; i < edges.Length; ++i)
                edges[i].points = chains[i];
        }

        public static void Release()
        {
            if (map != null && map.renderRoot != null)
                Object.DestroyImmediate(map.renderRoot);
            if (map != null && map.mapAsset != null)
                Object.DestroyImmediate(map.mapAsset);
            if (scene != null)
                scene.Dispose();
            scene = null;
            map = null;
            mesh = null;
        }
    }
}
