using System;
using System.Collections.Generic;
using ArdynEngine;
using Object = ArdynEngine.Object;
using Layer = lumoRuntime.TileMap.Layer;

namespace SpriteKitTests
{
    // Tile map builds: chunk objects and meshes, prefab instances, and the
    // 3D and 2D chunk colliders.
    static class TileMapBuildCases
    {
        // A one-unit quad centred on its origin, drawn with the given material.
        static lumoSpriteDefinition Tile(string name, Material material)
        {
            lumoSpriteDefinition definition = Kit.Quad(name, 100f, 100f);
            definition.material = material;
            return definition;
        }

        static Material NewMaterial(string name)
        {
            Material material = new Material(Shader.Find("Tests/Queue 3000"));
            material.name = name;
            return material;
        }

        sealed class Built : IDisposable
        {
            public readonly Scene scene = new Scene();
            public readonly lumoTileMap map;
            readonly List<Object> owned = new List<Object>();

            public Built(int width, int height, int chunk, int materials, params lumoSpriteDefinition[] definitions)
                : this(width, height, chunk, null, definitions)
            {
            }

            // With the given collection materials, or one made for the case.
            public Built(int width, int height, int chunk, Material[] materials, params lumoSpriteDefinition[] definitions)
            {
                map = scene.Make("map").AddComponent<lumoTileMap>();
                map.width = width;
                map.height = height;
                map.chunkSizeX = chunk;
                map.chunkSizeY = chunk;
                Material[] made = materials;
                if (made == null)
                {
                    made = new Material[] { NewMaterial("material 0") };
                    owned.Add(made[0]);
                }
                foreach (lumoSpriteDefinition definition in definitions)
                    if (definition.material == null)
                        definition.material = made[0];
                map.collection = Kit.Collection(scene, definitions);
                map.collection.materials = made;
                map.mapAsset = ScriptableObject.CreateInstance<lumoTileMapAsset>();
                owned.Add(map.mapAsset);
                map.Build();
            }

            public Material[] Materials { get { return map.collection.materials; } }

            public Layer Layer { get { return map.Layers[0]; } }

            public lumoTileMapSpriteChunk Chunk(int cx, int cy)
            {
                return Layer.ChunkAt(cx, cy);
            }

            public Mesh MeshOf(int cx, int cy)
            {
                return Chunk(cx, cy).gameObject.GetComponent<MeshFilter>().sharedMesh;
            }

            public GameObject Prefab(int spriteId, string name)
            {
                GameObject prefab = scene.Make(name);
                map.mapAsset.prefabBySprite[spriteId] = prefab;
                return prefab;
            }

            public void Dispose()
            {
                if (map.renderRoot != null)
                    Object.DestroyImmediate(map.renderRoot);
                scene.Dispose();
                foreach (Object o in owned)
                    if (o != null)
                        Object.DestroyImmediate(o);
            }
        }

        public static void ChunkObjectsFollowTheDrawOrderOneMillionthApart()
        {
            using (Built b = new Built(128, 128, 32, 1, Tile("t", null)))
            {
                b.map.mapAsset.drawOrder = 1;
                for (int cy = 0; cy < 4; ++cy)
                    for (int cx = 0; cx < 4; ++cx)
                        b.map.WriteTile(cx * 32 + 1, cy * 32 + 1, 0, 0);
                b.map.Build();
                Check.Equal("Chunk 3_0", b.Chunk(0, 3).gameObject.name, "chunks are named by row, then column");
                Check.Near(0f, b.Chunk(0, 3).gameObject.transform.localPosition.z, 1e-9f, "first visited: row 3, column 0");
                Check.Near(-0.000001f, b.Chunk(1, 3).gameObject.transform.localPosition.z, 1e-9f, "then column 1");
                Check.Near(-0.000004f, b.Chunk(0, 2).gameObject.transform.localPosition.z, 1e-9f, "row 2 after row 3");
                Check.Near(-0.000015f, b.Chunk(3, 0).gameObject.transform.localPosition.z, 1e-9f, "row 0, column 3 last");
                Within.Vector(new Vector3(64f, 32f, 0f), new Vector3(b.Chunk(2, 1).gameObject.transform.localPosition.x,
                                                                      b.Chunk(2, 1).gameObject.transform.localPosition.y, 0f),
                              "chunks sit at their first tile");
                Check.True(b.Layer.gameObject.transform.parent == b.map.renderRoot.transform, "layers under the render root");
            }
        }

        public static void AnEmptyLayerGetsNoChunkObjects()
        {
            using (Built b = new Built(8, 8, 4, 1, Tile("t", null)))
            {
                lumoTileMapLayerSettings empty = new lumoTileMapLayerSettings();
                empty.name = "Empty";
                empty.hash = 5;
                b.map.mapAsset.layerSettings.Add(empty);
                b.map.WriteTile(0, 0, 0, 0);
                b.map.Build();
                Layer second = b.map.Layers[1];
                Check.True(second.gameObject != null, "the layer has its object");
                Check.Equal("Empty", second.gameObject.name, "named after its setting");
                for (int cy = 0; cy < 2; ++cy)
                    for (int cx = 0; cx < 2; ++cx)
                        Check.True(second.ChunkAt(cx, cy).gameObject == null, "no chunk object for an empty chunk");
                Check.True(b.Chunk(0, 0).gameObject != null, "the painted chunk of the first layer has one");
                Check.True(b.Chunk(1, 0).gameObject == null, "its blank chunk has none");
            }
        }

        public static void OneFlipReversesATilesTrianglesBothFlipsDoNot()
        {
            using (Built b = new Built(4, 4, 4, 1, Tile("t", null)))
            {
                b.map.WriteTile(0, 0, 0, 0);
                b.map.WriteTile(1, 0, 0, 0);
                b.map.WriteTileFlags(1, 0, 0, lumoTileMapStatics.FlipX);
                b.map.WriteTile(2, 0, 0, 0);
                b.map.WriteTileFlags(2, 0, 0, lumoTileMapStatics.FlipX | lumoTileMapStatics.FlipY);
                b.map.Build();
                int[] t = b.map.collection.definitions[0].triangleIndices;
                int[] drawn = b.MeshOf(0, 0).GetTriangles(0);
                Check.Equal(3 * t.Length, drawn.Length, "three tiles");
                for (int i = 0; i < t.Length; ++i)
                {
                    Check.Equal(t[i], drawn[i], "plain tile " + i);
                    Check.Equal(4 + t[t.Length - 1 - i], drawn[t.Length + i], "flipX tile, reversed " + i);
                    Check.Equal(8 + t[i], drawn[2 * t.Length + i], "both flips, in order " + i);
                }
            }
        }

        static Built held;
        static Material[] heldMaterials;

        // Ends what a case left for a native check.
        public static void Release()
        {
            if (held != null)
                held.Dispose();
            held = null;
            if (heldMaterials != null)
                foreach (Material m in heldMaterials)
                    Object.DestroyImmediate(m);
            heldMaterials = null;
        }

        // The chunk renderer's instance ID, for the native check of its slots.
        public static int OneSubMeshPerMaterialInUse()
        {
            Release();
            Material[] three = { NewMaterial("a"), NewMaterial("b"), NewMaterial("c") };
            heldMaterials = three;
            held = new Built(4, 4, 4, three, Tile("a", three[0]), Tile("b", three[1]), Tile("c", three[2]));
            Built b = held;
            b.map.WriteTile(0, 0, 0, 2);
            b.map.WriteTile(1, 0, 0, 0);
            b.map.WriteTile(2, 0, 0, 2);
            b.map.Build(2);
            Mesh mesh = b.MeshOf(0, 0);
            Check.Equal(2, mesh.subMeshCount, "materials 0 and 2");
            Check.Equal(6, mesh.GetTriangles(0).Length, "one tile of material 0");
            Check.Equal(12, mesh.GetTriangles(1).Length, "two of material 2");
            return b.Chunk(0, 0).gameObject.GetComponent<Renderer>().GetInstanceID();
        }

        public static void PrefabTilesAreLeftOutOfTheMesh()
        {
            using (Built b = new Built(4, 4, 4, 1, Tile("t", null), Tile("coin", null)))
            {
                b.Prefab(1, "coin");
                b.map.WriteTile(0, 0, 0, 0);
                b.map.WriteTile(1, 0, 0, 1);
                b.map.Build();
                Check.Equal(4, b.MeshOf(0, 0).vertexCount, "only the plain tile is drawn");
            }
        }

        public static void CornerColoursTintOnlyPaintedBlocks()
        {
            using (Built b = new Built(8, 4, 4, 1, Tile("t", null)))
            {
                b.map.WriteTile(0, 0, 0, 0);
                b.map.WriteTile(4, 0, 0, 0);
                b.map.Build();
                foreach (Color c in b.MeshOf(0, 0).colors)
                    Within.Color(new Color(1f, 1f, 1f, 1f), c, "no blocks: white");
                Color grey = new Color(0.5f, 0.5f, 0.5f, 1f);
                b.map.colorGrid.blankColor = grey;
                b.map.colorGrid.PaintCorner(8, 4, new Color(1f, 0f, 0f, 1f));
                b.map.Build(2);
                Color32 blank = grey;
                foreach (Color c in b.MeshOf(0, 0).colors)
                    Within.Color(blank, c, "an unpainted block: the grid's clear colour");
                Color[] painted = b.MeshOf(1, 0).colors;
                Within.Color(blank, painted[0], "the painted block keeps its blank corners");
            }
        }

        public static void OddIsometricRowsShiftAcrossChunkBorders()
        {
            using (Built b = new Built(4, 4, 2, 1, Tile("t", null)))
            {
                b.map.mapAsset.cellShape = 1;
                b.map.WriteTile(0, 2, 0, 0);
                b.map.WriteTile(0, 3, 0, 0);
                b.map.Build();
                Vector3[] v = b.MeshOf(0, 1).vertices;
                float evenMin = Math.Min(Math.Min(v[0].x, v[1].x), Math.Min(v[2].x, v[3].x));
                float oddMin = Math.Min(Math.Min(v[4].x, v[5].x), Math.Min(v[6].x, v[7].x));
                Within.Float(-0.5f, evenMin, "map row 2 (the chunk's row 0) is not shifted");
                Within.Float(0f, oddMin, "map row 3 is half a tile further right");
            }
        }

        public static void AnUnknownSortOrderLogsAndUsesTheFirst()
        {
            using (Built b = new Built(4, 4, 2, 1, Tile("t", null)))
            {
                b.map.mapAsset.drawOrder = 5;
                b.map.WriteTile(0, 0, 0, 0);
                b.map.WriteTile(2, 0, 0, 0);
                using (KitLog log = new KitLog())
                {
                    b.map.Build();
                    Check.True(log.Errors.Contains("Unsupported sortOrder"), "the order is refused");
                }
                Check.Near(0f, b.Chunk(0, 0).gameObject.transform.localPosition.z, 1e-9f, "row 0, column 0 first");
                Check.Near(-0.000001f, b.Chunk(1, 0).gameObject.transform.localPosition.z, 1e-9f, "then column 1");
            }
        }

        static int InstancesUnder(GameObject parent, string prefix)
        {
            int count = 0;
            foreach (Transform child in parent.transform)
                if (child.gameObject.name.StartsWith(prefix))
                    ++count;
            return count;
        }

        public static void PrefabInstancesAreNumberedAndReused()
        {
            using (Built b = new Built(8, 4, 4, 1, Tile("t", null), Tile("coin", null)))
            {
                b.Prefab(1, "coin");
                b.map.WriteTile(0, 0, 0, 1);
                b.map.WriteTile(2, 1, 0, 1);
                b.map.Build();
                Check.Equal(2, b.map.PrefabRecordCount(), "two records");
                GameObject first = lumoTileMapStatics.RecordedPrefabAt(b.map, 0, 0, 0);
                GameObject second = lumoTileMapStatics.RecordedPrefabAt(b.map, 2, 1, 0);
                Check.Equal("coin_1", first.name, "the first instance");
                Check.Equal("coin_2", second.name, "the second instance");
                Check.True(first.transform.parent == b.Chunk(0, 0).gameObject.transform, "under its chunk");
                Within.Vector(new Vector3(2f, 1f, 0f), second.transform.localPosition, "at its tile");

                b.map.WriteTile(1, 3, 0, 0);
                b.map.Build();
                Check.True(lumoTileMapStatics.RecordedPrefabAt(b.map, 0, 0, 0) == first, "reused");
                Check.Equal("coin_1", first.name, "a reused instance keeps its name");
                Check.Equal(2, InstancesUnder(b.Chunk(0, 0).gameObject, "coin"), "no new instance");

                // A change in the other chunk spawns only there.
                b.map.WriteTile(5, 0, 0, 1);
                b.map.Build();
                Check.Equal(3, b.map.PrefabRecordCount(), "the skipped chunk's records are kept");
                Check.Equal(1, InstancesUnder(b.Chunk(1, 0).gameObject, "coin"), "one under the changed chunk");
                Check.True(lumoTileMapStatics.RecordedPrefabAt(b.map, 2, 1, 0) == second, "the others stay");
            }
        }

        public static void AForcedBuildParksRecordedInstancesAndMovesThemBack()
        {
            using (Built b = new Built(8, 4, 4, 1, Tile("t", null), Tile("coin", null)))
            {
                b.Prefab(1, "coin");
                b.map.WriteTile(1, 1, 0, 1);
                b.map.Build();
                GameObject coin = lumoTileMapStatics.RecordedPrefabAt(b.map, 1, 1, 0);
                GameObject stray = new GameObject("stray");
                stray.transform.parent = b.Chunk(0, 0).gameObject.transform;
                b.map.Build(2);
                Check.True(coin != null && coin.transform.parent == b.Chunk(0, 0).gameObject.transform,
                           "the recorded instance is back under its chunk");
                Check.True(stray == null, "another child of the chunk is destroyed");
                Check.True(b.map.prefabHolder != null && b.map.prefabHolder.transform.parent == b.map.renderRoot.transform,
                           "the prefab holder sits under the render root");
                Check.Equal(0, b.map.prefabHolder.transform.childCount, "and holds nothing afterwards");
            }
        }

        public static void PrefabPositionsAddTheirOwnAndShiftOnOddRows()
        {
            using (Built b = new Built(4, 4, 4, 1, Tile("t", null), Tile("coin", null)))
            {
                GameObject prefab = b.Prefab(1, "coin");
                prefab.transform.position = new Vector3(0f, 0.5f, 0f);
                b.map.mapAsset.FitPropertiesArray(2);
                b.map.mapAsset.propertiesBySprite[1].addPrefabPosition = true;
                b.map.mapAsset.cellShape = 1;
                b.map.WriteTile(1, 0, 0, 1);
                b.map.WriteTile(1, 1, 0, 1);
                b.map.Build();
                Within.Vector(new Vector3(1f, 0.5f, 0f), lumoTileMapStatics.RecordedPrefabAt(b.map, 1, 0, 0).transform.localPosition,
                              "half a unit above an even-row tile");
                Within.Vector(new Vector3(1.5f, 1.5f, 0f), lumoTileMapStatics.RecordedPrefabAt(b.map, 1, 1, 0).transform.localPosition,
                              "an odd row shifts half a tile");
            }
        }

        public static void ABuildAfterAnotherChunksChangeSpawnsNoDuplicate()
        {
            using (Built b = new Built(8, 4, 4, 1, Tile("t", null), Tile("coin", null)))
            {
                b.Prefab(1, "coin");
                b.map.WriteTile(1, 1, 0, 1);
                b.map.Build();
                b.map.WriteTile(5, 1, 0, 0);
                b.map.Build();
                b.map.WriteTile(2, 2, 0, 0);
                b.map.Build();
                Check.Equal(1, InstancesUnder(b.Chunk(0, 0).gameObject, "coin"), "exactly one instance for the tile");
                Check.Equal(1, b.map.PrefabRecordCount(), "and one record");
                // Erasing the tile takes its instance along.
                b.map.EraseTile(1, 1, 0);
                b.map.Build();
                Check.Equal(0, InstancesUnder(b.Chunk(0, 0).gameObject, "coin"), "no instance without its tile");
            }
        }

        static lumoSpriteDefinition Box(string name)
        {
            lumoSpriteDefinition definition = Tile(name, null);
            definition.colliderKind = 2;
            definition.colliderPoints = new Vector3[] { new Vector3(0f, 0f, 0f), new Vector3(0.5f, 0.5f, 0.5f) };
            return definition;
        }

        static lumoSpriteDefinition Square2D(string name)
        {
            lumoSpriteDefinition definition = Tile(name, null);
            definition.physicsWorld = 1;
            definition.colliderKind = 3;
            lumoColliderPath path = new lumoColliderPath();
            path.points = new Vector2[] { new Vector2(-0.5f, -0.5f), new Vector2(0.5f, -0.5f), new Vector2(0.5f, 0.5f),
                                          new Vector2(-0.5f, 0.5f) };
            definition.polygonPaths2D = new lumoColliderPath[] { path };
            return definition;
        }

        public static void SharedTrianglesGoInPairs()
        {
            int[] cleaned = lumoTileMapBuilderA.DropSharedTriangles(new int[] { 0, 1, 2, 3, 4, 5, 2, 1, 0 });
            Check.Equal(3, cleaned.Length, "both copies of the shared triangle go, in any winding");
            Check.True(cleaned[0] == 3 && cleaned[1] == 4 && cleaned[2] == 5, "the other keeps its winding");
            int[] thrice = lumoTileMapBuilderA.DropSharedTriangles(new int[] { 0, 1, 2, 1, 2, 0, 2, 0, 1 });
            Check.Equal(3, thrice.Length, "of three copies one remains");
        }

        public static void VerticesWeldWithinAHundredth()
        {
            Vector3[] vertices = { new Vector3(0f, 0f, 0f), new Vector3(0.005f, 0f, 0f), new Vector3(1f, 0f, 0f),
                                   new Vector3(1.02f, 0f, 0f) };
            int[] indices = { 0, 1, 2, 3 };
            Vector3[] welded = lumoTileMapBuilderA.MergeCloseVertices(vertices, indices);
            Check.Equal(3, welded.Length, "0.005 apart weld, 0.02 apart do not");
            Check.True(indices[0] == indices[1] && indices[2] != indices[3], "the indices follow");

            Vector2[] flat = { new Vector2(0f, 0f), new Vector2(0f, 0.005f), new Vector2(3f, 3f) };
            int[] pairs = { 0, 2, 1, 2 };
            Check.Equal(2, lumoTileMapBuilderB.MergeCloseVertices(flat, pairs).Length, "2D points 0.005 apart weld");
            Check.True(pairs[0] == pairs[2], "both segments start at the welded point");
        }

        public static void BoxTilesMakeOneHullWithoutInnerWalls()
        {
            using (Built b = new Built(4, 4, 4, 1, Box("box")))
            {
                b.map.WriteTile(0, 0, 0, 0);
                b.map.Build();
                MeshCollider collider = b.Chunk(0, 0).meshCollider;
                Check.True(collider != null && collider == b.Chunk(0, 0).gameObject.GetComponent<MeshCollider>(),
                           "the chunk object's mesh collider");
                Check.Equal(24, collider.sharedMesh.triangles.Length, "one box: its four walls");
                Check.Equal(8, collider.sharedMesh.vertexCount, "eight corners");
                b.map.WriteTile(1, 0, 0, 0);
                b.map.Build();
                Check.Equal(36, b.Chunk(0, 0).meshCollider.sharedMesh.triangles.Length, "two boxes lose their shared wall");
                Check.Equal(12, b.Chunk(0, 0).meshCollider.sharedMesh.vertexCount, "and share four corners");

                Vector3[] vertices;
                int[] plain, flipped;
                b.map.EraseTile(1, 0, 0);
                lumoTileMapBuilderA.CollectChunkGeometry(b.map, b.Chunk(0, 0), 0, 0, out vertices, out plain);
                b.map.WriteTileFlags(0, 0, 0, lumoTileMapStatics.FlipY);
                lumoTileMapBuilderA.CollectChunkGeometry(b.map, b.Chunk(0, 0), 0, 0, out vertices, out flipped);
                Check.Equal(24, flipped.Length, "a flipped box");
                for (int i = 0; i < 24; ++i)
                    Check.Equal(plain[23 - i], flipped[i], "flipY alone reverses the box table " + i);
            }
        }

        public static void TilesWithoutColliderDataLeaveNoMeshCollider()
        {
            lumoSpriteDefinition triangle = Tile("triangle", null);
            triangle.colliderKind = 3;
            triangle.colliderPoints = new Vector3[] { new Vector3(0f, 0f, 0f), new Vector3(1f, 0f, 0f), new Vector3(0f, 1f, 0f) };
            triangle.colliderTrianglesFront = new int[] { 0, 1, 2 };
            using (Built b = new Built(8, 4, 4, 1, Tile("plain", null), Box("coin"), triangle))
            {
                b.Prefab(1, "coin");
                b.map.WriteTile(0, 0, 0, 0);
                b.map.WriteTile(1, 0, 0, 1);
                b.map.WriteTile(4, 0, 0, 2);
                b.map.Build();
                Check.True(b.Chunk(0, 0).meshCollider == null && b.Chunk(0, 0).gameObject.GetComponent<MeshCollider>() == null,
                           "a plain tile and a prefab tile collide with nothing");
                Mesh single = b.Chunk(1, 0).meshCollider.sharedMesh;
                Check.Equal(3, single.vertexCount, "one collider triangle");
                int[] triangles = single.triangles;
                Check.True(triangles.Length == 3 && triangles[0] == 0 && triangles[1] == 1 && triangles[2] == 2,
                           "used unchanged");
            }
        }

        // The chains BuildChunk hands to the chunk's edge colliders (whose
        // points the managed side cannot read back).
        static List<Vector2[]> ChainsOf(lumoTileMap map, lumoTileMapSpriteChunk chunk)
        {
            Vector2[] vertices;
            int[] indices;
            lumoTileMapBuilderB.CollectChunkEdges(map, chunk, 0, 0, out vertices, out indices);
            if (indices.Length > 4)
            {
                vertices = lumoTileMapBuilderB.MergeCloseVertices(vertices, indices);
                indices = lumoTileMapBuilderB.DropSharedSegments(indices);
            }
            return lumoTileMapBuilderB.ChainSegments(vertices, indices);
        }

        public static void NeighbouringSquaresChainIntoOneOutline()
        {
            using (Built b = new Built(8, 4, 4, 1, Square2D("square")))
            {
                b.map.WriteTile(0, 0, 0, 0);
                b.map.Build();
                Check.Equal(1, b.Chunk(0, 0).edgeColliders.Count, "one chain");
                Vector2[] single = ChainsOf(b.map, b.Chunk(0, 0))[0];
                Check.Equal(5, single.Length, "a square: five points");
                Within.Vector(single[0], single[4], "the first repeated at the end");
                Check.True(b.Chunk(0, 0).meshCollider == null, "no mesh collider with 2D physics");

                b.map.WriteTile(1, 0, 0, 0);
                b.map.Build();
                Check.Equal(1, b.Chunk(0, 0).edgeColliders.Count, "two squares: still one chain");
                List<Vector2[]> chains = ChainsOf(b.map, b.Chunk(0, 0));
                Check.Equal(1, chains.Count, "the two squares' outline");
                Vector2[] both = chains[0];
                Check.Equal(5, both.Length, "around both, without the mid-side joints");
                foreach (Vector2 p in both)
                    Check.True(Math.Abs(p.x - 0.5f) > 0.01f, "no point on the shared border");
                Within.Vector(both[0], both[4], "closed");
            }
        }

        public static void SeparateIslandsHaveTheirOwnColliders()
        {
            using (Built b = new Built(8, 4, 4, 1, Square2D("square")))
            {
                b.map.WriteTile(0, 0, 0, 0);
                b.map.WriteTile(2, 2, 0, 0);
                b.map.Build();
                List<EdgeCollider2D> colliders = b.Chunk(0, 0).edgeColliders;
                Check.Equal(2, colliders.Count, "two islands, two colliders");
                EdgeCollider2D first = colliders[0], second = colliders[1];
                b.map.EraseTile(2, 2, 0);
                b.map.Build();
                Check.Equal(1, b.Chunk(0, 0).edgeColliders.Count, "one island left");
                Check.True(b.Chunk(0, 0).edgeColliders[0] == first, "the first collider is kept");
                Check.True(second == null, "the second is destroyed");

                Vector2[] vertices;
                int[] plain, flipped;
                lumoTileMapBuilderB.CollectChunkEdges(b.map, b.Chunk(0, 0), 0, 0, out vertices, out plain);
                b.map.WriteTileFlags(0, 0, 0, lumoTileMapStatics.FlipX);
                lumoTileMapBuilderB.CollectChunkEdges(b.map, b.Chunk(0, 0), 0, 0, out vertices, out flipped);
                Check.Equal(8, flipped.Length, "four segments");
                for (int s = 0; s < 4; ++s)
                {
                    Check.Equal(plain[2 * (3 - s) + 1], flipped[2 * s], "flipX reverses the segments " + s);
                    Check.Equal(plain[2 * (3 - s)], flipped[2 * s + 1], "and their direction " + s);
                }
            }
        }
    }
}
