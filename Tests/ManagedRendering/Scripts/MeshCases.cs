using System;
using ArdynEngine;

namespace RenderingScripts
{
    // The mesh and mesh-filter bindings from C#; the native test checks what
    // was logged and what reached the engine's objects.
    static class MeshCases
    {
        static Vector3[] QuadVertices()
        {
            return new Vector3[] { new Vector3(0, 0, 0), new Vector3(2, 0, 0), new Vector3(0, 1, 0), new Vector3(2, 1, 0) };
        }

        static Mesh Quad(string name)
        {
            Mesh mesh = new Mesh();
            mesh.name = name;
            mesh.vertices = QuadVertices();
            mesh.triangles = new int[] { 0, 2, 1, 2, 3, 1 };
            return mesh;
        }

        static void SameInts(int[] expected, int[] actual, string what)
        {
            Check.Equal(expected.Length, actual.Length, what + " length");
            for (int i = 0; i < expected.Length; ++i)
                Check.Equal(expected[i], actual[i], what + " [" + i + "]");
        }

        // The sprite kit's traffic: vertices, uvs, 32-bit colours, triangles
        // and bounds, read back as the engine stored them.
        public static void AQuadIsBuiltAndReadBack()
        {
            Mesh mesh = Quad("Quad");
            mesh.uv = new Vector2[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(0, 1), new Vector2(1, 1) };
            Color32 red = new Color32(255, 0, 0, 255);
            Color32 half = new Color32(0, 128, 255, 51);
            mesh.colors32 = new Color32[] { red, red, half, half };
            mesh.RecalculateBounds();

            Check.True(mesh.isReadable, "a script's mesh is readable");
            Check.Equal(4, mesh.vertexCount, "vertex count");
            Check.Equal(1, mesh.subMeshCount, "submesh count");
            Check.Equal(MeshTopology.Triangles, mesh.GetTopology(0), "topology");
            Vector3[] vertices = mesh.vertices;
            Check.Equal(4, vertices.Length, "vertices");
            Check.Equal(new Vector3(2, 1, 0), vertices[3], "last vertex");
            Check.Equal(new Vector2(1, 0), mesh.uv[1], "second uv");
            Check.Equal(0, mesh.uv2.Length, "no second uv set");
            Check.Equal(0, mesh.normals.Length, "no normals");
            Color32[] colors32 = mesh.colors32;
            Check.Equal(half.g, colors32[2].g, "stored colour byte");
            Check.Equal(half.a, colors32[3].a, "stored alpha byte");
            Color[] colors = mesh.colors;
            Check.Bits(128f / 255f, colors[2].g, "float colour of byte 128");
            Check.Bits(1f, colors[0].r, "float colour of byte 255");
            SameInts(new int[] { 0, 2, 1, 2, 3, 1 }, mesh.triangles, "triangles");
            Check.Equal(new Vector3(1, 0.5f, 0), mesh.bounds.center, "bounds centre");
            Check.Equal(new Vector3(1, 0.5f, 0), mesh.bounds.extents, "bounds extents");

            mesh.bounds = new Bounds(new Vector3(5, 5, 5), new Vector3(2, 2, 2));
            Check.Equal(new Vector3(1, 1, 1), mesh.bounds.extents, "bounds set by the script");
            mesh.RecalculateNormals();
            Check.Equal(new Vector3(0, 0, -1), mesh.normals[0], "recalculated normal");
        }

        public static void ANewMeshHasEmptyChannels()
        {
            Mesh mesh = new Mesh();
            Check.Equal(0, mesh.vertices.Length, "vertices");
            Check.Equal(0, mesh.colors.Length, "colors");
            Check.Equal(0, mesh.colors32.Length, "colors32");
            Check.Equal(0, mesh.tangents.Length, "tangents");
            Check.Equal(0, mesh.triangles.Length, "triangles");
            Check.Equal(0, mesh.boneWeights.Length, "bone weights");
            Check.Equal(0, mesh.bindposes.Length, "bind poses");
            Check.Equal(1, mesh.subMeshCount, "one empty submesh");
        }

        public static void SettingTrianglesOnThreeSubmeshesLeavesOne()
        {
            Mesh mesh = Quad("Three");
            mesh.subMeshCount = 3;
            mesh.SetTriangles(new int[] { 0, 2, 1 }, 1);
            mesh.SetTriangles(new int[] { 2, 3, 1 }, 2);
            Check.Equal(3, mesh.subMeshCount, "three submeshes");
            SameInts(new int[] { 2, 3, 1 }, mesh.GetTriangles(2), "third submesh");
            mesh.triangles = new int[] { 3, 2, 1 };
            Check.Equal(1, mesh.subMeshCount, "one submesh");
            SameInts(new int[] { 3, 2, 1 }, mesh.GetTriangles(0), "its triangles");
            SameInts(new int[] { 3, 2, 1 }, mesh.triangles, "all triangles");
        }

        // Logged twice; 0 both times.
        public static void TopologyOutOfBoundsGivesTriangles()
        {
            Mesh mesh = Quad("Topology");
            mesh.SetIndices(new int[] { 0, 1, 2, 3 }, MeshTopology.Points, 0);
            Check.Equal(MeshTopology.Points, mesh.GetTopology(0), "points");
            SameInts(new int[] { 0, 1, 2, 3 }, mesh.GetIndices(0), "raw indices");
            Check.Equal(0, mesh.GetTriangles(0).Length, "points have no triangles");
            Check.Equal(MeshTopology.Triangles, mesh.GetTopology(-1), "index -1");
            Check.Equal(MeshTopology.Triangles, mesh.GetTopology(mesh.subMeshCount), "index count");
        }

        // Logged once; nothing raised although the mesh is gone.
        public static void NegativeSubmeshCountOnADestroyedMeshOnlyLogs()
        {
            Mesh mesh = Quad("Gone");
            ArdynEngine.Object.DestroyImmediate(mesh);
            mesh.subMeshCount = -1;
            mesh.Optimize();
            Check.Throws<NullReferenceException>(() => { int count = mesh.vertexCount; }, "vertex count of a dead mesh");
        }

        public static void SubmeshCountsBeyondTheLimitRaise()
        {
            Mesh mesh = Quad("Many");
            foreach (int count in new int[] { 65536, 100000000, int.MaxValue })
            {
                ArgumentException e = Check.Throws<ArgumentException>(() => { mesh.subMeshCount = count; }, "count " + count);
                Check.Equal("subMeshCount can't be set to " + count + ": a mesh has at most 65535 sub-meshes", e.Message, "message");
                Check.Equal(1, mesh.subMeshCount, "count kept");
            }
            mesh.subMeshCount = 3;
            Check.Equal(3, mesh.subMeshCount, "a count within the limit");
        }

        public static void BlendShapeNamesOutOfRangeRaise()
        {
            Mesh mesh = Quad("NoShapes");
            Check.Equal(0, mesh.blendShapeCount, "no blend shapes");
            ArgumentException e = Check.Throws<ArgumentException>(() => mesh.GetBlendShapeName(0), "name of index count");
            Check.Equal("Blend shape data index out of range.", e.Message, "message");
            Check.Throws<ArgumentException>(() => mesh.GetBlendShapeName(-1), "name of index -1");
            Check.Equal(-1, mesh.GetBlendShapeIndex("Smile"), "unknown name");
            Check.Equal(-1, mesh.GetBlendShapeIndex(null), "null name");
        }

        // Each setter is refused by the mesh with its message (checked by the
        // native test) and the mesh keeps what it had.
        public static void ArraysOfTheWrongLengthAreRefused()
        {
            Mesh mesh = Quad("Lengths");
            mesh.normals = new Vector3[3];
            Check.Equal(0, mesh.normals.Length, "normals of three for four vertices");
            mesh.uv = new Vector2[5];
            Check.Equal(0, mesh.uv.Length, "five uvs");
            mesh.colors32 = new Color32[1];
            Check.Equal(0, mesh.colors32.Length, "one colour");
            mesh.triangles = new int[] { 0, 1, 4 };
            SameInts(new int[] { 0, 2, 1, 2, 3, 1 }, mesh.triangles, "an index past the vertices");
            mesh.triangles = new int[] { 0, 1, -1 };
            SameInts(new int[] { 0, 2, 1, 2, 3, 1 }, mesh.triangles, "a negative index");
            mesh.triangles = new int[] { 0, 1 };
            SameInts(new int[] { 0, 2, 1, 2, 3, 1 }, mesh.triangles, "two indices");
            mesh.vertices = new Vector3[2];
            Check.Equal(4, mesh.vertexCount, "fewer vertices than the triangles use");
            mesh.vertices = new Vector3[65536];
            Check.Equal(4, mesh.vertexCount, "too many vertices");
            mesh.SetIndices(new int[] { 0, 1 }, (MeshTopology)9, 0);
            Check.Equal(MeshTopology.Triangles, mesh.GetTopology(0), "an unknown topology");
            mesh.SetTriangles(new int[] { 0, 1, 2 }, 3);
            Check.Equal(1, mesh.subMeshCount, "a submesh past the count");
            mesh.boneWeights = new BoneWeight[3];
            Check.Equal(0, mesh.boneWeights.Length, "bone weights of three");
        }

        public static void NullArraysRemoveChannels()
        {
            Mesh mesh = Quad("Nulls");
            mesh.uv = new Vector2[4];
            mesh.uv = null;
            Check.Equal(0, mesh.uv.Length, "uv removed");
            mesh.boneWeights = new BoneWeight[4];
            Check.Equal(4, mesh.boneWeights.Length, "one weight per vertex");
            mesh.boneWeights = null;
            Check.Equal(0, mesh.boneWeights.Length, "weights cleared");
            mesh.triangles = null;
            Check.Equal(0, mesh.triangles.Length, "triangles cleared");
            mesh.vertices = null;
            Check.Equal(0, mesh.vertexCount, "vertices cleared once no index uses them");
        }

        public static void StripsBecomeTrianglesAndBack()
        {
            Mesh mesh = new Mesh();
            mesh.vertices = QuadVertices();
            mesh.SetTriangleStrip(new int[] { 0, 1, 2, 3 }, 0);
            SameInts(new int[] { 0, 1, 2, 2, 1, 3 }, mesh.triangles, "strip triangles");
            int[] strip = mesh.GetTriangleStrip(0);
            Check.Equal(4, strip.Length, "one strip of four");
            mesh.SetTriangleStrip(strip, 0);
            Check.Equal(6, mesh.triangles.Length, "the strip back as two triangles");
            mesh.SetTriangleStrip(new int[] { 0, 0, 1, 2 }, 0);
            SameInts(new int[] { 1, 0, 2 }, mesh.triangles, "the degenerate first triangle dropped");
        }

        public static void BindPosesAndClearing()
        {
            Mesh mesh = Quad("Poses");
            Matrix4x4 identity = new Matrix4x4();
            identity.m00 = identity.m11 = identity.m22 = identity.m33 = 1f;
            Matrix4x4 pose = identity;
            pose.m03 = 3f;
            mesh.bindposes = new Matrix4x4[] { identity, pose };
            Check.Equal(2, mesh.bindposes.Length, "two poses");
            Check.Bits(3f, mesh.bindposes[1].m03, "translation of the second");
            mesh.uv = new Vector2[4];
            mesh.Clear();
            Check.Equal(0, mesh.vertexCount, "cleared vertices");
            Check.Equal(0, mesh.triangles.Length, "cleared triangles");
            Check.Equal(1, mesh.subMeshCount, "one empty submesh");
            Check.Equal(2, mesh.bindposes.Length, "bind poses stay");
            mesh.vertices = QuadVertices();
            Check.Equal(4, mesh.uv.Length, "the kept layout still has uvs");
            mesh.Clear(false);
            mesh.vertices = QuadVertices();
            Check.Equal(0, mesh.uv.Length, "a cleared layout has none");
        }

        // The native test made the mesh "Locked" unreadable.
        public static void UnreadableMeshesRefuseScripts()
        {
            Mesh mesh = Quad("Locked");
            mesh.colors32 = new Color32[] { new Color32(1, 2, 3, 4), new Color32(), new Color32(), new Color32() };
            mesh.UploadMeshData(true);
            Check.True(!mesh.isReadable, "no longer readable");
            Check.Equal(0, mesh.vertices.Length, "vertices");
            mesh.colors32 = new Color32[4];
            Check.Equal(0, mesh.colors.Length, "colors");
            Check.Equal(0, mesh.triangles.Length, "triangles");
            mesh.RecalculateBounds();
            mesh.MarkDynamic();
            mesh.UploadMeshData(false);
            Check.Equal(4, mesh.vertexCount, "the vertex count is no vertex data");
        }

        public static void FiltersHandTheirMeshToTheRenderer()
        {
            MeshFilter filter = GameObject.Find("Filtered").GetComponent<MeshFilter>();
            Check.True(filter.sharedMesh == null, "no mesh at first");
            Mesh mesh = Quad("Filtered quad");
            filter.sharedMesh = mesh;
            Check.True(filter.sharedMesh == mesh, "the shared mesh");
            Check.True(object.ReferenceEquals(filter.sharedMesh, mesh), "the same wrapper");
            filter.mesh = null;
            Check.True(filter.sharedMesh == null, "set to null");
            filter.mesh = mesh;
        }
    }
}
