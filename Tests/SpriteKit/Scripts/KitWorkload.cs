using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    // The per-frame work of the kit's benchmarks: 200 sprites switching
    // between two same-size definitions and retinted, against assigning the
    // same vertex and colour arrays to 200 meshes directly; 20 text meshes
    // of 16 characters changed and committed, against their layout alone and
    // their mesh assignment alone.
    public static class KitWorkload
    {
        const int kSprites = 200;
        const int kTexts = 20;
        static readonly string[] kStrings = { "SCORE 0123456789", "LIVES 9876543210" };
        static readonly Color[] kTints = { new Color(1f, 0.5f, 0.25f, 1f), new Color(0.25f, 1f, 0.5f, 0.75f) };

        static Scene scene;
        static lumoSprite[] sprites;
        static Mesh[] meshes;
        static Vector3[][] quadVertices;
        static Color32[][] quadColors;
        static lumoTextMesh[] texts;
        static lumoFontData font;
        static lumoTextMeshData layoutData;
        static Vector3[] textVertices;
        static Vector2[] textUvs, textUv2;
        static Color32[] textColors;
        static int frame;

        public static void Prepare()
        {
            Release();
            scene = new Scene();
            lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("a", 32f, 32f), Kit.Quad("b", 32f, 32f));
            sprites = new lumoSprite[kSprites];
            meshes = new Mesh[kSprites];
            for (int i = 0; i < kSprites; ++i)
            {
                sprites[i] = lumoSprite.AddComponent(Kit.SpriteObject(scene, "sprite"), collection, 0);
                GameObject plain = Kit.SpriteObject(scene, "plain");
                meshes[i] = new Mesh();
                plain.GetComponent<MeshFilter>().mesh = meshes[i];
                meshes[i].vertices = sprites[i].GetComponent<MeshFilter>().sharedMesh.vertices;
            }
            quadVertices = new Vector3[2][];
            quadColors = new Color32[2][];
            for (int k = 0; k < 2; ++k)
            {
                quadVertices[k] = new Vector3[] { new Vector3(-0.16f, -0.16f, 0f), new Vector3(0.16f, -0.16f, 0f),
                                                  new Vector3(-0.16f, 0.16f, 0f), new Vector3(0.16f, 0.16f, 0f) };
                Color32 tint = kTints[k];
                quadColors[k] = new Color32[] { tint, tint, tint, tint };
            }

            font = TextKit.Font(scene, 128);
            texts = new lumoTextMesh[kTexts];
            for (int i = 0; i < kTexts; ++i)
                texts[i] = TextKit.TextMesh(scene, font);
            lumoUpdateManager.CommitNow();
            layoutData = TextKit.Data(6);
            textVertices = new Vector3[64];
            textUvs = new Vector2[64];
            textUv2 = new Vector2[64];
            textColors = new Color32[64];
            frame = 0;
        }

        public static void SwitchSprites()
        {
            int k = ++frame & 1;
            for (int i = 0; i < kSprites; ++i)
            {
                sprites[i].spriteId = k;
                sprites[i].color = kTints[k];
            }
        }

        public static void AssignSpriteArrays()
        {
            int k = ++frame & 1;
            for (int i = 0; i < kSprites; ++i)
            {
                meshes[i].vertices = quadVertices[k];
                meshes[i].colors32 = quadColors[k];
            }
        }

        public static void ChangeTexts()
        {
            string text = kStrings[++frame & 1];
            for (int i = 0; i < kTexts; ++i)
                texts[i].text = text;
            lumoUpdateManager.CommitNow();
        }

        public static void LayOutTexts()
        {
            string text = kStrings[++frame & 1];
            for (int i = 0; i < kTexts; ++i)
                lumoTextGeometry.LayoutTextGeometry(textVertices, textUvs, textUv2, textColors,
                                                    lumoTextGeometry.PrepareInput(layoutData, font, text), 0);
        }

        public static void AssignTextArrays()
        {
            ++frame;
            for (int i = 0; i < kTexts; ++i)
            {
                Mesh mesh = texts[i].TextMesh;
                mesh.vertices = textVertices;
                mesh.uv = textUvs;
                mesh.colors32 = textColors;
                mesh.RecalculateBounds();
            }
        }

        public static void Release()
        {
            if (scene != null)
            {
                foreach (Mesh mesh in meshes)
                    Object.DestroyImmediate(mesh);
                scene.Dispose();
            }
            scene = null;
        }
    }
}
