using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    static class SlicedSpriteCases
    {
        // A 20 x 10 pixel quad at 0.01 units per pixel.
        static lumoSlicedSprite Make(Scene scene, string name, lumoSpriteCollectionData collection)
        {
            return lumoBaseSprite.AddComponent<lumoSlicedSprite>(Kit.SpriteObject(scene, name), collection, 0);
        }

        public static void DefaultsAndTheCentreCell()
        {
            using (Scene scene = new Scene())
            {
                Check.Equal(16, Kit.SpriteObject(scene, "bare").AddComponent<lumoSlicedSprite>().CurrentVertexCount(), "16 before a build");
                lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("panel", 20f, 10f));
                lumoSlicedSprite sprite = Make(scene, "panel", collection);
                Check.Equal(new Vector2(50f, 50f), sprite.SizeInPixels, "50 x 50 pixels");
                Check.Equal(0, sprite.Anchor, "lower left");
                foreach (string border in new[] { "borderLeft", "borderLower", "borderRight", "borderUpper" })
                    Check.Equal(0.2f, (float)ClippedSpriteCases.Field(sprite, border), border);
                Mesh mesh = ClippedSpriteCases.MeshOf(sprite);
                Check.Equal(16, mesh.vertexCount, "16 vertices");
                Check.Equal(54, mesh.triangles.Length, "54 indices");
                Check.Equal(16, sprite.CurrentVertexCount(), "16 after a build");
                Within.Vector(new Vector3(0.5f, 0.5f, 0f), mesh.vertices[15], "upper right at 50 pixels");

                Vector3[] before = mesh.vertices;
                ClippedSpriteCases.MarkColors(mesh);
                sprite.OmitCenterCell = true;
                Check.Equal(48, mesh.triangles.Length, "no centre: 48 indices");
                Check.True(ClippedSpriteCases.ColorsMarked(mesh), "colours kept");
                for (int i = 0; i < 16; ++i)
                    Check.Equal(before[i], mesh.vertices[i], "vertex kept " + i);
                sprite.OmitCenterCell = false;
                Check.Equal(54, mesh.triangles.Length, "centre back");
            }
        }

        public static void SettersRefreshOnlyOnChange()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("panel", 20f, 10f));
                GameObject holder = Kit.SpriteObject(scene, "panel");
                BoxCollider box = holder.AddComponent<BoxCollider>();
                // Added to the flat sprite, the box fits its zero depth; a
                // known depth shows the sprite keeping it.
                box.size = new Vector3(1f, 1f, 1f);
                lumoSlicedSprite sprite = lumoBaseSprite.AddComponent<lumoSlicedSprite>(holder, collection, 0);
                sprite.SizeBoxCollider = true;
                Within.Vector(new Vector3(0.5f, 0.5f, 1f), box.size, "the object's own box, sized");
                Within.Vector(new Vector3(0.25f, 0.25f, 0f), box.center, "its centre");
                Mesh mesh = ClippedSpriteCases.MeshOf(sprite);

                // Marks the first vertex: a vertex refresh rewrites it.
                Vector3[] marked = mesh.vertices;
                marked[0] = new Vector3(9f, 9f, 9f);
                mesh.vertices = marked;
                ClippedSpriteCases.MarkColors(mesh);
                sprite.SetBorders(0.2f, 0.2f, 0.2f, 0.2f);
                sprite.SizeInPixels = new Vector2(50f, 50f);
                sprite.Anchor = 0;
                Check.Equal(new Vector3(9f, 9f, 9f), mesh.vertices[0], "same values: nothing refreshed");

                sprite.SetBorders(0.2f, 0.2f, 0.1f, 0.2f);
                Check.Equal(new Vector3(0f, 0f, 0f), mesh.vertices[0], "one border changed: vertices refreshed");
                Within.Vector(new Vector3(0.48f, 0.02f, 0f), mesh.vertices[6], "the right border is 2 pixels");
                Check.True(ClippedSpriteCases.ColorsMarked(mesh), "colours kept");
                Check.Equal(54, mesh.triangles.Length, "indices kept");
                Within.Vector(new Vector3(0.5f, 0.5f, 1f), box.size, "the box keeps the rectangle's size");

                sprite.SizeInPixels = new Vector2(101f, 51f);
                sprite.Anchor = 4;
                Within.Vector(new Vector3(-0.5f, -0.25f, 0f), mesh.vertices[0], "anchor 4: origin at (−50, −25) pixels");
                Within.Vector(new Vector3(1.01f, 0.51f, 1f), box.size, "the box follows size and anchor");
                Within.Vector(new Vector3(0.005f, 0.005f, 0f), box.center, "centre of the truncated origin");
                Check.True(ClippedSpriteCases.ColorsMarked(mesh), "colours still kept");

                // Smaller than its borders: the border cells overlap.
                sprite.Anchor = 0;
                sprite.SizeInPixels = new Vector2(4f, 50f);
                Within.Float(0.04f, mesh.vertices[1].x, "left border keeps 4 pixels");
                Within.Float(0.02f, mesh.vertices[2].x, "right border starts left of it");
            }
        }

        public static void BordersOfZeroCollapseOntoAQuad()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("panel", 20f, 10f));
                lumoSlicedSprite sprite = Make(scene, "panel", collection);
                sprite.SetBorders(0f, 0f, 0f, 0f);
                Mesh mesh = ClippedSpriteCases.MeshOf(sprite);
                Vector3[] v = mesh.vertices;
                for (int row = 0; row < 4; ++row)
                {
                    Check.Equal(v[4 * row], v[4 * row + 1], "row " + row + ": left pair");
                    Check.Equal(v[4 * row + 2], v[4 * row + 3], "row " + row + ": right pair");
                }
                Check.Equal(v[0], v[4], "lower rows collapse");
                Check.Equal(v[8], v[12], "upper rows collapse");
                Check.Equal(54, mesh.triangles.Length, "zero-area cells kept");
            }
        }

        // Older objects stored a scale and took their anchor from where the
        // definition lies around the origin.
        public static void LegacyObjectsConvertOnTheirFirstBuild()
        {
            using (Scene scene = new Scene())
            using (KitLog log = new KitLog())
            {
                var cases = new[] {
                    new { what = "centred", centre = new Vector3(0f, 0f, 0f), anchor = 4, errors = 0 },
                    new { what = "lower left at the origin", centre = new Vector3(5f, 5f, 0f), anchor = 0, errors = 0 },
                    new { what = "upper centre", centre = new Vector3(0f, -5f, 0f), anchor = 7, errors = 0 },
                    new { what = "middle right", centre = new Vector3(-5f, 0f, 0f), anchor = 5, errors = 0 },
                    new { what = "no anchor", centre = new Vector3(2f, 3f, 0f), anchor = 4, errors = 1 },
                };
                foreach (var c in cases)
                {
                    lumoSpriteDefinition definition = Kit.Quad("old", 100f, 100f);
                    definition.unitsPerPixel = new Vector2(0.1f, 0.1f);
                    definition.fullBounds = new Vector3[] { c.centre, new Vector3(10f, 10f, 0f) };
                    lumoSpriteCollectionData collection = Kit.Collection(scene, definition);
                    GameObject holder = Kit.SpriteObject(scene, "old " + c.what);
                    lumoSlicedSprite sprite = holder.AddComponent<lumoSlicedSprite>();
                    sprite.collection = collection;
                    ClippedSpriteCases.SetField(sprite, "legacyLayout", true);
                    ClippedSpriteCases.SetField(sprite, "_scale", new Vector3(2f, 2f, 1f));
                    int before = log.Errors.Count;
                    sprite.Build();
                    Check.Equal(c.anchor, sprite.Anchor, c.what + ": anchor");
                    Check.Equal(new Vector2(200f, 200f), sprite.SizeInPixels, c.what + ": dimensions from the scale");
                    Check.Equal(new Vector3(1f, 1f, 1f), sprite.scale, c.what + ": scale reset");
                    Check.Equal(false, (bool)ClippedSpriteCases.Field(sprite, "legacyLayout"), c.what + ": converted once");
                    Check.Equal(c.errors, log.Errors.Count - before, c.what + ": errors");
                    if (c.errors > 0)
                        Check.True(log.Errors[before].Contains(holder.name), "the error names the object: " + log.Errors[before]);
                }
            }
        }

        public static void MovingEdgesResizesInPixels()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("panel", 20f, 10f));
                lumoSlicedSprite sprite = Make(scene, "panel", collection);
                sprite.SizeInPixels = new Vector2(100f, 50f);
                sprite.MoveBoundsEdges(new Vector3(-0.1f, 0f, 0f), new Vector3(0f, 0.2f, 0f));
                Within.Vector(new Vector2(110f, 70f), sprite.SizeInPixels, "10 pixels wider, 20 taller");
                Within.Vector(new Vector3(-0.1f, 0f, 0f), sprite.transform.position, "the left edge moved the object");
                Check.Equal(new Vector3(1f, 1f, 1f), sprite.scale, "scale kept");

                sprite.Anchor = 4;
                sprite.transform.position = new Vector3(0f, 0f, 0f);
                sprite.MoveBoundsEdges(new Vector3(0f, 0f, 0f), new Vector3(0.2f, 0f, 0f));
                Within.Vector(new Vector2(130f, 70f), sprite.SizeInPixels, "centred: 20 pixels wider");
                Within.Vector(new Vector3(0.1f, 0f, 0f), sprite.transform.position, "centred: the centre moves half way");
            }
        }
    }
}
