using System;
using ArdynEngine;

namespace Scenarios
{
    // After the kit frame's own captures and the first ten frames (which the
    // draw-call test counts as the scene's): the scene is hidden and the same
    // sprites (plain, one a child of another, sliced, tiled, clipped) and a
    // text are shown first as objects of their own and then as the entries
    // of one static batch, each captured ("kitbatch-<frame>.png"); the check
    // finds the two pictures alike. In both, the opaque texture is shown as
    // a sprite of its own, 20 x 20 pixels a texel, its lower-left corner at
    // (PictureX, PictureY). The benchmark stages a crowd either way.
    public partial class KitFrameBootstrap
    {
        public const int SinglesFrame = 13;
        public const int BatchFrame = 15;
        public const int PictureX = 360, PictureY = 270;
        // Set once the benchmark stages its scenes: the comparison stops.
        static bool sStaged;
        static GameObject sSingles, sBatch;

        static readonly Color32 Plain = new Color32(255, 255, 255, 255);
        static readonly Color32 Lilac = new Color32(200, 200, 255, 255);
        static readonly Color32 Green = new Color32(40, 200, 40, 255);
        static readonly Color32 Yellow = new Color32(255, 220, 0, 255);

        void CompareBatch(int frame)
        {
            if (frame == SinglesFrame - 1)
            {
                foreach (GameObject placed in sScene)
                    placed.SetActive(false);
                sSingles = MakeSingles();
                // Built when shown.
                sBatch = MakeBatch();
                ShowPicture();
            }
            else if (frame == BatchFrame - 1)
            {
                sSingles.SetActive(false);
                sBatch.SetActive(true);
                lumoStaticSpriteBatcher batcher = sBatch.GetComponent<lumoStaticSpriteBatcher>();
                Console.WriteLine("kitbatch batch of " + batcher.entries.Length + " entries in " +
                                  sBatch.GetComponent<MeshFilter>().sharedMesh.subMeshCount + " submeshes");
            }
            else if (frame == SinglesFrame || frame == BatchFrame)
            {
                Application.CaptureScreenshot("kitbatch-" + frame + ".png");
                Console.WriteLine("kitbatch capture frame " + frame + (frame == SinglesFrame ? " singles" : " batch"));
            }
        }

        static GameObject MakeSingles()
        {
            GameObject root = new GameObject("singles");
            lumoSprite pair = lumoSprite.AddComponent(Child(root, "pair", new Vector3(80f, 240f, 0f)), sOpaque, "pair");
            pair.scale = new Vector3(30f, 40f, 1f);
            pair.color = Plain;
            lumoSprite child = lumoSprite.AddComponent(Child(pair.gameObject, "child", new Vector3(0f, -45f, 0f)), sOpaque, "white");
            child.scale = new Vector3(20f, 20f, 1f);
            child.color = Plain;

            lumoSlicedSprite sliced = lumoBaseSprite.AddComponent<lumoSlicedSprite>(Child(root, "sliced", new Vector3(180f, 200f, 0f)), sOpaque, "pair");
            sliced.SizeInPixels = new Vector2(120f, 60f);
            sliced.color = Lilac;
            lumoTiledSprite tiled = lumoBaseSprite.AddComponent<lumoTiledSprite>(Child(root, "tiled", new Vector3(40f, 60f, 0f)), sOpaque, "pair");
            tiled.SizeInPixels = new Vector2(50f, 30f);
            tiled.color = Plain;
            lumoClippedSprite clipped = lumoBaseSprite.AddComponent<lumoClippedSprite>(Child(root, "clipped", new Vector3(360f, 80f, 0f)), sOpaque, "white");
            clipped.scale = new Vector3(80f, 40f, 1f);
            clipped.ClipUpperRight = new Vector2(0.75f, 1f);
            clipped.color = Green;

            lumoTextMesh text = Child(root, "text", new Vector3(300f, 300f, 0f)).AddComponent<lumoTextMesh>();
            text.font = sFont;
            text.scale = new Vector3(2f, 2f, 1f);
            text.color = Yellow;
            text.text = "305";
            return root;
        }

        // The same as entries: the text third, so the batch draws it after
        // the opaque sprites that follow it.
        static GameObject MakeBatch()
        {
            GameObject holder = Holder("batch", new Vector3(0f, 0f, 0f));
            holder.SetActive(false);
            lumoStaticSpriteBatcher batcher = holder.AddComponent<lumoStaticSpriteBatcher>();
            lumoBatchedSprite pair = Entry(lumoBatchedSpriteType.Sprite, "pair", new Vector3(80f, 240f, 0f), Plain);
            pair.geometryScale = new Vector3(30f, 40f, 1f);
            lumoBatchedSprite child = Entry(lumoBatchedSpriteType.Sprite, "white", new Vector3(0f, -45f, 0f), Plain);
            child.parentIndex = 0;
            child.geometryScale = new Vector3(20f, 20f, 1f);
            lumoBatchedSprite text = Entry(lumoBatchedSpriteType.TextMesh, null, new Vector3(300f, 300f, 0f), Plain);
            text.textSettingsIndex = 0;
            text.text = "305";
            lumoBatchedSprite sliced = Entry(lumoBatchedSpriteType.SlicedSprite, "pair", new Vector3(180f, 200f, 0f), Lilac);
            sliced.SizeInPixels = new Vector2(120f, 60f);
            sliced.BorderLowerLeft = new Vector2(0.2f, 0.2f);
            sliced.BorderUpperRight = new Vector2(0.2f, 0.2f);
            lumoBatchedSprite tiled = Entry(lumoBatchedSpriteType.TiledSprite, "pair", new Vector3(40f, 60f, 0f), Plain);
            tiled.SizeInPixels = new Vector2(50f, 30f);
            lumoBatchedSprite clipped = Entry(lumoBatchedSpriteType.ClippedSprite, "white", new Vector3(360f, 80f, 0f), Green);
            clipped.geometryScale = new Vector3(80f, 40f, 1f);
            clipped.ClipUpperRight = new Vector2(0.75f, 1f);

            lumoTextMeshData settings = new lumoTextMeshData();
            settings.version = lumoTextMeshData.CurrentVersion;
            settings.font = sFont;
            settings.textScale = new Vector3(2f, 2f, 1f);
            settings.color = Yellow;
            batcher.entries = new[] { pair, child, text, sliced, tiled, clipped };
            batcher.textSettings = new[] { settings };
            // Current data keeps its stored placements: filled here, they are
            // computed here.
            batcher.version = lumoStaticSpriteBatcher.CurrentVersion;
            batcher.ComputePlacementMatrices();
            return holder;
        }

        static lumoBatchedSprite Entry(lumoBatchedSpriteType type, string definition, Vector3 position, Color32 tint)
        {
            lumoBatchedSprite entry = new lumoBatchedSprite();
            entry.type = type;
            if (definition != null)
            {
                entry.spriteCollection = sOpaque;
                entry.spriteId = sOpaque.GetSpriteIdByName(definition);
            }
            entry.position = position;
            entry.color = tint;
            return entry;
        }

        static void ShowPicture()
        {
            Texture texture = sOpaque.textures[0];
            // Anchor 4 of a 4 x 1 texture is (2, 0) from its upper-left
            // corner: the picture hangs from the middle of its top edge.
            GameObject holder = Holder("picture", new Vector3(PictureX + 10 * texture.width, PictureY + 20, 0f));
            lumoSprite sprite = lumoSprite.AddComponent(holder, sOpaque, "white");
            lumoSpriteFromTexture picture = holder.AddComponent<lumoSpriteFromTexture>();
            picture.BuildFromTexture(lumoSpriteCollectionSize.FromPixelDensity(1f), texture, 4);
            sprite.scale = new Vector3(20f, 20f, 1f);
        }

        static GameObject Child(GameObject parent, string name, Vector3 localPosition)
        {
            GameObject holder = Holder(name, new Vector3(0f, 0f, 0f));
            holder.transform.parent = parent.transform;
            holder.transform.localPosition = localPosition;
            return holder;
        }

        // For the frame benchmark: the crowd of Stage as the entries of one
        // static batch (the same grid, sizes and tints) instead of sprites.
        public static void StageBatch(int sprites)
        {
            Stage(0, 0, false);
            GameObject holder = Holder("crowd batch", new Vector3(0f, 0f, 0f));
            holder.SetActive(false);
            lumoStaticSpriteBatcher batcher = holder.AddComponent<lumoStaticSpriteBatcher>();
            batcher.entries = new lumoBatchedSprite[sprites];
            for (int i = 0; i < sprites; ++i)
            {
                lumoBatchedSprite entry = Entry(lumoBatchedSpriteType.Sprite, "white", new Vector3(8 + 16 * (i % 64), 8 + 16 * (i / 64 % 48), 0),
                                                new Color32((byte)(i * 7), (byte)(i * 13), (byte)(i * 29), 255));
                entry.geometryScale = new Vector3(14f, 14f, 1f);
                batcher.entries[i] = entry;
            }
            batcher.version = lumoStaticSpriteBatcher.CurrentVersion;
            batcher.ComputePlacementMatrices();
            holder.SetActive(true);
            sCrowd.Add(holder);
        }
    }
}
