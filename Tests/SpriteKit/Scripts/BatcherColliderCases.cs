using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    static class BatcherColliderCases
    {
        static lumoSpriteDefinition Boxed(int world)
        {
            lumoSpriteDefinition definition = Kit.Quad("box", 10f, 10f);
            definition.physicsWorld = world;
            definition.colliderKind = 2;
            definition.colliderPoints = new Vector3[] { new Vector3(0f, 0f, 0f), new Vector3(1f, 0.5f, 0.25f) };
            return definition;
        }

        static lumoStaticSpriteBatcher Colliding(Scene scene, string name, params lumoBatchedSprite[] entries)
        {
            GameObject holder = Kit.SpriteObject(scene, name);
            holder.SetActive(false);
            lumoStaticSpriteBatcher batcher = holder.AddComponent<lumoStaticSpriteBatcher>();
            batcher.entries = entries;
            batcher.version = 3;
            return batcher;
        }

        public static void ABoxEntryGivesEightCornersOrAClosedOutline()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteCollectionData collection = Kit.Collection(scene, Boxed(0), Boxed(1));
                lumoStaticSpriteBatcher solid = Colliding(scene, "solid", BatcherCases.Entry(collection, 0, new Vector3(3f, 0f, 0f)));
                solid.gameObject.SetActive(true);
                MeshCollider meshCollider = solid.GetComponent<MeshCollider>();
                Check.True(meshCollider != null, "a mesh collider");
                Mesh colliderMesh = meshCollider.sharedMesh;
                Check.Equal(8, colliderMesh.vertexCount, "8 corners");
                Check.Equal(36, colliderMesh.triangles.Length, "36 indices");
                Within.Vector(new Vector3(4f, 0.5f, 0.25f), colliderMesh.vertices[7], "corner through the placement");

                lumoStaticSpriteBatcher flat = Colliding(scene, "flat", BatcherCases.Entry(collection, 1, new Vector3(3f, 0f, 0f)));
                flat.gameObject.SetActive(true);
                Check.Equal(1, flat.GetComponents<EdgeCollider2D>().Length, "one outline in 2D");
                Check.Equal(null, flat.GetComponent<MeshCollider>(), "no mesh collider in 2D");

                // A tiled, sliced or clipped entry asks for its box by flag.
                lumoBatchedSprite clipped = BatcherCases.Entry(collection, 0, new Vector3(0f, 0f, 0f));
                clipped.type = lumoBatchedSpriteType.ClippedSprite;
                clipped.upperRightCorner = new Vector2(0.5f, 1f);
                lumoStaticSpriteBatcher unflagged = Colliding(scene, "unflagged", clipped);
                unflagged.gameObject.SetActive(true);
                Check.Equal(null, unflagged.GetComponent<MeshCollider>(), "no flag: no box");
                clipped.ChangeFlag(lumoBatchedSpriteFlags.GenerateCollider, true);
                clipped.colliderDepth = 2f;
                unflagged.RebuildBatch();
                Mesh clippedMesh = unflagged.GetComponent<MeshCollider>().sharedMesh;
                Within.Vector(new Vector3(0f, 0.05f, 2f), clippedMesh.vertices[7], "the box of the shown half, its depth as given");
            }
        }

        // The outline of a 2D box entry at (3, 0, 0), for the native side to
        // read; its objects stay alive until Held.Release.
        public static int BoxOutline()
        {
            Scene scene = Held.Scene();
            lumoSpriteCollectionData collection = Kit.Collection(scene, Boxed(1));
            lumoStaticSpriteBatcher flat = Colliding(scene, "flat", BatcherCases.Entry(collection, 0, new Vector3(3f, 0f, 0f)));
            flat.gameObject.SetActive(true);
            return flat.GetComponent<EdgeCollider2D>().GetInstanceID();
        }

        public static void ColliderChoicesAndCleanUp()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteCollectionData collection = Kit.Collection(scene, Boxed(0), Boxed(1));

                // The object's own box collider is its main one: hands off.
                lumoStaticSpriteBatcher owned = Colliding(scene, "owned", BatcherCases.Entry(collection, 0, new Vector3(0f, 0f, 0f)));
                owned.gameObject.AddComponent<BoxCollider>();
                MeshCollider theirs = owned.gameObject.AddComponent<MeshCollider>();
                owned.gameObject.SetActive(true);
                Check.True(theirs.sharedMesh == null, "their mesh collider is left alone");
                Check.Equal(0, owned.GetComponents<EdgeCollider2D>().Length, "nothing added");

                // One 2D definition turns the whole batch into outlines.
                lumoStaticSpriteBatcher mixed = Colliding(scene, "mixed", BatcherCases.Entry(collection, 0, new Vector3(0f, 0f, 0f)),
                                                          BatcherCases.Entry(collection, 0, new Vector3(5f, 0f, 0f)));
                mixed.gameObject.SetActive(true);
                Check.True(mixed.GetComponent<MeshCollider>() != null, "3D first");
                mixed.entries[1].spriteId = 1;
                mixed.RebuildBatch();
                Check.Equal(null, mixed.GetComponent<MeshCollider>(), "the mesh collider is removed");
                Check.Equal(2, mixed.GetComponents<EdgeCollider2D>().Length, "an outline an entry");

                // Surplus outlines go, missing ones are added.
                mixed.entries = new[] { mixed.entries[1] };
                mixed.RebuildBatch();
                Check.Equal(1, mixed.GetComponents<EdgeCollider2D>().Length, "surplus destroyed");
                mixed.entries = new[] { mixed.entries[0], BatcherCases.Entry(collection, 1, new Vector3(1f, 0f, 0f)),
                                        BatcherCases.Entry(collection, 1, new Vector3(2f, 0f, 0f)) };
                mixed.RebuildBatch();
                Check.Equal(3, mixed.GetComponents<EdgeCollider2D>().Length, "missing added");

                // The collider flag off removes both kinds and makes none.
                mixed.ChangeFlag(lumoStaticSpriteBatcherFlags.GenerateCollider, false);
                Check.Equal(0, mixed.GetComponents<EdgeCollider2D>().Length, "outlines removed");
                lumoStaticSpriteBatcher solid = Colliding(scene, "solid", BatcherCases.Entry(collection, 0, new Vector3(0f, 0f, 0f)));
                solid.gameObject.SetActive(true);
                solid.ChangeFlag(lumoStaticSpriteBatcherFlags.GenerateCollider, false);
                Check.Equal(null, solid.GetComponent<MeshCollider>(), "mesh collider removed");
                solid.RebuildBatch();
                Check.Equal(null, solid.GetComponent<MeshCollider>(), "and none made");

                // Nothing to collide with removes what an earlier build made.
                lumoStaticSpriteBatcher emptied = Colliding(scene, "emptied", BatcherCases.Entry(collection, 0, new Vector3(0f, 0f, 0f)));
                emptied.gameObject.SetActive(true);
                emptied.entries[0].spriteId = -1;
                emptied.entries[0].type = lumoBatchedSpriteType.Empty;
                emptied.RebuildBatch();
                Check.Equal(null, emptied.GetComponent<MeshCollider>(), "no collider data: no collider");
            }
        }
    }
}
