using System;
using System.Collections.Generic;
using ArdynEngine;

namespace Scenarios
{
    // Builds a kit scene from code: solid-colour textures and a block font
    // made here as PNG bytes, two run-time sprite collections (one drawn
    // opaque, one blended), sprites at several sorting orders (some flipped,
    // some tinted) and a score text that changes at frame 7. It prints every
    // rectangle it places ("kitframe ..." lines), from which the check
    // computes the picture, and captures the screen at frames 6 and 7; then
    // it compares a static batch with the same sprites drawn one by one
    // (KitFrameBatch.cs).
    public partial class KitFrameBootstrap : MonoBehaviour
    {
        public const int ChangeFrame = 7;
        lumoTextMesh score;
        int frame;
        // What Stage needs of the scene: its collections, font and objects.
        static lumoSpriteCollectionData sOpaque;
        static lumoFontData sFont;
        static readonly List<GameObject> sScene = new List<GameObject>();
        static readonly List<GameObject> sCrowd = new List<GameObject>();

        // Texels of the opaque texture: white, red, blue; of the blended one:
        // white at alpha 128, white.
        static readonly byte[][] OpaqueTexels = { new byte[] { 255, 255, 255, 255 }, new byte[] { 255, 0, 0, 255 },
                                                  new byte[] { 0, 0, 255, 255 }, new byte[] { 255, 255, 255, 255 } };
        static readonly byte[][] BlendTexels = { new byte[] { 255, 255, 255, 128 }, new byte[] { 255, 255, 255, 255 } };

        // 3 x 5 digit cells, top row first.
        public static readonly string[] Digits = {
            "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
            "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111" };

        void Start()
        {
            Console.WriteLine("kitframe clear 32 64 96");
            Texture2D opaqueTexture = MakeTexture(4, 1, (x, y) => OpaqueTexels[x]);
            Texture2D blendTexture = MakeTexture(2, 1, (x, y) => BlendTexels[x]);
            Texture2D fontTexture = MakeTexture(32, 8, (x, y) =>
            {
                int digit = x / 3;
                bool on = digit < 10 && y < 5 && Digits[digit][y * 3 + x % 3] == '1';
                return new byte[] { 255, 255, 255, (byte)(on ? 255 : 0) };
            });

            lumoSpriteCollectionSize size = lumoSpriteCollectionSize.FromPixelDensity(1f);
            lumoSpriteCollectionData opaque = lumoRuntimeSpriteCollection.BuildFromTexture(
                opaqueTexture, size, new string[] { "white", "pair" }, new Rect[] { new Rect(0, 0, 1, 1), new Rect(1, 0, 2, 1) },
                new Vector2[] { new Vector2(0.5f, 0.5f), new Vector2(1f, 0.5f) });
            // The opaque collection draws with the depth-writing shader.
            Material opaqueMaterial = new Material(Shader.Find("Scenario/Opaque Sprite"));
            opaqueMaterial.SetMainTexture(opaqueTexture);
            opaque.material = opaqueMaterial;
            opaque.materials = new Material[] { opaqueMaterial };
            foreach (lumoSpriteDefinition definition in opaque.definitions)
                definition.material = opaqueMaterial;
            sOpaque = opaque;
            lumoSpriteCollectionData blended = lumoRuntimeSpriteCollection.BuildFromTexture(
                blendTexture, size, new string[] { "half", "full" }, new Rect[] { new Rect(0, 0, 1, 1), new Rect(1, 0, 1, 1) },
                new Vector2[] { new Vector2(0.5f, 0.5f), new Vector2(0.5f, 0.5f) });

            // The opaque sprites; the green one stands nearer the camera.
            Place("opaque", opaque, "white", 100, 200, 0, 120, 80, new Color32(200, 40, 40, 255), 0, false);
            Place("opaque", opaque, "white", 150, 170, -1, 100, 100, new Color32(40, 200, 40, 255), 1, false);
            Place("opaque", opaque, "pair", 330, 230, 0, 80, 40, new Color32(255, 255, 255, 255), 0, false);
            Place("opaque", opaque, "pair", 330, 170, 0, 80, 40, new Color32(255, 255, 255, 255), 0, true);
            Place("opaque", opaque, "white", 420, 60, 0, 40, 40, new Color32(255, 255, 255, 255), 2, false);
            // The blended ones, drawn after the opaque ones in their order.
            Place("blend", blended, "half", 140, 120, 0, 160, 60, new Color32(255, 255, 0, 255), 2, false);
            Place("blend", blended, "half", 200, 110, 0, 80, 80, new Color32(255, 0, 255, 255), 3, false);
            Place("blend", blended, "full", 90, 100, 0, 60, 60, new Color32(0, 255, 255, 128), 1, false);

            lumoFontData font = new GameObject("font").AddComponent<lumoFontData>();
            font.chars = new lumoFontChar[128];
            for (int i = 0; i < font.chars.Length; ++i)
                font.chars[i] = new lumoFontChar();
            for (int d = 0; d < 10; ++d)
            {
                lumoFontChar glyph = font.chars['0' + d];
                // The cell hangs below the line's top, as the kit lays
                // glyphs out.
                glyph.p0 = new Vector3(0f, 0f, 0f);
                glyph.p1 = new Vector3(3f, -5f, 0f);
                glyph.uv0 = new Vector3(3f * d / 32f, 1f, 0f);
                glyph.uv1 = new Vector3(3f * (d + 1) / 32f, 3f / 8f, 0f);
                glyph.advance = 4f;
            }
            font.lineHeight = 5f;
            font.kerningPairs = new lumoFontKerning[0];
            Material fontMaterial = new Material(Shader.Find(lumoRuntimeSpriteCollection.ShaderName));
            fontMaterial.SetMainTexture(fontTexture);
            font.material = fontMaterial;

            GameObject holder = Holder("Score", new Vector3(20f, 300f, 0f));
            score = holder.AddComponent<lumoTextMesh>();
            score.font = font;
            score.scale = new Vector3(2f, 2f, 1f);
            score.color = new Color32(255, 220, 0, 255);
            score.SortingOrder = 10;
            score.text = "12";
            sFont = font;
            sScene.Add(holder);
            Console.WriteLine("kitframe text 20 300 2 255 220 0 10");
        }

        // For the frame benchmark: shows or hides the scene's own objects and
        // replaces the crowd by the given numbers of opaque 16 x 16 sprites
        // (one material, on a grid over a 1024 x 768 screen) and text meshes.
        public static void Stage(int sprites, int texts, bool showScene)
        {
            sStaged = true;
            foreach (GameObject placed in sScene)
                placed.SetActive(showScene);
            foreach (GameObject placed in sCrowd)
                DestroyImmediate(placed);
            sCrowd.Clear();
            for (int i = 0; i < sprites; ++i)
            {
                GameObject holder = Holder("crowd", new Vector3(8 + 16 * (i % 64), 8 + 16 * (i / 64 % 48), 0));
                lumoSprite sprite = lumoSprite.AddComponent(holder, sOpaque, "white");
                sprite.scale = new Vector3(14f, 14f, 1f);
                sprite.color = new Color32((byte)(i * 7), (byte)(i * 13), (byte)(i * 29), 255);
                sCrowd.Add(holder);
            }
            for (int i = 0; i < texts; ++i)
            {
                GameObject holder = Holder("crowd text", new Vector3(20f + 100f * (i % 10), 740f - 40f * (i / 10), 0f));
                lumoTextMesh text = holder.AddComponent<lumoTextMesh>();
                text.font = sFont;
                text.scale = new Vector3(2f, 2f, 1f);
                text.SortingOrder = 10;
                text.text = (1000 + i * 137).ToString();
                sCrowd.Add(holder);
            }
        }

        static GameObject Holder(string name, Vector3 position)
        {
            GameObject holder = new GameObject(name);
            holder.AddComponent<MeshFilter>();
            holder.AddComponent<MeshRenderer>();
            holder.transform.position = position;
            return holder;
        }

        // A sprite of w x h pixels centred at (x, y); the line says where it
        // lies, what it shows and how it is drawn.
        static void Place(string kind, lumoSpriteCollectionData collection, string definition, int x, int y, int z, int w, int h,
                          Color32 tint, int order, bool flipX)
        {
            GameObject holder = Holder(kind + " " + definition, new Vector3(x, y, z));
            sScene.Add(holder);
            lumoSprite sprite = lumoSprite.AddComponent(holder, collection, definition);
            int texels = definition == "pair" ? 2 : 1;
            sprite.scale = new Vector3((float)w / texels, h, 1f);
            sprite.FlipX = flipX;
            sprite.color = tint;
            sprite.SortingOrder = order;
            Console.WriteLine("kitframe sprite " + kind + " " + definition + " " + (x - w / 2) + " " + (y - h / 2) + " " + z + " " + w + " " +
                              h + " " + tint.r + " " + tint.g + " " + tint.b + " " + tint.a + " " + order + " " + (flipX ? 1 : 0));
        }

        delegate byte[] Texel(int x, int y);

        // A point-filtered texture of the given texels (y from the top),
        // through PNG bytes made here.
        static Texture2D MakeTexture(int width, int height, Texel texel)
        {
            byte[] rows = new byte[(width * 4 + 1) * height];
            int at = 0;
            for (int y = 0; y < height; ++y)
            {
                rows[at++] = 0;
                for (int x = 0; x < width; ++x)
                {
                    byte[] rgba = texel(x, y);
                    for (int c = 0; c < 4; ++c)
                        rows[at++] = rgba[c];
                }
            }
            Texture2D texture = new Texture2D(width, height, TextureFormat.RGBA32, false);
            texture.LoadImage(PngBytes.Encode(width, height, rows));
            texture.filterMode = FilterMode.Point;
            texture.wrapMode = TextureWrapMode.Clamp;
            return texture;
        }


        void Update()
        {
            ++frame;
            if (frame == ChangeFrame)
            {
                score.text = "47";
                Console.WriteLine("kitframe text changed frame " + frame + " to 47");
            }
            if (frame == ChangeFrame - 1 || frame == ChangeFrame)
            {
                Application.CaptureScreenshot("kitframe-" + frame + ".png");
                Console.WriteLine("kitframe capture frame " + frame + " shows " + score.text);
            }
            if (!sStaged)
                CompareBatch(frame);
        }
    }
}
