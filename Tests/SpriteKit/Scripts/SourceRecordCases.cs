using System;
using System.Collections.Generic;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    static class SourceRecordCases
    {
        public static void IslandsCopiesAndComparisons()
        {
            var islands = new[] {
                new { points = 3, connected = true, valid = true }, new { points = 2, connected = true, valid = false },
                new { points = 2, connected = false, valid = true }, new { points = 1, connected = false, valid = false },
            };
            foreach (var c in islands)
            {
                lumoColliderIsland island = new lumoColliderIsland();
                island.points = new Vector2[c.points];
                island.connected = c.connected;
                Check.Equal(c.valid, island.IsValid(), c.points + " points, connected " + c.connected);
            }

            using (Scene scene = new Scene())
            {
                lumoSpriteSourceDefinition source = new lumoSpriteSourceDefinition();
                Check.Equal(new Vector3(1f, 1f, 1f), source.scale, "scale one");
                Check.Equal(64, source.width, "64 wide");
                source.name = "crate";
                lumoColliderIsland island = new lumoColliderIsland();
                island.points = new Vector2[] { new Vector2(0f, 0f), new Vector2(1f, 0f), new Vector2(0f, 1f) };
                source.colliderIslands = new[] { island };
                lumoSourceNamedObject attachment = new lumoSourceNamedObject();
                attachment.name = "hand";
                attachment.target = scene.Make("hand");
                source.attachments.Add(attachment);
                lumoSpriteSourceDefinition copy = source.Clone();
                Check.True(copy.CompareTo(source), "a copy compares equal");
                Check.True(copy.colliderIslands != source.colliderIslands && copy.colliderIslands[0] != island &&
                           copy.colliderIslands[0].points != island.points, "islands are not shared");
                Check.True(copy.attachments != source.attachments && copy.attachments[0] != attachment, "lists are not shared");
                Check.True(copy.attachments[0].IsUsable, "a named live object is usable");
                copy.colliderIslands[0].points[1] = new Vector2(2f, 0f);
                Check.True(!copy.CompareTo(source), "a changed point differs");
                Check.Equal(new Vector2(1f, 0f), island.points[1], "and the source keeps its own");
                Object.DestroyImmediate(attachment.target);
                Check.True(!attachment.IsUsable, "a destroyed object is not");
                lumoSourceDisplayName display = new lumoSourceDisplayName();
                Check.Equal(lumoSourceDisplayName.MissingText, display.DisplayName, "no object: the fixed text");
            }
        }

        static lumoSpriteCollectionSource Stored(Scene scene, int version)
        {
            GameObject holder = scene.Make("source " + version);
            holder.SetActive(false);
            lumoSpriteCollectionSource source = holder.AddComponent<lumoSpriteCollectionSource>();
            source.version = version;
            return source;
        }

        public static void StoredVersionsUpgradeToFour()
        {
            using (Scene scene = new Scene())
            using (KitLog log = new KitLog())
            {
                Texture2D a = new Texture2D(4, 4), b = new Texture2D(4, 4);
                var cases = new[] {
                    new { version = 0, pixelPerfect = true, sizingMode = 0, textures = true },
                    new { version = 0, pixelPerfect = false, sizingMode = 1, textures = true },
                    new { version = 2, pixelPerfect = false, sizingMode = 7, textures = true },
                    new { version = 3, pixelPerfect = true, sizingMode = 7, textures = false },
                };
                foreach (var c in cases)
                {
                    string what = "version " + c.version + (c.pixelPerfect ? ", pixel perfect" : "");
                    lumoSpriteCollectionSource source = Stored(scene, c.version);
                    source.legacyPixelPerfect = c.pixelPerfect;
                    source.legacyViewHalfHeight = 5f;
                    source.legacyScreenHeight = 320;
                    source.sizingMode = 7;
                    source.useSizeRule = false;
                    source.sourceDefinitions = new[] { new lumoSpriteSourceDefinition(), new lumoSpriteSourceDefinition() };
                    source.oldTextures = new Texture[] { a, b };
                    int before = log.Messages.Count;
                    source.gameObject.SetActive(true);
                    Check.Equal(4, source.version, what + ": upgraded");
                    Check.Equal(1, log.Messages.Count - before, what + ": one message");
                    Check.True(log.Messages[before].Contains(source.name) && log.Messages[before].Contains(c.version.ToString()),
                               what + ": naming the object and the version: " + log.Messages[before]);
                    Check.Equal(c.sizingMode, source.sizingMode, what + ": sizing mode");
                    Check.Equal(c.version == 0, source.useSizeRule, what + ": the flag set only from version 0");
                    Check.Equal(c.textures, source.sourceDefinitions[1].texture == b, what + ": textures moved");
                    Check.Equal(c.textures, source.oldTextures == null, what + ": the old list dropped");
                    if (c.pixelPerfect)
                        Within.Float(1f, source.sizeRule.pixelsPerUnit, what + ": one pixel a unit");
                    else
                        Within.Float(5f, source.sizeRule.viewHalfHeight, what + ": the legacy view");
                }
                lumoSpriteCollectionSource current = Stored(scene, 4);
                current.gameObject.SetActive(true);
                Check.Equal(false, current.Upgrade(), "version 4: nothing to do");
                Object.DestroyImmediate(a);
                Object.DestroyImmediate(b);
            }
        }
    }
}
