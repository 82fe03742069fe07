using System;
using System.Reflection;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    static class SpriteCases
    {
        static readonly Color32 kSentinel = new Color32(1, 2, 3, 4);

        static object Buffer(lumoSprite sprite, string name)
        {
            return typeof(lumoSprite).GetField(name, BindingFlags.NonPublic | BindingFlags.Instance).GetValue(sprite);
        }

        static Mesh MeshOf(lumoSprite sprite)
        {
            return sprite.GetComponent<MeshFilter>().sharedMesh;
        }

        // Marks the mesh's colours, to tell which update wrote them.
        static void MarkColors(Mesh mesh)
        {
            Color32[] marked = new Color32[mesh.vertexCount];
            for (int i = 0; i < marked.Length; ++i)
                marked[i] = kSentinel;
            mesh.colors32 = marked;
        }

        static bool ColorsMarked(Mesh mesh)
        {
            Color32[] colors = mesh.colors32;
            return colors.Length > 0 && colors[0].r == 1 && colors[0].a == 4;
        }

        public static void AFourVertexDefinitionBuildsOneQuad()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("ball", 20f, 10f));
                lumoSprite sprite = lumoSprite.AddComponent(Kit.SpriteObject(scene, "sprite"), collection, 0);
                Mesh mesh = MeshOf(sprite);
                Check.Equal(4, mesh.vertexCount, "vertices");
                Check.Equal(4, mesh.colors32.Length, "colours");
                Check.Equal(6, mesh.triangles.Length, "indices");
                Check.Equal(0, mesh.normals.Length, "no normals");
                Check.Equal(4, sprite.CurrentVertexCount(), "vertex count");
                Within.Vector(new Vector3(0.1f, 0.05f, 0f), mesh.vertices[3], "upper right");
                Check.Equal(0, ((Vector3[])Buffer(sprite, "normalBuffer")).Length, "normal buffer");
            }
        }

        public static void SelectingSprites()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Shape("a", 4), Kit.Shape("b", 4), Kit.Shape("c", 5),
                                                                     Kit.Shape("d", 4));
                collection.definitions[3].customGeometry = true;
                lumoSprite sprite = lumoSprite.AddComponent(Kit.SpriteObject(scene, "sprite"), collection, 0);
                int events = 0;
                sprite.Changed += s => ++events;
                Mesh mesh = MeshOf(sprite);

                sprite.spriteId = 0;
                Check.Equal(0, events, "same id: no event");

                // Same count, same kind: vertices only, same arrays.
                object positions = Buffer(sprite, "positionBuffer");
                MarkColors(mesh);
                sprite.spriteId = 1;
                Check.Equal(1, events, "event of a refresh");
                Check.True(ColorsMarked(mesh), "colours untouched by a refresh");
                Check.True(ReferenceEquals(positions, Buffer(sprite, "positionBuffer")), "no reallocation");

                // A different count rebuilds: new arrays and triangles.
                sprite.spriteId = 2;
                Check.Equal(2, events, "event of a rebuild");
                Check.Equal(5, mesh.vertexCount, "five vertices");
                Check.Equal(9, mesh.triangles.Length, "three triangles");
                Check.True(!ColorsMarked(mesh), "colours of a rebuild");

                // Back to four, then the same count of another kind rebuilds.
                sprite.spriteId = 0;
                MarkColors(mesh);
                sprite.spriteId = 3;
                Check.True(!ColorsMarked(mesh), "another kind rebuilds");
                Check.Equal(4, events, "one event each");

                // Out of range ids are clamped.
                sprite.spriteId = 99;
                Check.Equal(3, sprite.spriteId, "clamped high");
                sprite.spriteId = -5;
                Check.Equal(0, sprite.spriteId, "clamped low");
            }
        }

        public static void SettingByNameAndCollection()
        {
            using (Scene scene = new Scene())
            using (KitLog log = new KitLog())
            {
                lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("a", 4f, 4f), Kit.Quad("b", 8f, 8f));
                lumoSprite sprite = lumoSprite.AddComponent(Kit.SpriteObject(scene, "sprite"), collection, 0);
                Check.Equal(true, sprite.SetSprite("b"), "known name");
                Check.Equal(1, sprite.spriteId, "b");
                Check.Equal(false, sprite.SetSprite("nope"), "unknown name");
                Check.Equal(1, sprite.spriteId, "unchanged");
                Check.Equal(1, log.Errors.Count, "one error");
                Check.True(log.Errors[0].Contains("nope"), "the error names the sprite: " + log.Errors[0]);
                Check.Equal(null, lumoSprite.AddComponent(Kit.SpriteObject(scene, "other"), collection, "nope"), "by-name add");
                Check.Equal(2, log.Errors.Count, "the add's error");

                // A new collection takes the full path even at an id that fits.
                lumoSpriteCollectionData other = Kit.Collection(scene, Kit.Quad("x", 4f, 4f), Kit.Quad("y", 8f, 8f));
                Mesh mesh = MeshOf(sprite);
                MarkColors(mesh);
                int events = 0;
                sprite.Changed += s => ++events;
                sprite.SetSprite(other, 1);
                Check.True(!ColorsMarked(mesh), "full path");
                Check.True(sprite.Collection == other, "collection");
                Check.Equal(1, events, "one event");
                Check.Equal(true, sprite.SetSprite(other, "x"), "by name in a collection");
                Check.Equal(0, sprite.spriteId, "x");
                Check.True(sprite.ReferencesCollection(other), "references the new collection");
                Check.True(!sprite.ReferencesCollection(collection), "not the old one");
            }
        }

        public static void ColourAndPremultipliedAlpha()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("a", 4f, 4f));
                lumoSprite sprite = lumoSprite.AddComponent(Kit.SpriteObject(scene, "sprite"), collection, 0);
                Mesh mesh = MeshOf(sprite);
                int events = 0;
                sprite.Changed += s => ++events;
                MarkColors(mesh);
                sprite.color = Color.White;
                Check.True(ColorsMarked(mesh), "an equal colour does nothing");
                Vector3[] before = mesh.vertices;
                mesh.vertices = new Vector3[] { new Vector3(9f, 9f, 9f), before[1], before[2], before[3] };
                sprite.color = new Color(1f, 0.5f, 0f, 0.5f);
                Check.Equal(0, events, "no event for a colour");
                Check.Equal(new Vector3(9f, 9f, 9f), mesh.vertices[0], "vertices untouched");
                Color32 plain = mesh.colors32[0];
                Check.Equal(new Color32(255, 127, 0, 127), plain, "plain bytes");
                collection.premultipliedAlpha = true;
                sprite.color = new Color(1f, 0.5f, 0f, 0.5f);
                Check.Equal(new Color32(255, 127, 0, 127), mesh.colors32[0], "same colour: nothing");
                sprite.color = Color.White;
                sprite.color = new Color(1f, 0.5f, 0f, 0.5f);
                Check.Equal(new Color32(127, 63, 0, 127), mesh.colors32[0], "premultiplied bytes");
            }
        }

        public static void ScaleAndFlips()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("a", 20f, 10f));
                lumoSprite sprite = lumoSprite.AddComponent(Kit.SpriteObject(scene, "sprite"), collection, 0);
                int events = 0;
                sprite.Changed += s => ++events;
                sprite.scale = new Vector3(-1f, 1f, 1f);
                Check.Equal(1, events, "event of a scale");
                Mesh mesh = MeshOf(sprite);
                Within.Vector(new Vector3(-0.1f, 0.05f, 0f), mesh.vertices[3], "mirrored upper right");
                Vector3 size = mesh.bounds.size;
                Check.True(size.x > 0f && size.y > 0f, "bounds sizes stay positive: " + size);
                Check.Equal(true, sprite.FlipX, "flipped");
                sprite.scale = new Vector3(-1f, 1f, 1f);
                Check.Equal(1, events, "same scale: nothing");

                sprite.scale = new Vector3(2f, 3f, 1f);
                sprite.FlipX = true;
                Check.Equal(new Vector3(-2f, 3f, 1f), sprite.scale, "flip x");
                sprite.FlipX = false;
                Check.Equal(new Vector3(2f, 3f, 1f), sprite.scale, "unflip x");
                sprite.FlipY = true;
                Check.Equal(new Vector3(2f, -3f, 1f), sprite.scale, "flip y");
                Check.Equal(true, sprite.FlipY, "flipped y");
            }
        }

        public static void SortingOrderPushesTheBoundsBack()
        {
            Bounds box = new Bounds(new Vector3(1f, 2f, 3f), new Vector3(4f, 4f, 0f));
            Within.Float(-0.03f, lumoBaseSprite.BoundsForSortingOrder(box, 3).center.z, "order 3");
            Within.Float(0.02f, lumoBaseSprite.BoundsForSortingOrder(box, -2).center.z, "order -2");
            Check.Equal(new Vector3(4f, 4f, 0f), lumoBaseSprite.BoundsForSortingOrder(box, 3).size, "size kept");
            using (Scene scene = new Scene())
            {
                lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("a", 4f, 4f));
                lumoSprite sprite = lumoSprite.AddComponent(Kit.SpriteObject(scene, "sprite"), collection, 0);
                sprite.SortingOrder = 5;
                sprite.RebuildAll();
                Within.Float(-0.05f, MeshOf(sprite).bounds.center.z, "order 5");
                sprite.SortingOrder = 40000;
                Check.Equal(32767, sprite.SortingOrder, "renderer order");
                Check.Equal(32767, sprite.GetComponent<Renderer>().sortingOrder, "the renderer's own");
                sprite.RebuildAll();
                Within.Float(-327.67f, MeshOf(sprite).bounds.center.z, "bounds of order 40000");
            }
        }

        // The full rectangle's left edge moves one unit left; the right edge stays.
        public static void MovingTheLeftEdge()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("a", 200f, 100f));
                lumoSprite sprite = lumoSprite.AddComponent(Kit.SpriteObject(scene, "sprite"), collection, 0);
                // 2 x 1 units around the object's origin.
                sprite.MoveBoundsEdges(new Vector3(-1f, 0f, 0f), new Vector3(0f, 0f, 0f));
                Within.Float(1.5f, sprite.scale.x, "three units of two");
                Within.Float(1f, sprite.scale.y, "height kept");
                Bounds world = new Bounds(sprite.transform.position + Vector3.Scale(new Vector3(0f, 0f, 0f), sprite.scale),
                                          new Vector3(3f, 1f, 0f));
                Within.Float(-2f, world.min.x, "left edge");
                Within.Float(1f, world.max.x, "right edge");
            }
        }
    }
}
