using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    // The kit UI's rectangle mesh with its collider, and the sprite animator
    // on the UI clock.
    static class UIShapeCases
    {
        static lumoUIMeshShape Shape(Scene scene, int anchor, Vector2 size, float depth, bool collider)
        {
            GameObject holder = scene.Make("shape");
            holder.SetActive(false);
            holder.AddComponent<MeshFilter>();
            lumoUIMeshShape shape = holder.AddComponent<lumoUIMeshShape>();
            shape.anchor = anchor;
            shape.size = size;
            shape.depth = depth;
            shape.createBoxCollider = collider;
            holder.SetActive(true);
            return shape;
        }

        static Mesh MeshOf(lumoUIMeshShape shape) { return shape.GetComponent<MeshFilter>().sharedMesh; }

        public static void ACentredRectangleAndItsCollider()
        {
            using (Scene scene = new Scene())
            {
                lumoUIMeshShape shape = Shape(scene, 4, new Vector2(2f, 1f), 1f, true);
                Mesh mesh = MeshOf(shape);
                Check.True(mesh != null, "the filter gets a mesh");
                Vector3[] expected =
                {
                    new Vector3(-1f, -0.5f, -1f), new Vector3(1f, -0.5f, -1f),
                    new Vector3(-1f, 0.5f, -1f), new Vector3(1f, 0.5f, -1f),
                };
                Vector3[] vertices = mesh.vertices;
                Check.Equal(4, vertices.Length, "four vertices");
                for (int i = 0; i < 4; ++i)
                    Within.Vector(expected[i], vertices[i], "vertex " + i);
                Vector2[] uvs = mesh.uv;
                Within.Vector(new Vector2(0f, 0f), uvs[0], "uv 0");
                Within.Vector(new Vector2(1f, 0f), uvs[1], "uv 1");
                Within.Vector(new Vector2(0f, 1f), uvs[2], "uv 2");
                Within.Vector(new Vector2(1f, 1f), uvs[3], "uv 3");
                Check.Equal(6, mesh.triangles.Length, "two triangles");
                Within.Vector(new Vector3(0f, 0f, 0f), mesh.bounds.center, "the bounds lie at z 0");
                Within.Vector(new Vector3(2f, 1f, 0f), mesh.bounds.size, "bounds size");

                BoxCollider box = shape.GetComponent<BoxCollider>();
                Check.True(box != null, "a box collider is added");
                Within.Vector(new Vector3(0f, 0f, -1f), box.center, "collider centre");
                Within.Vector(new Vector3(2f, 1f, 0.0002f), box.size, "collider size");

                shape.size = new Vector2(3f, 3f);
                shape.Build();
                Check.True(MeshOf(shape) == mesh, "a rebuild refills the same mesh");
                Within.Vector(new Vector3(3f, 3f, 0f), mesh.bounds.size, "refilled");
                Check.Equal(1, shape.GetComponents<BoxCollider>().Length, "and keeps the one collider");
                Within.Vector(new Vector3(3f, 3f, 0.0002f), box.size, "resized");
            }
        }

        // Each anchor's lower-left corner, with the rectangle (4, 2); values
        // outside 0..8 put the corner at the origin.
        public static void EveryAnchorPlacesTheCorner()
        {
            int[] anchors = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1 };
            Vector2[] corners =
            {
                new Vector2(0f, 0f), new Vector2(-2f, 0f), new Vector2(-4f, 0f),
                new Vector2(0f, -1f), new Vector2(-2f, -1f), new Vector2(-4f, -1f),
                new Vector2(0f, -2f), new Vector2(-2f, -2f), new Vector2(-4f, -2f),
                new Vector2(0f, 0f), new Vector2(0f, 0f),
            };
            using (Scene scene = new Scene())
            {
                for (int i = 0; i < anchors.Length; ++i)
                {
                    lumoUIMeshShape shape = Shape(scene, anchors[i], new Vector2(4f, 2f), 0.5f, false);
                    Vector3 first = MeshOf(shape).vertices[0];
                    Within.Vector(new Vector3(corners[i].x, corners[i].y, -0.5f), first, "anchor " + anchors[i]);
                    Check.True(shape.GetComponent<BoxCollider>() == null, "no collider asked, none made");
                }
            }
        }

        // Reshapes from a start size, the object at (10, 5) with scale 2:
        // where the object ends up and the size it gets.
        public static void ReshapeMovesTheCornersKeepingTheAnchor()
        {
            var cases = new[]
            {
                // Grows right and up from the anchored corner: nothing moves.
                new { anchor = 0, size = new Vector2(1f, 1f), min = new Vector3(0f, 0f, 0f), max = new Vector3(1f, 1f, 0f),
                      size2 = new Vector2(2f, 2f), position = new Vector3(10f, 5f, 0f) },
                // Both sides out by one around the centre: in place.
                new { anchor = 4, size = new Vector2(2f, 1f), min = new Vector3(-1f, 0f, 0f), max = new Vector3(1f, 0f, 0f),
                      size2 = new Vector2(4f, 1f), position = new Vector3(10f, 5f, 0f) },
                // Only the right side out by two: the centre moves one local
                // unit right, two in the world at scale 2.
                new { anchor = 4, size = new Vector2(2f, 1f), min = new Vector3(0f, 0f, 0f), max = new Vector3(2f, 0f, 0f),
                      size2 = new Vector2(4f, 1f), position = new Vector3(12f, 5f, 0f) },
                // The low corner up by one under an upper-right anchor: the
                // anchor stays on the high corner, which does not move.
                new { anchor = 8, size = new Vector2(2f, 2f), min = new Vector3(0f, 1f, 0f), max = new Vector3(0f, 0f, 0f),
                      size2 = new Vector2(2f, 1f), position = new Vector3(10f, 5f, 0f) },
                // The z of the deltas is ignored.
                new { anchor = 0, size = new Vector2(1f, 1f), min = new Vector3(0f, 0f, 3f), max = new Vector3(0f, 0f, -3f),
                      size2 = new Vector2(1f, 1f), position = new Vector3(10f, 5f, 0f) },
                // A zero-width rectangle grows from its anchor.
                new { anchor = 4, size = new Vector2(0f, 1f), min = new Vector3(-1f, 0f, 0f), max = new Vector3(1f, 0f, 0f),
                      size2 = new Vector2(2f, 1f), position = new Vector3(8f, 5f, 0f) },
            };
            using (Scene scene = new Scene())
            {
                foreach (var c in cases)
                {
                    lumoUIMeshShape shape = Shape(scene, c.anchor, c.size, 1f, true);
                    shape.transform.position = new Vector3(10f, 5f, 0f);
                    shape.transform.localScale = new Vector3(2f, 2f, 2f);
                    shape.Reshape(c.min, c.max);
                    string what = "anchor " + c.anchor + " min " + c.min + " max " + c.max;
                    Within.Vector(c.size2, shape.size, what + ": size");
                    Within.Vector(c.position, shape.transform.position, what + ": position");
                    Within.Vector(new Vector3(c.size2.x, c.size2.y, 0.0002f), shape.GetComponent<BoxCollider>().size, what + ": collider");
                }
            }
        }

        static lumoUIMeshShape held;

        public static void SwitchTheColliderOff()
        {
            Scene scene = Held.Scene();
            held = Shape(scene, 4, new Vector2(2f, 1f), 1f, true);
            Check.True(held.GetComponent<BoxCollider>() != null, "made with a collider");
            held.createBoxCollider = false;
            held.Build();
        }

        public static void TheColliderIsGone()
        {
            Check.True(held.GetComponent<BoxCollider>() == null, "the rebuild destroyed the collider");
            held.Build();
            Check.True(held.GetComponent<BoxCollider>() == null, "and makes none again");
            held = null;
            Held.Release();
        }

        static lumoSpriteAnimator Animated<T>(Scene scene, lumoSpriteCollectionData collection, lumoSpriteAnimationClip clip)
            where T : lumoSpriteAnimator
        {
            lumoSpriteAnimation library = scene.Make("library").AddComponent<lumoSpriteAnimation>();
            library.allClips = new[] { clip };
            GameObject holder = Kit.SpriteObject(scene, typeof(T).Name);
            lumoSprite.AddComponent(holder, collection, 0);
            T animator = holder.AddComponent<T>();
            animator.clipLibrary = library;
            animator.Play(clip);
            return animator;
        }

        // Run by the native test after it paused the game and moved the
        // clock on by 0.05 s: half of the 50-fps clip's third frame.
        public static void PausedAnimators()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteDefinition[] definitions = new lumoSpriteDefinition[6];
                for (int i = 0; i < 6; ++i)
                    definitions[i] = Kit.Quad("frame" + i, 10f, 10f);
                lumoSpriteCollectionData collection = Kit.Collection(scene, definitions);
                lumoSpriteAnimationClip clip = AnimationCases.Clip(collection, "spin", 6, lumoSpriteAnimationWrapMode.Repeat, 50f);
                lumoSpriteAnimator ui = Animated<lumoUISpriteAnimator>(scene, collection, clip);
                lumoSpriteAnimator plain = Animated<lumoSpriteAnimator>(scene, collection, clip);
                Check.Equal(0f, Time.timeScale, "the game is paused");
                lumoUITime.Update();
                ui.FrameUpdate();
                plain.FrameUpdate();
                Check.Equal(2, ui.FrameIndex, "the UI animator runs on the UI clock");
                Check.Equal(0, plain.FrameIndex, "the plain animator stands still");
                Check.Equal(2, ui.Sprite.spriteId, "and shows the frame");
            }
        }
    }
}
