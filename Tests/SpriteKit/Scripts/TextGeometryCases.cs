using System;
using System.Collections.Generic;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    static class TextGeometryCases
    {
        static readonly Color32 kWhite = new Color32(255, 255, 255, 255);

        public static void StyleCodesColourTheQuadsAfterThem()
        {
            using (Scene scene = new Scene())
            {
                lumoFontData font = TextKit.Font(scene, 256);
                lumoTextMeshData data = TextKit.Data(0);
                var cases = new[] {
                    new { text = "AB^C00FF00FFCD", quads = 4, quad = 2, upper = new Color32(0, 255, 0, 255), lower = new Color32(0, 255, 0, 255) },
                    new { text = "AB^C00FF00FFCD", quads = 4, quad = 1, upper = kWhite, lower = kWhite },
                    new { text = "^c0F08x", quads = 1, quad = 0, upper = new Color32(0, 255, 0, 136), lower = new Color32(0, 255, 0, 136) },
                    new { text = "^gF00F00FFA", quads = 1, quad = 0, upper = new Color32(255, 0, 0, 255), lower = new Color32(0, 0, 255, 255) },
                    new { text = "^G00FF00FF0000FFFFx", quads = 1, quad = 0, upper = new Color32(0, 255, 0, 255), lower = new Color32(0, 0, 255, 255) },
                    new { text = "^G00FF00FF0000FFZFxy", quads = 2, quad = 1, upper = new Color32(255, 0, 255, 255), lower = new Color32(255, 0, 255, 255) },
                    new { text = "^c12", quads = 0, quad = 0, upper = new Color32(255, 0, 255, 255), lower = new Color32(255, 0, 255, 255) },
                    new { text = "a^^b", quads = 3, quad = 1, upper = kWhite, lower = kWhite },
                    new { text = "a^zb", quads = 3, quad = 2, upper = kWhite, lower = kWhite },
                };
                foreach (var c in cases)
                {
                    TextKit.Layout layout = TextKit.Lay(data, font, c.text);
                    Check.Equal(c.quads, layout.quads, "quads of " + c.text);
                    int v = 4 * c.quad;
                    Check.Equal(c.upper, layout.colors[v], "upper of quad " + c.quad + " of " + c.text);
                    Check.Equal(c.upper, layout.colors[v + 1], "upper right of " + c.text);
                    Check.Equal(c.lower, layout.colors[v + 2], "lower of " + c.text);
                    Check.Equal(c.lower, layout.colors[v + 3], "lower right of " + c.text);
                }
                // The caret pair draws a caret; an unknown code drops its caret.
                Check.Equal((float)'^', TextKit.Lay(data, font, "a^^b").uvs[4].x, "caret glyph");
                Check.Equal((float)'z', TextKit.Lay(data, font, "a^zb").uvs[4].x, "the character after a dropped caret");
            }
        }

        public static void GradientsKerningFlipsAndPackedFonts()
        {
            using (Scene scene = new Scene())
            {
                lumoFontData font = TextKit.Font(scene, 256);
                font.textureGradient = true;
                font.gradientCount = 4;
                lumoTextMeshData data = TextKit.Data(0);
                TextKit.Layout layout = TextKit.Lay(data, font, "a^3b");
                Within.Float(0f, layout.gradientUvs[0].x, "before the code");
                Within.Float(0.75f, layout.gradientUvs[4].x, "after ^3");
                Within.Float(1f, layout.gradientUvs[5].x, "after ^3, right corner");
                data.gradientIndex = 2;
                Within.Float(0.5f, TextKit.Lay(data, font, "a").gradientUvs[0].x, "gradient index 2 of 4");

                font.kerningPairs = new lumoFontKerning[] { Pair('a', 'b', -0.25f), Pair('a', 'b', -0.5f), Pair('b', 'a', 2f) };
                data.kerning = true;
                data.gradientIndex = 0;
                layout = TextKit.Lay(data, font, "abc");
                Within.Float(0.75f, layout.positions[4].x, "b after the first matching pair");
                Within.Float(1.75f, layout.positions[8].x, "c after b");
                Within.Float(1.75f + 1f, lumoTextGeometry.MeasureText("abc", lumoTextGeometry.PrepareInput(data, font, "abc")).x, "measured with kerning");

                font.chars['f'].flipped = true;
                layout = TextKit.Lay(data, font, "f");
                Check.Equal(new Vector2('f' + 1f, 0f), layout.uvs[0], "flipped uv 0");
                Check.Equal(new Vector2('f' + 1f, 1f), layout.uvs[1], "flipped uv 1");
                Check.Equal(new Vector2('f', 0f), layout.uvs[2], "flipped uv 2");
                Check.Equal(new Vector2('f', 1f), layout.uvs[3], "flipped uv 3");

                font.isPacked = true;
                font.chars['g'].channel = 2;
                layout = TextKit.Lay(data, font, "g");
                for (int k = 0; k < 4; ++k)
                    Check.Equal(new Color32(255, 0, 0, 0), layout.colors[k], "packed channel 2, vertex " + k);
                Check.Equal(new Color32(0, 0, 0, 0), layout.colors[4], "unused packed quads are clear");
            }
        }

        static lumoFontKerning Pair(char first, char second, float amount)
        {
            lumoFontKerning pair = new lumoFontKerning();
            pair.c0 = first;
            pair.c1 = second;
            pair.amount = amount;
            return pair;
        }

        public static void LimitsMissingCharactersAndUnusedQuads()
        {
            using (Scene scene = new Scene())
            {
                lumoFontData font = TextKit.Font(scene, 256);
                lumoTextMeshData data = TextKit.Data(0);
                TextKit.Layout layout = TextKit.Lay(data, font, "abcdefghijklmnopqrst");
                Check.Equal(16, layout.quads, "16 of 20");
                Within.Float(16f, lumoTextGeometry.MeasureText("abcdefghijklmnopqrst", lumoTextGeometry.PrepareInput(data, font, "")).x,
                             "measuring stops at 16");
                layout = TextKit.Lay(data, font, "ab");
                for (int v = 8; v < 64; ++v)
                    Check.Equal(new Vector3(0f, 0f, 0f), layout.positions[v], "unused vertex " + v);
                // Code 300 on a 256-record font draws character 0.
                layout = TextKit.Lay(data, font, "\u012C");
                Check.Equal(new Vector2(0f, 1f), layout.uvs[0], "character 0's glyph");
                // A dictionary font without the character nor character 0:
                // a quad of no size, no error.
                lumoFontData sparse = scene.Make("sparse").AddComponent<lumoFontData>();
                sparse.useDictionary = true;
                sparse.lineHeight = 1f;
                sparse.charDictKeys = new List<int> { 'a' };
                sparse.charDictValues = new List<lumoFontChar> { TextKit.Glyph('a') };
                layout = TextKit.Lay(data, sparse, "za");
                Check.Equal(2, layout.quads, "two quads");
                Check.Equal(layout.positions[0], layout.positions[3], "the missing character's quad has no size");
                Within.Float(0f, layout.positions[4].x, "no advance for it");
                int[] indices = new int[96];
                lumoTextGeometry.FillQuadIndices(indices, 0, 8, lumoTextGeometry.PrepareInput(data, font, ""));
                int[] first = { 8, 9, 11, 10, 8, 11 };
                for (int i = 0; i < 6; ++i)
                    Check.Equal(first[i], indices[i], "index " + i);
                Check.Equal(8 + 60 + 3, indices[95], "last index");
            }
        }

        public static void AnchorsPlaceEachLine()
        {
            using (Scene scene = new Scene())
            {
                lumoFontData font = TextKit.Font(scene, 256);
                // Middle centre: lines of 10 and 6 units shift by -5 and -3.
                lumoTextMeshData centred = TextKit.Data(4);
                TextKit.Layout layout = TextKit.Lay(centred, font, "aaaaaaaaaa\nbbbbbb");
                Within.Float(-5f, layout.positions[0].x, "first line");
                Within.Float(-3f, layout.positions[40].x, "second line");

                // Version 2 snaps a centred offset down to the texel.
                font.version = 2;
                font.texelSize = new Vector2(1f, 1f);
                lumoTextMeshFormat format = lumoTextGeometry.PrepareInput(centred, font, "");
                Within.Float(-4f, lumoTextGeometry.AnchorOffsetX(7f, format), "snapped -3.5");
                font.version = 1;
                Within.Float(-3.5f, lumoTextGeometry.AnchorOffsetX(7f, format), "unsnapped -3.5");

                // Lower right: the first line one line step up, the second at
                // the baseline, each ending at x 0.
                lumoTextMeshData lowerRight = TextKit.Data(8);
                layout = TextKit.Lay(lowerRight, font, "aaa\nbb");
                Within.Float(1f, layout.positions[2].y, "first line's lower edge");
                Within.Float(0f, layout.positions[14].y, "second line's lower edge");
                Within.Float(-3f, layout.positions[0].x, "first line ends at 0");
                Within.Float(-2f, layout.positions[12].x, "second line ends at 0");

                // Upper left hangs below y 0.
                layout = TextKit.Lay(TextKit.Data(0), font, "a");
                Within.Float(0f, layout.positions[0].y, "upper edge at 0");
            }
        }
    }
}
