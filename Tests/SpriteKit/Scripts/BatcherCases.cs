using System;
using System.Collections.Generic;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    // The static sprite batcher. The cases that return an int hand the
    // batch's renderer to the native side, which reads its materials; their
    // objects stay alive until Held.Release.
    static class BatcherCases
    {
        public static lumoBatchedSprite Entry(lumoSpriteCollectionData collection, int spriteId, Vector3 position)
        {
            lumoBatchedSprite entry = new lumoBatchedSprite();
            entry.spriteCollection = collection;
            entry.spriteId = spriteId;
            entry.position = position;
            entry.placementMatrix = Matrix4x4.TRS(position, Quaternion.Identity, Vector3.One);
            return entry;
        }

        // A batcher holding the entries, built when it wakes; version 3
        // unless asked otherwise, so the entries are taken as they are.
        public static lumoStaticSpriteBatcher Batch(Scene scene, string name, lumoBatchedSprite[] entries, int version)
        {
            GameObject holder = Kit.SpriteObject(scene, name);
            holder.SetActive(false);
            lumoStaticSpriteBatcher batcher = holder.AddComponent<lumoStaticSpriteBatcher>();
            batcher.entries = entries;
            batcher.version = version;
            batcher.flags = lumoStaticSpriteBatcherFlags.None;
            holder.SetActive(true);
            return batcher;
        }

        static lumoSpriteCollectionData Drawn(Scene scene, string shader, string materialName)
        {
            lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("quad", 10f, 10f));
            Material material = new Material(Shader.Find(shader));
            material.name = materialName;
            collection.definitions[0].material = material;
            return collection;
        }

        static Mesh MeshOf(lumoStaticSpriteBatcher batcher)
        {
            return batcher.GetComponent<MeshFilter>().sharedMesh;
        }

        public static void RecordsAndTheirDefaults()
        {
            using (Scene scene = new Scene())
            using (KitLog log = new KitLog())
            {
                lumoBatchedSprite record = new lumoBatchedSprite();
                Check.Equal(lumoBatchedSpriteType.Sprite, record.type, "a plain sprite");
                Check.Equal(0, record.spriteId, "sprite 0");
                Check.Equal(-1, record.parentIndex, "no parent");
                Check.Equal(-1, record.textSettingsIndex, "no text settings");
                Check.True(record.HasContent, "has content");
                Check.True(record.FindDefinition() == null, "no collection: no definition");

                // A collection whose variant cannot load: id −1 never asks it.
                lumoSpriteCollectionData elsewhere = Kit.Collection(scene, Kit.Quad("q", 10f, 10f));
                elsewhere.usesPlatformVariants = true;
                elsewhere.platformNames = new string[0];
                elsewhere.platformGuids = new string[0];
                record.spriteCollection = elsewhere;
                record.spriteId = -1;
                Check.True(record.FindDefinition() == null, "id −1: no definition");
                Check.Equal(0, log.Errors.Count + log.Messages.Count, "id −1 does not touch the collection");

                record.ChangeFlag(lumoBatchedSpriteFlags.SlicedNoCenter, true);
                Check.True(record.HasFlag(lumoBatchedSpriteFlags.SlicedNoCenter) && !record.HasFlag(lumoBatchedSpriteFlags.GenerateCollider),
                           "one flag set");
                record.ChangeFlag(lumoBatchedSpriteFlags.SlicedNoCenter, false);
                Check.Equal(lumoBatchedSpriteFlags.None, record.flags, "cleared");
                record.BorderLowerLeft = new Vector2(0.1f, 0.2f);
                Check.Equal(new Vector2(0.1f, 0.2f), record.ClipLowerLeft, "borders and clip share a field");
            }
        }

        // A (X), B (Y), C (X): three submeshes in that order.
        public static int ConsecutiveMaterialsMakeSubmeshes()
        {
            Scene scene = Held.Scene();
            lumoSpriteCollectionData x = Drawn(scene, "Tests/Queue 3000", "X");
            lumoSpriteCollectionData y = Drawn(scene, "Tests/Queue 3000", "Y");
            lumoStaticSpriteBatcher batcher = Batch(scene, "batch",
                new[] { Entry(x, 0, new Vector3(0f, 0f, 0f)), Entry(y, 0, new Vector3(1f, 0f, 0f)), Entry(x, 0, new Vector3(2f, 0f, 0f)) }, 3);
            Mesh mesh = MeshOf(batcher);
            Check.Equal(12, mesh.vertexCount, "four vertices an entry");
            Check.Equal(3, mesh.subMeshCount, "three submeshes");
            for (int s = 0; s < 3; ++s)
            {
                int[] triangles = mesh.GetTriangles(s);
                Check.Equal(6, triangles.Length, "submesh " + s);
                Check.Equal(4 * s, triangles[0] & ~3, "submesh " + s + " draws entry " + s);
            }
            return batcher.GetComponent<Renderer>().GetInstanceID();
        }

        // Entries of queue 3000 then 2000 are drawn 2000 first; an empty
        // entry in the middle goes to the end and those after it still draw;
        // parent indices still name the same parents.
        public static int QueuesOrderTheEntries()
        {
            Scene scene = Held.Scene();
            lumoSpriteCollectionData late = Drawn(scene, "Tests/Queue 3000", "Q3000");
            lumoSpriteCollectionData early = Drawn(scene, "Tests/Queue 2000", "Q2000");
            lumoBatchedSprite first = Entry(late, 0, new Vector3(0f, 0f, 0f));
            first.name = "late";
            lumoBatchedSprite empty = Entry(late, 0, new Vector3(0f, 0f, 0f));
            empty.type = lumoBatchedSpriteType.Empty;
            empty.name = "empty";
            lumoBatchedSprite second = Entry(early, 0, new Vector3(5f, 0f, 0f));
            second.name = "early";
            second.parentIndex = 0;
            lumoStaticSpriteBatcher batcher = Batch(scene, "batch", new[] { first, empty, second }, 3);
            Check.Equal("early,late,empty", batcher.entries[0].name + "," + batcher.entries[1].name + "," + batcher.entries[2].name, "new order");
            Check.Equal(1, batcher.entries[0].parentIndex, "the parent index follows its parent");
            Mesh mesh = MeshOf(batcher);
            Check.Equal(8, mesh.vertexCount, "both drawn entries, past the empty one");
            Within.Float(5f - 0.05f, mesh.vertices[0].x, "the early entry first");
            return batcher.GetComponent<Renderer>().GetInstanceID();
        }

        public static void PlacementThroughTheParentChain()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("quad", 10f, 10f));
                // The grandchild is listed before its parent, the child before
                // the root.
                lumoBatchedSprite grandchild = Entry(collection, 0, new Vector3(0f, 0f, 3f));
                grandchild.parentIndex = 1;
                lumoBatchedSprite child = Entry(collection, 0, new Vector3(0f, 2f, 0f));
                child.parentIndex = 2;
                lumoBatchedSprite root = Entry(collection, 0, new Vector3(1f, 0f, 0f));
                root.rotation = Quaternion.AngleAxis(90f, new Vector3(0f, 0f, 1f));
                // Version 2 keeps parents and works out the placements.
                lumoStaticSpriteBatcher batcher = Batch(scene, "batch", new[] { grandchild, child, root }, 2);
                Check.Equal(3, batcher.version, "upgraded");
                Within.Vector(new Vector3(1f, 0f, 0f), root.placementMatrix.TransformPoint(Vector3.Zero), "root");
                Within.Vector(new Vector3(-1f, 0f, 0f), child.placementMatrix.TransformPoint(Vector3.Zero), "child turned by the root");
                Within.Vector(new Vector3(-1f, 0f, 3f), grandchild.placementMatrix.TransformPoint(Vector3.Zero), "grandchild: the whole chain");

                // Depth flattened: x and y keep the transform.
                lumoBatchedSprite deep = Entry(collection, 0, new Vector3(2f, 3f, 7f));
                lumoStaticSpriteBatcher flat = Batch(scene, "flat", new[] { deep }, 3);
                flat.ChangeFlag(lumoStaticSpriteBatcherFlags.FlattenDepth, true);
                foreach (Vector3 v in MeshOf(flat).vertices)
                    Within.Float(0f, v.z, "flattened z");
                Within.Vector(new Vector3(2f - 0.05f, 3f - 0.05f, 0f), MeshOf(flat).vertices[0], "flattened vertex 0");
                flat.scale = new Vector3(2f, 2f, 2f);
                flat.RebuildBatch();
                Within.Vector(new Vector3(4f - 0.1f, 6f - 0.1f, 0f), MeshOf(flat).vertices[0], "the batch's scale after the placement");
            }
        }

        public static void LoopsAreRefused()
        {
            using (Scene scene = new Scene())
            using (KitLog log = new KitLog())
            {
                lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("quad", 10f, 10f));
                lumoBatchedSprite a = Entry(collection, 0, new Vector3(1f, 0f, 0f));
                a.parentIndex = 1;
                lumoBatchedSprite b = Entry(collection, 0, new Vector3(0f, 1f, 0f));
                b.parentIndex = 0;
                lumoStaticSpriteBatcher batcher = Batch(scene, "looped batch", new[] { a, b }, 2);
                Check.Equal(1, log.Errors.Count, "one error");
                Check.True(log.Errors[0].Contains("looped batch"), "naming the batcher: " + log.Errors[0]);
                Check.Equal(0, MeshOf(batcher).vertexCount, "nothing built");
                Check.Equal(2, batcher.version, "left to be mended");
            }
        }

        public static void NormalsTurnByTheEntrysOwnRotation()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteDefinition lit = Kit.Quad("lit", 10f, 10f);
                lit.vertexNormals = new Vector3[] { new Vector3(0f, 0f, -1f), new Vector3(0f, 0f, -1f), new Vector3(0f, 0f, -1f),
                                                    new Vector3(0f, 0f, -1f) };
                lumoSpriteCollectionData collection = Kit.Collection(scene, lit, Kit.Quad("plain", 10f, 10f));
                lumoBatchedSprite parent = Entry(collection, 1, new Vector3(0f, 0f, 0f));
                parent.rotation = Quaternion.AngleAxis(90f, new Vector3(1f, 0f, 0f));
                lumoBatchedSprite child = Entry(collection, 0, new Vector3(0f, 0f, 0f));
                child.parentIndex = 0;
                child.rotation = Quaternion.AngleAxis(90f, new Vector3(0f, 1f, 0f));
                lumoStaticSpriteBatcher batcher = Batch(scene, "batch", new[] { parent, child }, 2);
                Vector3[] normals = MeshOf(batcher).normals;
                Check.Equal(8, normals.Length, "normals for every vertex once one entry has them");
                Within.Vector(child.rotation * new Vector3(0f, 0f, -1f), normals[4], "the child's own rotation only");
                Within.Vector(new Vector3(-1f, 0f, 0f), normals[4], "(0, 0, −1) turned about y");
                Within.Vector(new Vector3(0f, 0f, 0f), normals[0], "an entry without normals gives zero");
            }
        }

        public static void UpgradesOfStoredVersions()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("quad", 10f, 10f));
                lumoBatchedSprite kept = Entry(null, 0, new Vector3(1f, 2f, 0f));
                kept.type = lumoBatchedSpriteType.SlicedSprite;
                kept.parentIndex = 1;
                kept.placementMatrix = Matrix4x4.Identity;
                lumoBatchedSprite gone = Entry(collection, -1, new Vector3(0f, 0f, 0f));
                // Filled before it wakes, as a script filling a new batcher does.
                GameObject holder = Kit.SpriteObject(scene, "runtime");
                holder.SetActive(false);
                lumoStaticSpriteBatcher batcher = holder.AddComponent<lumoStaticSpriteBatcher>();
                Check.Equal(0, batcher.version, "new batchers start at version 0");
                Check.Equal(lumoStaticSpriteBatcherFlags.GenerateCollider, batcher.flags, "with colliders on");
                batcher.entries = new[] { kept, gone };
                batcher.legacyCollection = collection;
                Check.True(batcher.ReferencesCollection(collection), "the legacy collection is referenced");
                holder.SetActive(true);
                Check.Equal(3, batcher.version, "upgraded");
                Check.Equal(-1, batcher.entries[0].parentIndex, "parents cleared");
                Check.Equal(lumoBatchedSpriteType.Sprite, batcher.entries[0].type, "typed from its sprite id");
                Check.True(batcher.entries[0].spriteCollection == collection, "given the legacy collection");
                Check.Equal(lumoBatchedSpriteType.Empty, batcher.entries[1].type, "sprite id −1 is empty");
                Within.Vector(new Vector3(1f, 2f, 0f), batcher.entries[0].placementMatrix.TransformPoint(Vector3.Zero), "placed");
                Check.True(!batcher.ReferencesCollection(collection), "the legacy collection is cleared");
                Check.Equal(4, MeshOf(batcher).vertexCount, "drawn");

                lumoBatchedSprite current = Entry(collection, 0, new Vector3(1f, 2f, 0f));
                current.type = lumoBatchedSpriteType.SlicedSprite;
                current.sizeInPixels = new Vector2(20f, 20f);
                current.placementMatrix = Matrix4x4.Identity;
                lumoStaticSpriteBatcher third = Batch(scene, "third", new[] { current }, 3);
                Check.Equal(lumoBatchedSpriteType.SlicedSprite, third.entries[0].type, "version 3: types kept");
                Within.Vector(new Vector3(0f, 0f, 0f), third.entries[0].placementMatrix.TransformPoint(Vector3.Zero), "and placements");
                Check.Equal(16, MeshOf(third).vertexCount, "a sliced entry");
            }
        }

        public static void UnresolvedEntriesAreSkippedWithOneMessage()
        {
            using (Scene scene = new Scene())
            using (KitLog log = new KitLog())
            {
                lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("quad", 10f, 10f));
                lumoBatchedSprite good = Entry(collection, 0, new Vector3(0f, 0f, 0f));
                lumoBatchedSprite orphan = Entry(null, 0, new Vector3(0f, 0f, 0f));
                lumoBatchedSprite wrongId = Entry(collection, 7, new Vector3(0f, 0f, 0f));
                lumoBatchedSprite text = Entry(null, 0, new Vector3(0f, 0f, 0f));
                text.type = lumoBatchedSpriteType.TextMesh;
                text.textSettingsIndex = 3;
                lumoBatchedSprite last = Entry(collection, 0, new Vector3(3f, 0f, 0f));
                lumoStaticSpriteBatcher batcher = Batch(scene, "mixed", new[] { good, orphan, wrongId, text, last }, 3);
                Check.Equal(1, log.Errors.Count, "one message for the build");
                Check.True(log.Errors[0].Contains("mixed") && log.Errors[0].Contains("3"), "naming the batcher and the count: " + log.Errors[0]);
                Mesh mesh = MeshOf(batcher);
                Check.Equal(8, mesh.vertexCount, "the two good entries");
                Within.Float(3f + 0.05f, mesh.vertices[7].x, "the last one too");
            }
        }

        public static void TextEntriesLayOutTheirText()
        {
            using (Scene scene = new Scene())
            {
                lumoFontData font = TextKit.Font(scene, 128);
                lumoTextMeshData settings = TextKit.Data(0);
                settings.maxChars = 4;
                settings.font = font;
                settings.color = new Color(1f, 0.5f, 0f, 1f);
                lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("quad", 10f, 10f));
                lumoBatchedSprite text = Entry(null, 0, new Vector3(10f, 0f, 0f));
                text.type = lumoBatchedSpriteType.TextMesh;
                text.textSettingsIndex = 0;
                text.text = "AB";
                GameObject holder = Kit.SpriteObject(scene, "texts");
                holder.SetActive(false);
                lumoStaticSpriteBatcher batcher = holder.AddComponent<lumoStaticSpriteBatcher>();
                batcher.entries = new[] { Entry(collection, 0, new Vector3(0f, 0f, 0f)), text };
                batcher.textSettings = new[] { settings };
                batcher.version = 3;
                holder.SetActive(true);
                Mesh mesh = MeshOf(batcher);
                Check.Equal(4 + 16, mesh.vertexCount, "four quads of text");
                TextKit.Layout alone = TextKit.Lay(settings, font, "AB");
                Within.Vector(alone.positions[5] + new Vector3(10f, 0f, 0f), mesh.vertices[4 + 5], "laid out as a text mesh, placed");
                Check.Equal(new Color32(255, 127, 0, 255), mesh.colors32[4], "tinted");
                Check.Equal(new Vector3(10f, 0f, 0f), mesh.vertices[4 + 15], "unused quads at the entry's origin");
            }
        }
    }
}
