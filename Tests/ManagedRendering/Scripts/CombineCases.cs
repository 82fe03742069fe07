using System;
using ArdynEngine;

namespace RenderingScripts
{
    // Mesh.CombineMeshes from C#; the native test checks the messages.
    static class CombineCases
    {
        static Matrix4x4 Scaled(float x, float y, float z, float dx)
        {
            Matrix4x4 m = new Matrix4x4();
            m.m00 = x;
            m.m11 = y;
            m.m22 = z;
            m.m33 = 1f;
            m.m03 = dx;
            return m;
        }

        // A mesh of vertexCount vertices along x and indexCount indices
        // cycling through them.
        static Mesh Piece(string name, int vertexCount, int indexCount)
        {
            Mesh mesh = new Mesh();
            mesh.name = name;
            Vector3[] vertices = new Vector3[vertexCount];
            for (int i = 0; i < vertexCount; ++i)
                vertices[i] = new Vector3(i, i % 2, 0);
            mesh.vertices = vertices;
            int[] triangles = new int[indexCount];
            for (int i = 0; i < indexCount; ++i)
                triangles[i] = (i + i / 3) % vertexCount;
            mesh.triangles = triangles;
            return mesh;
        }

        static CombineInstance Instance(Mesh mesh, Matrix4x4 transform)
        {
            CombineInstance instance = new CombineInstance();
            instance.mesh = mesh;
            instance.subMeshIndex = 0;
            instance.transform = transform;
            return instance;
        }

        public static void MergingOffsetsEachInstancesIndices()
        {
            Mesh a = Piece("A", 8, 36), b = Piece("B", 4, 24), c = Piece("C", 3, 6);
            Mesh target = new Mesh();
            target.CombineMeshes(new CombineInstance[] {
                Instance(a, Scaled(1, 1, 1, 0)), Instance(b, Scaled(1, 1, 1, 10)), Instance(c, Scaled(1, 1, 1, 20)) });
            Check.Equal(15, target.vertexCount, "vertices of all three");
            Check.Equal(1, target.subMeshCount, "one submesh");
            int[] triangles = target.triangles;
            Check.Equal(66, triangles.Length, "36 + 24 + 6 indices");
            Check.Equal(b.triangles[0] + 8, triangles[36], "the second part offset by the first's vertices");
            Check.Equal(c.triangles[5] + 12, triangles[65], "the third part offset by both");
            Check.Equal(new Vector3(11, 1, 0), target.vertices[9], "the matrix applied");
            Check.Equal(new Vector3(22, 0, 0), target.bounds.max - new Vector3(0, 1, 0), "bounds recalculated");

            target.CombineMeshes(new CombineInstance[] { Instance(a, Scaled(1, 1, 1, 0)), Instance(c, Scaled(1, 1, 1, 0)) },
                                 false);
            Check.Equal(2, target.subMeshCount, "one submesh each without merging");
            Check.Equal(6, target.GetTriangles(1).Length, "the second instance's own");
            Check.Equal(c.triangles[0] + 8, target.GetTriangles(1)[0], "offset too");
        }

        public static void MirroredInstancesKeepTheirWinding()
        {
            Mesh a = Piece("Mirrored", 3, 3);
            Mesh target = new Mesh();
            target.CombineMeshes(new CombineInstance[] { Instance(a, Scaled(-1, 1, 1, 0)) });
            int[] triangles = target.triangles;
            Check.Equal(2, triangles[0], "reversed");
            Check.Equal(0, triangles[2], "reversed end");
            Check.Equal(new Vector3(-2, 0, 0), target.vertices[2], "mirrored vertex");
        }

        // Each refusal leaves the target as it was; the native test checks
        // the warning and the errors.
        public static void RefusalsLeaveTheTarget()
        {
            Mesh a = Piece("Part", 3, 3);
            Mesh target = Piece("Target", 4, 6);
            target.CombineMeshes(new CombineInstance[] { Instance(a, Scaled(1, 1, 1, 0)), Instance(target, Scaled(1, 1, 1, 0)) });
            Check.Equal(4, target.vertexCount, "the target among the instances");
            CombineInstance badSubmesh = Instance(a, Scaled(1, 1, 1, 0));
            badSubmesh.subMeshIndex = 3;
            target.CombineMeshes(new CombineInstance[] { Instance(a, Scaled(1, 1, 1, 0)), new CombineInstance(), badSubmesh });
            Check.Equal(3, target.vertexCount, "only the valid instance contributes");
        }
    }
}
