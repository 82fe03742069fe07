using System;
using System.Collections.Generic;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    // Fonts and text meshes made by hand: every glyph is a 0.8 x 1 quad
    // (p0 (0, 1), p1 (0.8, 0)) advancing 1, except character 0, which
    // advances 0.5; glyph i's uvs run from (i, 1) to (i + 1, 0), so a quad
    // tells which character it draws.
    static class TextKit
    {
        public static lumoFontChar Glyph(int code)
        {
            lumoFontChar glyph = new lumoFontChar();
            glyph.p0 = new Vector3(0f, 1f, 0f);
            glyph.p1 = new Vector3(0.8f, 0f, 0f);
            glyph.uv0 = new Vector3(code, 1f, 0f);
            glyph.uv1 = new Vector3(code + 1f, 0f, 0f);
            glyph.advance = code == 0 ? 0.5f : 1f;
            glyph.gradientUv = new Vector2[] { new Vector2(0f, 1f), new Vector2(0.25f, 1f), new Vector2(0f, 0f), new Vector2(0.25f, 0f) };
            return glyph;
        }

        public static lumoFontData Font(Scene scene, int records)
        {
            lumoFontData font = scene.Make("font").AddComponent<lumoFontData>();
            font.chars = new lumoFontChar[records];
            for (int i = 0; i < records; ++i)
                font.chars[i] = Glyph(i);
            font.lineHeight = 1f;
            font.kerningPairs = new lumoFontKerning[0];
            return font;
        }

        public static lumoTextMeshData Data(int anchor)
        {
            lumoTextMeshData data = new lumoTextMeshData();
            data.version = 1;
            data.anchor = anchor;
            data.maxChars = 16;
            data.inlineStyling = true;
            return data;
        }

        public sealed class Layout
        {
            public Vector3[] positions;
            public Vector2[] uvs, gradientUvs;
            public Color32[] colors;
            public int quads;
        }

        public static Layout Lay(lumoTextMeshData data, lumoFontData font, string text)
        {
            Layout layout = new Layout();
            int n = 4 * data.maxChars;
            layout.positions = new Vector3[n];
            layout.uvs = new Vector2[n];
            layout.gradientUvs = new Vector2[n];
            layout.colors = new Color32[n];
            lumoTextMeshFormat format = lumoTextGeometry.PrepareInput(data, font, text);
            layout.quads = lumoTextGeometry.LayoutTextGeometry(layout.positions, layout.uvs, layout.gradientUvs, layout.colors, format, 0);
            return layout;
        }

        public static lumoTextMesh TextMesh(Scene scene, lumoFontData font)
        {
            GameObject holder = scene.Make("text");
            holder.AddComponent<MeshFilter>();
            holder.AddComponent<MeshRenderer>();
            lumoTextMesh text = holder.AddComponent<lumoTextMesh>();
            if (font != null)
                text.font = font;
            return text;
        }
    }
}
