using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    static class GeometryCases
    {
        public static void ColourFills()
        {
            Color32[] colors = new Color32[4];
            colors[1] = new Color32(9, 9, 9, 9);
            lumoSpriteGeometry.FillColors(colors, 1, 0, Color.White, false);
            Check.Equal(new Color32(9, 9, 9, 9), colors[1], "count 0 writes nothing");
            lumoSpriteGeometry.FillColors(colors, 1, 2, new Color(1f, 1f, 1f, 0.5f), true);
            Color32[] plain = new Color32[4];
            lumoSpriteGeometry.FillColors(plain, 1, 2, new Color(0.5f, 0.5f, 0.5f, 0.5f), false);
            Check.Equal(plain[1], colors[1], "premultiplied white at half alpha");
            Check.Equal(plain[2], colors[2], "second entry");
            Check.Equal(new Color32(0, 0, 0, 0), colors[3], "after the count");
            Check.Equal(new Color32(0, 0, 0, 0), colors[0], "before the offset");
        }

        public static void AnchorOffsetsInPixels()
        {
            var cases = new[] {
                new { anchor = 4, x = 50f, y = 25f }, new { anchor = 8, x = 101f, y = 0f }, new { anchor = 0, x = 0f, y = 51f },
                new { anchor = 1, x = 50f, y = 51f }, new { anchor = 5, x = 101f, y = 25f }, new { anchor = 6, x = 0f, y = 0f },
                new { anchor = 9, x = 0f, y = 0f }, new { anchor = -1, x = 0f, y = 0f },
            };
            foreach (var c in cases)
                Check.Equal(new Vector2(c.x, c.y), lumoSpriteGeometry.AnchorOffsetPixels(c.anchor, 101f, 51f), "anchor " + c.anchor);
        }

        public static void PlainQuadsIntoAMergedMesh()
        {
            lumoSpriteDefinition quad = Kit.Quad("a", 20f, 10f);
            int vertices, indices;
            lumoSpriteGeometry.CountPlainGeometry(quad, out vertices, out indices);
            Check.Equal(4, vertices, "vertex count");
            Check.Equal(6, indices, "index count");
            Vector3[] positions = new Vector3[8];
            Vector2[] uvs = new Vector2[8];
            Vector3[] normals = new Vector3[8];
            normals[4] = new Vector3(7f, 7f, 7f);
            lumoSpriteGeometry.BuildPlainVertices(positions, uvs, normals, null, 4, quad, new Vector3(2f, -1f, 1f));
            Within.Vector(new Vector3(0.2f, -0.05f, 0f), positions[7], "scaled upper right at the offset");
            Check.Equal(quad.vertexUvs[2], uvs[6], "uv at the offset");
            Check.Equal(new Vector3(7f, 7f, 7f), normals[4], "no normals in the definition: untouched");
            int[] merged = new int[12];
            lumoSpriteGeometry.BuildPlainIndices(merged, 6, 4, quad);
            for (int i = 0; i < 6; ++i)
                Check.Equal(4 + quad.triangleIndices[i], merged[6 + i], "index " + i);
            Check.Equal(36, lumoSpriteGeometry.boxIndices.Length, "box indices");
            Check.Equal(54, lumoSpriteGeometry.slicedIndexTable.Length, "sliced indices");
            // The centre cell of the 4 x 4 grid comes last.
            int[] centre = { 5, 9, 6, 9, 10, 6 };
            for (int i = 0; i < 6; ++i)
                Check.Equal(centre[i], lumoSpriteGeometry.slicedIndexTable[48 + i], "centre cell " + i);
        }
    }
}
