using System;
using ArdynEngine;

namespace Scenarios
{
    // A sliced panel resized to three sizes and a clipped bar at three
    // fractions, one pair a frame from frame 2, each frame captured; it
    // prints the rectangles each should cover ("kitshapes ..." lines, x and
    // y from the lower-left corner of the 480 x 320 screen). The scene's
    // shader draws the vertex colour alone, so the pixels show the geometry.
    public class KitShapesBootstrap : MonoBehaviour
    {
        const int FirstFrame = 2;
        static readonly Vector2[] PanelSizes = { new Vector2(100f, 60f), new Vector2(200f, 120f), new Vector2(37f, 23f) };
        static readonly float[] BarFractions = { 0.25f, 0.5f, 1f };
        lumoSlicedSprite panel;
        lumoClippedSprite bar;
        int frame;

        void Start()
        {
            // One unit a pixel under the kit camera: a 8 x 8 panel sprite and
            // a 8 x 4 bar, both anchored at their centres.
            lumoSpriteCollectionData collection = lumoRuntimeSpriteCollection.BuildFromTexture(
                new Texture2D(8, 8), lumoSpriteCollectionSize.FromPixelDensity(1f), new string[] { "panel", "bar" },
                new Rect[] { new Rect(0f, 0f, 8f, 8f), new Rect(0f, 0f, 8f, 4f) }, new Vector2[] { new Vector2(4f, 4f), new Vector2(4f, 2f) });
            panel = lumoBaseSprite.AddComponent<lumoSlicedSprite>(Holder("panel", new Vector3(40f, 40f, 0f)), collection, 0);
            panel.color = new Color(1f, 0f, 0f, 1f);
            bar = lumoBaseSprite.AddComponent<lumoClippedSprite>(Holder("bar", new Vector3(240f, 250f, 0f)), collection, 1);
            bar.scale = new Vector3(40f, 10f, 1f);
            bar.color = new Color(0f, 1f, 0f, 1f);
        }

        static GameObject Holder(string name, Vector3 position)
        {
            GameObject holder = new GameObject(name);
            holder.AddComponent<MeshFilter>();
            holder.AddComponent<MeshRenderer>();
            holder.transform.position = position;
            return holder;
        }

        void Update()
        {
            ++frame;
            int step = frame - FirstFrame;
            if (step < 0 || step >= PanelSizes.Length)
                return;
            Vector2 size = PanelSizes[step];
            panel.SizeInPixels = size;
            float fraction = BarFractions[step];
            bar.ClipUpperRight = new Vector2(fraction, 1f);
            Console.WriteLine("kitshapes frame " + frame + " panel 40 40 " + (40f + size.x) + " " + (40f + size.y) + " bar 80 230 " +
                              (80f + 320f * fraction) + " 270");
            Application.CaptureScreenshot("kitshapes-" + frame + ".png");
        }
    }
}
