using System;
using ArdynEngine;

namespace RenderingScripts
{
    // The renderer bindings on the game object "Drawn" the native test made
    // (a mesh filter and a mesh renderer).
    static class RendererCases
    {
        static MeshRenderer Drawn()
        {
            return GameObject.Find("Drawn").GetComponent<MeshRenderer>();
        }

        public static void SortingOrderIsKeptInSixteenBits()
        {
            MeshRenderer renderer = Drawn();
            int[,] cases = { { 70000, 4464 }, { -1, -1 }, { 32767, 32767 }, { 32768, -32768 }, { 65536, 0 }, { 5, 5 } };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                renderer.sortingOrder = cases[i, 0];
                Check.Equal(cases[i, 1], renderer.sortingOrder, "sorting order " + cases[i, 0]);
            }
            renderer.sortingLayerName = "Front";
        }

        public static void MaterialSlotsFollowTheArrays()
        {
            MeshRenderer renderer = Drawn();
            Check.True(renderer.sharedMaterial == null, "no material at first");
            NullReferenceException e =
                Check.Throws<NullReferenceException>(() => renderer.sharedMaterials = null, "a null array");
            Check.Equal("material array is null", e.Message, "message");
            renderer.sharedMaterials = new Material[3];
            renderer.material = null;
            Check.True(renderer.sharedMaterial == null, "an empty slot 0");
        }

        public static void SettingOneMaterialMakesOneSlot()
        {
            Drawn().materials = new Material[0];
            Drawn().material = null;
        }

        // Its renderer is off, so the filter's mesh bounds in world space.
        public static void BoundsComeBackThroughTheHiddenResult()
        {
            Bounds bounds = Drawn().bounds;
            Check.Equal(new Vector3(11, 2, 3), bounds.center, "centre");
            Check.Equal(new Vector3(1, 1, 1), bounds.extents, "extents");
        }
    }
}
