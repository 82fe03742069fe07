using System;
using System.Collections.Generic;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    static class TextMeshCases
    {
        // A text mesh over a 256-record font, built and with nothing queued.
        static lumoTextMesh Built(Scene scene, lumoFontData font, string text)
        {
            lumoTextMesh mesh = TextKit.TextMesh(scene, font);
            mesh.text = text;
            lumoUpdateManager.CommitNow();
            Check.Equal(0, lumoUpdateManager.Instance.QueuedCount, "nothing queued after the set-up commit");
            return mesh;
        }

        public static void ChangesInAFrameAreRebuiltOnce()
        {
            using (Scene scene = new Scene())
            {
                lumoTextMesh mesh = Built(scene, TextKit.Font(scene, 256), "a");
                int before = mesh.CommitCount;
                mesh.text = "ab";
                mesh.text = "abc";
                mesh.color = new Color(1f, 0f, 0f, 1f);
                Check.Equal(1, lumoUpdateManager.Instance.QueuedCount, "queued once");
                Check.Equal(before, mesh.CommitCount, "nothing rebuilt before the commit");
                lumoUpdateManager.CommitNow();
                Check.Equal(before + 1, mesh.CommitCount, "rebuilt once");
                Check.Equal(0, lumoUpdateManager.Instance.QueuedCount, "the queue is empty");
                Vector2[] uvs = mesh.TextMesh.uv;
                Check.Equal((float)'c', uvs[8].x, "third quad draws the last text");
                Check.Equal(new Color32(255, 0, 0, 255), mesh.TextMesh.colors32[0], "the tint reached the mesh");
                Check.Equal("abc", mesh.FormattedText, "formatted text");
            }
        }

        public static void MoreCharactersMakeLargerBuffers()
        {
            using (Scene scene = new Scene())
            {
                lumoTextMesh mesh = Built(scene, TextKit.Font(scene, 256), "abc");
                Check.Equal(64, mesh.TextMesh.vertexCount, "vertices of 16 characters");
                Check.Equal(96, mesh.TextMesh.triangles.Length, "indices of 16 characters");
                mesh.maxChars = 32;
                lumoUpdateManager.CommitNow();
                Check.Equal(128, mesh.TextMesh.vertexCount, "vertices of 32 characters");
                Check.Equal(192, mesh.TextMesh.triangles.Length, "indices of 32 characters");
                Check.Equal(3, mesh.DrawnCharacterCount, "drawn characters");
            }
        }

        public static void GradientIndexIsKeptWithinTheFontsGradients()
        {
            using (Scene scene = new Scene())
            {
                lumoFontData font = TextKit.Font(scene, 256);
                font.gradientCount = 4;
                lumoTextMesh mesh = Built(scene, font, "a");
                mesh.gradientIndex = 5;
                Check.Equal(1, mesh.gradientIndex, "5 of 4 gradients");
                font.gradientCount = 0;
                mesh.gradientIndex = 3;
                Check.Equal(0, mesh.gradientIndex, "a font without gradients");
                lumoUpdateManager.CommitNow();
            }
        }

        public static void APackedFontIgnoresColours()
        {
            using (Scene scene = new Scene())
            {
                lumoFontData font = TextKit.Font(scene, 256);
                font.isPacked = true;
                font.chars['a'].channel = 1;
                font.chars['b'].channel = 3;
                lumoTextMesh mesh = Built(scene, font, "ab");
                mesh.color = new Color(1f, 0f, 0f, 1f);
                mesh.useGradient = true;
                mesh.color2 = new Color(0f, 0f, 1f, 1f);
                lumoUpdateManager.CommitNow();
                Color32[] colors = mesh.TextMesh.colors32;
                for (int k = 0; k < 4; ++k)
                {
                    Check.Equal(new Color32(0, 255, 0, 0), colors[k], "green channel of 'a', vertex " + k);
                    Check.Equal(new Color32(0, 0, 0, 255), colors[4 + k], "alpha channel of 'b', vertex " + k);
                }
            }
        }

        public static void TextSetBeforeTheFontShowsOnceTheFontArrives()
        {
            using (Scene scene = new Scene())
            {
                lumoFontData font = TextKit.Font(scene, 256);
                lumoUpdateManager.CommitNow();
                lumoTextMesh mesh = TextKit.TextMesh(scene, null);
                mesh.text = "xyz";
                lumoUpdateManager.CommitNow();
                Check.Equal(1, lumoUpdateManager.Instance.QueuedCount, "waits for its font");
                Check.True(mesh.TextMesh == null, "nothing built without a font");
                mesh.font = font;
                lumoUpdateManager.CommitNow();
                Check.Equal(0, lumoUpdateManager.Instance.QueuedCount, "committed");
                Vector2[] uvs = mesh.TextMesh.uv;
                Check.Equal((float)'x', uvs[0].x, "first quad");
                Check.Equal((float)'z', uvs[8].x, "third quad");
            }
        }

        public static void CodesOutsideTheRecordsDrawCharacterZero()
        {
            using (Scene scene = new Scene())
            {
                lumoTextMesh mesh = Built(scene, TextKit.Font(scene, 256), "a" + (char)300);
                Check.Equal(0f, mesh.TextMesh.uv[4].x, "code 300 draws character 0");
            }
        }

        // Mono's dictionary reuses the slot of a removed key for the next
        // insert, and the stored lists follow its enumeration.
        public static void DictionaryOrderIsTheMapsEnumerationOrder()
        {
            using (Scene scene = new Scene())
            {
                lumoFontData font = TextKit.Font(scene, 0);
                Dictionary<int, lumoFontChar> map = new Dictionary<int, lumoFontChar>();
                foreach (int code in new int[] { 65, 10, 300, 32 })
                    map.Add(code, TextKit.Glyph(code));
                map.Remove(10);
                map.Add(7, TextKit.Glyph(7));
                font.SetDictionary(map);
                int[] expected = { 65, 7, 300, 32 };
                Check.Equal(expected.Length, font.charDictKeys.Count, "keys");
                for (int i = 0; i < expected.Length; ++i)
                {
                    Check.Equal(expected[i], font.charDictKeys[i], "key " + i);
                    Check.Equal((float)expected[i], font.charDictValues[i].uv0.x, "value " + i);
                }
            }
        }
    }

    static class UpdateManagerCases
    {
        public static void DestroyedEntriesAreSkipped()
        {
            using (Scene scene = new Scene())
            {
                lumoFontData font = TextKit.Font(scene, 256);
                lumoTextMesh[] meshes = new lumoTextMesh[3];
                for (int i = 0; i < 3; ++i)
                    meshes[i] = TextKit.TextMesh(scene, font);
                lumoUpdateManager.CommitNow();
                int first = meshes[0].CommitCount, third = meshes[2].CommitCount;
                foreach (lumoTextMesh mesh in meshes)
                    mesh.text = "new";
                Check.Equal(3, lumoUpdateManager.Instance.QueuedCount, "three queued");
                Object.DestroyImmediate(meshes[1].gameObject);
                lumoUpdateManager.CommitNow();
                Check.Equal(first + 1, meshes[0].CommitCount, "first rebuilt");
                Check.Equal(third + 1, meshes[2].CommitCount, "third rebuilt");
                Check.Equal(0, lumoUpdateManager.Instance.QueuedCount, "queue empty");
            }
        }

        public static void CommitOfAnEmptyQueueDoesNothing()
        {
            using (Scene scene = new Scene())
            {
                lumoTextMesh mesh = TextKit.TextMesh(scene, TextKit.Font(scene, 256));
                lumoUpdateManager.CommitNow();
                int before = mesh.CommitCount;
                lumoUpdateManager.CommitNow();
                Check.Equal(before, mesh.CommitCount, "nothing rebuilt");
                Check.Equal(0, lumoUpdateManager.Instance.QueuedCount, "still empty");
            }
        }

        public static void AManagerInTheSceneBecomesTheInstance()
        {
            using (Scene scene = new Scene())
            {
                Object.DestroyImmediate(lumoUpdateManager.Instance.gameObject);
                lumoUpdateManager own = scene.Make("own manager").AddComponent<lumoUpdateManager>();
                Check.True(ReferenceEquals(own, lumoUpdateManager.Instance), "the scene's manager");
                lumoTextMesh mesh = TextKit.TextMesh(scene, TextKit.Font(scene, 256));
                Check.Equal(1, own.QueuedCount, "queued with the scene's manager");
                lumoUpdateManager.CommitNow();
                Check.Equal(0, own.QueuedCount, "committed by it");
                Check.True(mesh.TextMesh != null, "built");
            }
        }

        // The instance ID of a manager the kit made.
        public static int CreatedManager()
        {
            Object.DestroyImmediate(lumoUpdateManager.Instance.gameObject);
            lumoUpdateManager made = lumoUpdateManager.Instance;
            Check.Equal(lumoUpdateManager.ObjectName, made.gameObject.name, "name");
            return made.gameObject.GetInstanceID();
        }
    }

    static class TextQueryCases
    {
        // Word wrap at 5 texels of 1 unit; glyphs are 0.8 wide and advance 1.
        static lumoTextMesh Wrapping(Scene scene, lumoFontData font, int width)
        {
            font.texelSize = new Vector2(1f, 1f);
            lumoTextMesh mesh = TextKit.TextMesh(scene, font);
            mesh.wordWrapOn = true;
            mesh.wordWrapWidth = width;
            mesh.inlineStyling = true;
            return mesh;
        }

        public static void WordWrapTable()
        {
            using (Scene scene = new Scene())
            {
                lumoFontData font = TextKit.Font(scene, 256);
                lumoTextMesh mesh = Wrapping(scene, font, 5);
                var cases = new[] {
                    new { source = "abc def", wrapped = "abc \ndef", why = "the second word moves, the space stays" },
                    new { source = "abcdefgh", wrapped = "abcde\nfgh", why = "an over-long word breaks before what does not fit" },
                    new { source = "ab\nabcdef", wrapped = "ab\nabcde\nf", why = "a newline starts the width again" },
                    new { source = "a^^bcdef", wrapped = "a^^bcd\nef", why = "an escaped caret is one character" },
                    new { source = "^C00FF00FFabcdefg", wrapped = "^C00FF00FFabcde\nfg", why = "style codes take no width" },
                };
                foreach (var c in cases)
                    Check.Equal(c.wrapped, mesh.FormatText(c.source), c.why);

                // A zero-width space leaves a width of 0 at the last space.
                font.chars[' '].advance = 0f;
                Check.Equal(" abcde\nf", mesh.FormatText(" abcdef"), "a line starting with a space breaks at the character");
                font.texelSize = new Vector2(0f, 0f);
                Check.Equal("abcdefgh", mesh.FormatText("abcdefgh"), "texel size (0, 0) does not wrap");
                font.texelSize = new Vector2(1f, 1f);
                mesh.wordWrapOn = false;
                Check.Equal("abcdefgh", mesh.FormatText("abcdefgh"), "wrap off");
            }
        }

        public static void CountsAndSizes()
        {
            using (Scene scene = new Scene())
            {
                lumoFontData font = TextKit.Font(scene, 256);
                lumoTextMesh mesh = TextKit.TextMesh(scene, font);
                mesh.inlineStyling = true;
                mesh.text = "abcdefghij\nklmnopqrst";
                Check.Equal(20, mesh.TotalCharacterCount, "newlines are not counted");
                Check.Equal(16, mesh.DrawnCharacterCount, "at most maxChars");
                mesh.text = "a^^b^C00FF00FFc^zd";
                Check.Equal(6, mesh.TotalCharacterCount, "an escaped caret counts once, codes and unknown carets nothing");
                Within.Vector(new Vector2(3f, -1f), mesh.MeasureString("abc"), "one line of three");
                Check.Equal(false, mesh.InlineGradientActive, "font without gradient");
                font.textureGradient = true;
                Check.Equal(true, mesh.InlineGradientActive, "gradient font with inline styling");
                lumoUpdateManager.CommitNow();
            }
        }

        public static void PixelPerfectKeepsTheSigns()
        {
            using (Scene scene = new Scene())
            {
                lumoTextMesh mesh = TextKit.TextMesh(scene, TextKit.Font(scene, 256));
                mesh.scale = new Vector3(-2f, 3f, 0f);
                mesh.MakePixelPerfect();
                Vector3 scale = mesh.scale;
                Check.True(scale.x < 0f, "x stays negative");
                Check.True(scale.y > 0f && scale.z > 0f, "a zero sign counts as positive");
                Within.Float(-scale.x, scale.y, "one size for every axis");
                lumoUpdateManager.CommitNow();
            }
        }
    }
}
