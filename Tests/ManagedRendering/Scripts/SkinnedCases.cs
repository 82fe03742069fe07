using System;
using ArdynEngine;

namespace RenderingScripts
{
    // The skinned mesh renderer's properties from C#; the native test checks
    // what was logged.
    static class SkinnedCases
    {
        public static void PropertiesReachTheRenderer()
        {
            GameObject owner = new GameObject("Skinned", typeof(SkinnedMeshRenderer));
            SkinnedMeshRenderer renderer = (SkinnedMeshRenderer)owner.GetComponent(typeof(SkinnedMeshRenderer));
            Transform a = new GameObject("A").transform;
            Transform b = new GameObject("B").transform;

            Check.Equal(0, renderer.bones.Length, "no bones at first");
            renderer.bones = new Transform[] { a, null, b };
            Transform[] bones = renderer.bones;
            Check.Equal(3, bones.Length, "one element per bone");
            Check.True(bones[0] == a && bones[1] == null && bones[2] == b, "bones in order, null kept");
            renderer.bones = null;
            Check.Equal(0, renderer.bones.Length, "a null array empties the bones");

            Check.True(renderer.rootBone == null, "no root bone");
            renderer.rootBone = b;
            Check.True(renderer.rootBone == b, "root bone");
            renderer.rootBone = null;
            Check.True(renderer.rootBone == null, "root bone cleared");

            renderer.quality = 4;
            Check.Equal(4, renderer.quality, "quality");
            renderer.updateWhenOffscreen = true;
            Check.True(renderer.updateWhenOffscreen, "off-screen updates");
            renderer.updateWhenOffscreen = false;

            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(0, 1, 0) };
            renderer.sharedMesh = mesh;
            Check.True(renderer.sharedMesh == mesh, "shared mesh");

            Bounds bounds = new Bounds(new Vector3(1, 2, 3), new Vector3(2, 4, 6));
            renderer.localBounds = bounds;
            Check.Equal(new Vector3(1, 2, 3), renderer.localBounds.center, "local bounds centre");
            Check.Equal(new Vector3(1, 2, 3), renderer.localBounds.extents, "local bounds extents");

            // The mesh has no blend shapes: the weight is refused and reads 0.
            renderer.SetBlendShapeWeight(0, 50f);
            Check.Equal(0f, renderer.GetBlendShapeWeight(0), "no weight without blend shapes");
            Check.Throws<NullReferenceException>(() => renderer.BakeMesh(null), "baking into no mesh");

            renderer.sharedMesh = null;
            Check.True(renderer.sharedMesh == null, "shared mesh cleared");

            renderer.fixedFlag = false;
            Check.True(renderer.fixedFlag, "the fixed flag always reads true");
        }
    }
}
