using System;
using System.Reflection;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    static class ClippedSpriteCases
    {
        static readonly Color32 kSentinel = new Color32(1, 2, 3, 4);

        public static Mesh MeshOf(Component sprite)
        {
            return sprite.GetComponent<MeshFilter>().sharedMesh;
        }

        // Marks the mesh's colours, to tell whether a build rewrote them.
        public static void MarkColors(Mesh mesh)
        {
            Color32[] marked = new Color32[mesh.vertexCount];
            for (int i = 0; i < marked.Length; ++i)
                marked[i] = kSentinel;
            mesh.colors32 = marked;
        }

        public static bool ColorsMarked(Mesh mesh)
        {
            Color32[] colors = mesh.colors32;
            return colors.Length > 0 && colors[0].r == 1 && colors[0].a == 4;
        }

        public static object Field(object target, string name)
        {
            Type type = target.GetType();
            FieldInfo field = null;
            for (; field == null && type != null; type = type.BaseType)
                field = type.GetField(name, BindingFlags.NonPublic | BindingFlags.Public | BindingFlags.Instance);
            return field.GetValue(target);
        }

        public static void SetField(object target, string name, object value)
        {
            Type type = target.GetType();
            FieldInfo field = null;
            for (; field == null && type != null; type = type.BaseType)
                field = type.GetField(name, BindingFlags.NonPublic | BindingFlags.Public | BindingFlags.Instance);
            field.SetValue(target, value);
        }

        // The mesh's box in the xy plane: min x, min y, max x, max y.
        public static Vector4 Extent(Mesh mesh)
        {
            Vector3[] vertices = mesh.vertices;
            Vector4 box = new Vector4(float.MaxValue, float.MaxValue, float.MinValue, float.MinValue);
            foreach (Vector3 v in vertices)
                box = new Vector4(Math.Min(box.x, v.x), Math.Min(box.y, v.y), Math.Max(box.z, v.x), Math.Max(box.w, v.y));
            return box;
        }

        public static void ClipCornersShapeTheQuad()
        {
            using (Scene scene = new Scene())
            {
                GameObject bare = Kit.SpriteObject(scene, "bare");
                Check.Equal(4, bare.AddComponent<lumoClippedSprite>().CurrentVertexCount(), "4 before any build");

                lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("bar", 20f, 10f));
                lumoClippedSprite sprite = lumoBaseSprite.AddComponent<lumoClippedSprite>(Kit.SpriteObject(scene, "bar"), collection, 0);
                sprite.scale = new Vector3(2f, 1f, 1f);
                Mesh mesh = MeshOf(sprite);
                Check.Equal(4, mesh.vertexCount, "one quad");
                Check.Equal(6, mesh.triangles.Length, "two triangles");
                Vector3[] whole = mesh.vertices;
                for (int i = 0; i < 4; ++i)
                    Within.Vector(Vector3.Scale(collection.definitions[0].vertexPositions[i], sprite.scale), whole[i], "whole vertex " + i);

                var cases = new[] {
                    new { what = "left half", rect = new Rect(0f, 0f, 0.5f, 1f), box = new Vector4(-0.2f, -0.05f, 0f, 0.05f) },
                    new { what = "upper right quarter", rect = new Rect(0.5f, 0.5f, 0.5f, 0.5f), box = new Vector4(0f, 0f, 0.2f, 0.05f) },
                    new { what = "width 0", rect = new Rect(0.25f, 0f, 0f, 1f), box = new Vector4(-0.1f, -0.05f, -0.1f, 0.05f) },
                    new { what = "beyond 0…1", rect = new Rect(-1f, -1f, 3f, 3f), box = new Vector4(-0.2f, -0.05f, 0.2f, 0.05f) },
                };
                foreach (var c in cases)
                {
                    sprite.ClipRectangle = c.rect;
                    Vector4 box = Extent(mesh);
                    Within.Vector(new Vector2(c.box.x, c.box.y), new Vector2(box.x, box.y), c.what + ": lower left");
                    Within.Vector(new Vector2(c.box.z, c.box.w), new Vector2(box.z, box.w), c.what + ": upper right");
                    Within.Rect(c.rect.x, c.rect.y, c.rect.width, c.rect.height, sprite.ClipRectangle, c.what + ": rectangle");
                }

                // A corner set to its value builds nothing.
                MarkColors(mesh);
                sprite.ClipLowerLeft = sprite.ClipLowerLeft;
                sprite.ClipUpperRight = sprite.ClipUpperRight;
                Check.True(ColorsMarked(mesh), "same corners: no build");
                sprite.ClipUpperRight = new Vector2(0.75f, 1f);
                Check.True(!ColorsMarked(mesh), "a new corner builds");
                Check.Equal(new Color32(255, 255, 255, 255), mesh.colors32[3], "built colour");
            }
        }

        public static void OnlyAKnownBoxIsSizedToTheVisiblePart()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteDefinition flat = Kit.Quad("flat", 20f, 10f);
                flat.physicsWorld = 1;
                lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("solid", 20f, 10f), flat);

                // A box the sprite was never told of is left alone.
                GameObject unknown = Kit.SpriteObject(scene, "unknown");
                lumoClippedSprite blind = lumoBaseSprite.AddComponent<lumoClippedSprite>(unknown, collection, 0);
                BoxCollider untouched = unknown.AddComponent<BoxCollider>();
                untouched.size = new Vector3(7f, 7f, 7f);
                blind.SizeBoxCollider = true;
                blind.ClipRectangle = new Rect(0f, 0f, 0.5f, 1f);
                Within.Vector(new Vector3(7f, 7f, 7f), untouched.size, "unknown box unchanged");

                GameObject holder = Kit.SpriteObject(scene, "known");
                lumoClippedSprite sprite = lumoBaseSprite.AddComponent<lumoClippedSprite>(holder, collection, 0);
                sprite.ClipRectangle = new Rect(0f, 0f, 0.5f, 1f);
                sprite.EnsureColliderForPhysicsEngine();
                BoxCollider box = holder.GetComponent<BoxCollider>();
                box.size = new Vector3(3f, 3f, 4f);
                box.center = new Vector3(0f, 0f, 0.25f);
                sprite.SizeBoxCollider = true;
                // The last build knew no collider: half depth 0.5 at z 0.
                Within.Vector(new Vector3(0.1f, 0.1f, 1f), box.size, "left half, default depth");
                Within.Vector(new Vector3(-0.05f, 0f, 0f), box.center, "left half centre");
                sprite.ClipRectangle = new Rect(0f, 0f, 0.5f, 0.5f);
                Within.Vector(new Vector3(0.1f, 0.05f, 1f), box.size, "the depth of the box as last sized");
                Within.Vector(new Vector3(-0.05f, -0.025f, 0f), box.center, "lower left quarter centre");
                box.size = new Vector3(1f, 1f, 4f);
                box.center = new Vector3(0f, 0f, 0.25f);
                sprite.ClipRectangle = new Rect(0f, 0f, 1f, 1f);
                Within.Vector(new Vector3(0.2f, 0.1f, 4f), box.size, "whole, its own depth");
                Within.Float(0.25f, box.center.z, "its own centre z");

                GameObject flatHolder = Kit.SpriteObject(scene, "flat");
                lumoClippedSprite flatSprite = lumoBaseSprite.AddComponent<lumoClippedSprite>(flatHolder, collection, 1);
                flatSprite.EnsureColliderForPhysicsEngine();
                flatSprite.SizeBoxCollider = true;
                flatSprite.ClipRectangle = new Rect(0.5f, 0f, 0.5f, 1f);
                BoxCollider2D box2D = flatHolder.GetComponent<BoxCollider2D>();
                Within.Vector(new Vector2(0.1f, 0.1f), box2D.size, "2D right half");
                Check.Equal(null, flatHolder.GetComponent<BoxCollider>(), "no 3D box is made");
            }
        }

        public static void OtherDefinitionsShowNothing()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteDefinition custom = Kit.Quad("custom", 20f, 10f);
                custom.customGeometry = true;
                lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Shape("five", 5), custom, Kit.Quad("quad", 20f, 10f));
                lumoClippedSprite sprite = lumoBaseSprite.AddComponent<lumoClippedSprite>(Kit.SpriteObject(scene, "sprite"), collection, 0);
                Mesh mesh = MeshOf(sprite);
                Check.Equal(4, mesh.vertexCount, "still four vertices");
                foreach (Vector3 v in mesh.vertices)
                    Check.Equal(new Vector3(0f, 0f, 0f), v, "five positions: at the origin");
                Check.Equal(new Color32(0, 0, 0, 0), mesh.colors32[0], "five positions: colours unfilled");
                sprite.spriteId = 1;
                foreach (Vector3 v in mesh.vertices)
                    Check.Equal(new Vector3(0f, 0f, 0f), v, "custom geometry: at the origin");
                sprite.spriteId = 2;
                Within.Vector(new Vector3(0.1f, 0.05f, 0f), mesh.vertices[3], "a quad shows again");
            }
        }
    }
}
