using System;

namespace ArdynEngine
{
    // Four bytes in the order r, g, b, a, as the engine stores vertex colours.
    public struct Color32
    {
        public byte r;
        public byte g;
        public byte b;
        public byte a;

        public Color32(byte r, byte g, byte b, byte a) { this.r = r; this.g = g; this.b = b; this.a = a; }

        public override string ToString() { return String.Format("RGBA({0}, {1}, {2}, {3})", r, g, b, a); }

        // Clamped to 0..1, scaled by 255 and truncated: 1 gives 255, 0.999
        // gives 254 and NaN gives 0.
        static byte ToByte(float f)
        {
            float scaled = Mathf.ClampToUnitRange(f) * 255f;
            // Clamped, only NaN fails the comparison; float.IsNaN would
            // compile three class-library methods and a static constructor
            // at the first colour a start converts.
            int i = scaled >= 0f ? (int)scaled : 0;
            return (byte)(i & 0xff);
        }

        public static implicit operator Color32(Color c) { return new Color32(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)); }
        public static implicit operator Color(Color32 c) { return new Color(c.r / 255f, c.g / 255f, c.b / 255f, c.a / 255f); }
    }
}
