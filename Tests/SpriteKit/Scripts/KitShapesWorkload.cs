using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    // The per-frame work of the shape sprites' benchmark: 100 clipped
    // sprites changing their clip and 20 sliced sprites resized, against
    // writing the same vertex and uv arrays to as many meshes directly.
    public static class KitShapesWorkload
    {
        const int kClipped = 100;
        const int kSliced = 20;
        static readonly float[] kFractions = { 0.25f, 0.75f };
        static readonly Vector2[] kSizes = { new Vector2(120f, 40f), new Vector2(80f, 60f) };

        static Scene scene;
        static lumoClippedSprite[] clipped;
        static lumoSlicedSprite[] sliced;
        static Mesh[] meshes;
        static Vector3[][] clippedVertices, slicedVertices;
        static Vector2[][] clippedUvs, slicedUvs;
        static int frame;

        public static void Prepare()
        {
            Release();
            scene = new Scene();
            lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("bar", 64f, 16f));
            clipped = new lumoClippedSprite[kClipped];
            sliced = new lumoSlicedSprite[kSliced];
            meshes = new Mesh[kClipped + kSliced];
            for (int i = 0; i < kClipped; ++i)
                clipped[i] = lumoBaseSprite.AddComponent<lumoClippedSprite>(Kit.SpriteObject(scene, "clipped"), collection, 0);
            for (int i = 0; i < kSliced; ++i)
                sliced[i] = lumoBaseSprite.AddComponent<lumoSlicedSprite>(Kit.SpriteObject(scene, "sliced"), collection, 0);
            for (int i = 0; i < meshes.Length; ++i)
            {
                GameObject plain = Kit.SpriteObject(scene, "plain");
                meshes[i] = new Mesh();
                plain.GetComponent<MeshFilter>().mesh = meshes[i];
                Mesh shown = i < kClipped ? clipped[i].GetComponent<MeshFilter>().sharedMesh : sliced[i - kClipped].GetComponent<MeshFilter>().sharedMesh;
                meshes[i].vertices = shown.vertices;
                meshes[i].uv = shown.uv;
                meshes[i].triangles = shown.triangles;
            }
            // The arrays the sprites write, made once.
            clippedVertices = new Vector3[2][];
            clippedUvs = new Vector2[2][];
            slicedVertices = new Vector3[2][];
            slicedUvs = new Vector2[2][];
            lumoSpriteDefinition definition = collection.definitions[0];
            for (int k = 0; k < 2; ++k)
            {
                Vector3 centre, extents;
                clippedVertices[k] = new Vector3[4];
                clippedUvs[k] = new Vector2[4];
                lumoSpriteGeometry.BuildClippedVertices(clippedVertices[k], clippedUvs[k], 0, out centre, out extents, definition, Vector3.One,
                                                        Vector2.Zero, new Vector2(kFractions[k], 1f), 0f, 0.5f);
                slicedVertices[k] = new Vector3[16];
                slicedUvs[k] = new Vector2[16];
                lumoSpriteGeometry.BuildSlicedVertices(slicedVertices[k], slicedUvs[k], 0, out centre, out extents, definition, Vector3.One,
                                                       kSizes[k], new Vector2(0.2f, 0.2f), new Vector2(0.2f, 0.2f), 0, 0f, 0.5f);
            }
            frame = 0;
        }

        public static void ClipAndResize()
        {
            int k = ++frame & 1;
            Vector2 corner = new Vector2(kFractions[k], 1f);
            for (int i = 0; i < kClipped; ++i)
                clipped[i].ClipUpperRight = corner;
            for (int i = 0; i < kSliced; ++i)
                sliced[i].SizeInPixels = kSizes[k];
        }

        public static void AssignShapeArrays()
        {
            int k = ++frame & 1;
            for (int i = 0; i < meshes.Length; ++i)
            {
                Mesh mesh = meshes[i];
                mesh.vertices = i < kClipped ? clippedVertices[k] : slicedVertices[k];
                mesh.uv = i < kClipped ? clippedUvs[k] : slicedUvs[k];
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
