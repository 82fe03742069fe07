using ArdynEngine;

namespace RenderingScripts
{
    // The sprite kit's hottest traffic, for the mesh-assignment benchmark: a
    // 1,000-vertex mesh of 250 quads gets its vertices, uvs, 32-bit colours
    // and triangles from C# and recalculates its bounds.
    static class MeshTraffic
    {
        public const int kVertices = 1000;

        static Mesh s_Mesh;
        static Vector3[] s_Vertices;
        static Vector2[] s_Uvs;
        static Color32[] s_Colors;
        static int[] s_Triangles;

        public static void Prepare()
        {
            s_Mesh = new Mesh();
            s_Mesh.name = "Traffic";
            s_Mesh.MarkDynamic();
            s_Vertices = new Vector3[kVertices];
            s_Uvs = new Vector2[kVertices];
            s_Colors = new Color32[kVertices];
            s_Triangles = new int[kVertices / 4 * 6];
            for (int q = 0; q < kVertices / 4; ++q)
            {
                for (int c = 0; c < 4; ++c)
                {
                    int v = q * 4 + c;
                    s_Vertices[v] = new Vector3(q + (c & 1), c >> 1, 0);
                    s_Uvs[v] = new Vector2(c & 1, c >> 1);
                    s_Colors[v] = new Color32(255, (byte)q, 0, 255);
                }
                int t = q * 6;
                s_Triangles[t] = q * 4;
                s_Triangles[t + 1] = q * 4 + 2;
                s_Triangles[t + 2] = q * 4 + 1;
                s_Triangles[t + 3] = q * 4 + 2;
                s_Triangles[t + 4] = q * 4 + 3;
                s_Triangles[t + 5] = q * 4 + 1;
            }
        }

        public static void Assign()
        {
            s_Mesh.vertices = s_Vertices;
            s_Mesh.uv = s_Uvs;
            s_Mesh.colors32 = s_Colors;
            s_Mesh.triangles = s_Triangles;
            s_Mesh.RecalculateBounds();
        }
    }
}
