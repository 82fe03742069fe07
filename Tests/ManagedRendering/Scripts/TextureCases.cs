using System;
using System.Reflection;
using ArdynEngine;

namespace RenderingScripts
{
    // Textures and gradients made from C#; the native test checks the
    // engine's texture and the log.
    static class TextureCases
    {
        public static void ATextureOfSixteenBySixteen()
        {
            Texture2D texture = new Texture2D(16, 16);
            texture.name = "Sixteen";
            Check.Equal(16, texture.width, "width");
            Check.Equal(16, texture.height, "height");
            texture.filterMode = FilterMode.Point;
            texture.wrapMode = TextureWrapMode.Clamp;
            texture.Apply();
            Check.True(texture.GetNativeTextureID() >= 0, "a native name or none");
        }

        public static void GarbageLeavesThePlaceholder()
        {
            Texture2D texture = new Texture2D(4, 4, TextureFormat.RGBA32, false);
            texture.name = "Garbage";
            texture.LoadImage(new byte[] { 1, 2, 3, 4, 5 });
            Check.Equal(8, texture.width, "placeholder width");
            Check.Equal(8, texture.height, "placeholder height");
        }

        public static void InvalidTexturesAndUnreadableApplies()
        {
            ArdynException invalid = Check.Throws<ArdynException>(() => new Texture2D(-1, 4), "negative width");
            Check.Equal("Failed to create texture because of invalid parameters.", invalid.Message, "message");
            // Sides past the largest a texture has are refused before any memory is asked for.
            int[][] sides = { new int[] { 10001, 1 }, new int[] { 1, 10001 }, new int[] { int.MaxValue, int.MaxValue } };
            foreach (int[] side in sides)
                Check.Throws<ArdynException>(() => new Texture2D(side[0], side[1]), side[0] + " by " + side[1]);
            Texture2D texture = new Texture2D(2, 2);
            texture.name = "Sealed";
            texture.Apply(false, true);
            ArdynException sealedOne = Check.Throws<ArdynException>(() => texture.Apply(), "apply once unreadable");
            Check.Equal("Texture 'Sealed' is not readable, the texture memory can not be accessed from scripts. " +
                        "You can make the texture readable in the Texture Import Settings.", sealedOne.Message, "message");
        }

        static GradientColorKey ColorKey(Color color, float time)
        {
            GradientColorKey key = new GradientColorKey();
            key.color = color;
            key.time = time;
            return key;
        }

        static GradientAlphaKey AlphaKey(float alpha, float time)
        {
            GradientAlphaKey key = new GradientAlphaKey();
            key.alpha = alpha;
            key.time = time;
            return key;
        }

        static void SameColor(Color expected, Color actual, string what)
        {
            Check.Bits(expected.r, actual.r, what + " r");
            Check.Bits(expected.g, actual.g, what + " g");
            Check.Bits(expected.b, actual.b, what + " b");
            Check.Bits(expected.a, actual.a, what + " a");
        }

        public static void ANewGradientIsWhite()
        {
            Gradient gradient = new Gradient();
            GradientColorKey[] colors = gradient.colorKeys;
            Check.Equal(2, colors.Length, "two colour keys");
            SameColor(new Color(1, 1, 1, 1), colors[0].color, "first");
            Check.Bits(0f, colors[0].time, "first time");
            Check.Bits(1f, colors[1].time, "second time");
            GradientAlphaKey[] alphas = gradient.alphaKeys;
            Check.Equal(2, alphas.Length, "two alpha keys");
            Check.Bits(1f, alphas[1].alpha, "opaque");
            SameColor(new Color(1, 1, 1, 1), gradient.Evaluate(0.3f), "white throughout");
        }

        public static void RedToBlueIsEvaluatedInFixedPoint()
        {
            Gradient gradient = new Gradient();
            gradient.colorKeys = new GradientColorKey[] { ColorKey(new Color(1, 0, 0, 1), 0f), ColorKey(new Color(0, 0, 1, 1), 1f) };
            SameColor(new Color(127f / 255f, 0, 127f / 255f, 1), gradient.Evaluate(0.5f), "half way");
            SameColor(gradient.Evaluate(0f), gradient.Evaluate(-1f), "before the start");
            SameColor(gradient.Evaluate(1f), gradient.Evaluate(2f), "past the end");
            SameColor(new Color(0, 0, 1, 1), gradient.Evaluate(2f), "blue at the end");
            gradient.SetKeys(new GradientColorKey[] { ColorKey(new Color(0, 1, 0, 1), 0.5f) },
                             new GradientAlphaKey[] { AlphaKey(0f, 0f), AlphaKey(1f, 1f) });
            Check.Equal(2, gradient.colorKeys.Length, "one colour key completed to two");
            Check.Bits(0f, gradient.Evaluate(0f).a, "transparent at the start");
            Check.Bits(1f, gradient.Evaluate(0f).g, "green");
        }

        // Each refusal is logged (checked natively) and changes nothing.
        public static void BadKeyArraysAreRefused()
        {
            Gradient gradient = new Gradient();
            gradient.colorKeys = new GradientColorKey[] { ColorKey(new Color(1, 0, 0, 1), 0f), ColorKey(new Color(1, 0, 0, 1), 1f) };
            gradient.colorKeys = new GradientColorKey[9];
            Check.Equal(2, gradient.colorKeys.Length, "nine keys refused");
            Check.Bits(1f, gradient.Evaluate(0.5f).r, "still red");
            gradient.alphaKeys = new GradientAlphaKey[10];
            gradient.colorKeys = null;
            gradient.alphaKeys = null;
            gradient.SetKeys(null, new GradientAlphaKey[2]);
            Check.Equal(2, gradient.colorKeys.Length, "still two keys");

            // A gradient whose native record is gone: the arrays are checked
            // first, then the record.
            FieldInfo pointer = typeof(Gradient).GetField("m_Ptr", BindingFlags.NonPublic | BindingFlags.Instance);
            IntPtr kept = (IntPtr)pointer.GetValue(gradient);
            pointer.SetValue(gradient, IntPtr.Zero);
            gradient.colorKeys = null;
            NullReferenceException e = Check.Throws<NullReferenceException>(() => gradient.Evaluate(0f), "evaluate");
            Check.Equal("GetRef", e.Message, "message");
            Check.Throws<NullReferenceException>(() => gradient.colorKeys = new GradientColorKey[2], "set keys");
            Check.Throws<NullReferenceException>(() => { GradientAlphaKey[] keys = gradient.alphaKeys; }, "get keys");
            pointer.SetValue(gradient, kept);
        }
    }
}
