using System;

namespace ArdynEngine
{
    // Same layout as the native ColorRGBA: internal calls read it by reference.
    public struct Color
    {
        public float r;
        public float g;
        public float b;
        public float a;

        public Color(float r, float g, float b, float a) { this.r = r; this.g = g; this.b = b; this.a = a; }
        public Color(float r, float g, float b) { this.r = r; this.g = g; this.b = b; a = 1f; }

        public override string ToString() { return String.Format("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", r, g, b, a); }

        public override int GetHashCode() { return ((Vector4)this).GetHashCode(); }

        public override bool Equals(object other)
        {
            if (!(other is Color))
                return false;
            Color c = (Color)other;
            return r.Equals(c.r) && g.Equals(c.g) && b.Equals(c.b) && a.Equals(c.a);
        }

        // Alpha is interpolated too.
        public static Color Lerp(Color a, Color b, float t)
        {
            t = Mathf.ClampToUnitRange(t);
            return new Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
        }

        public static Color Red { get { return new Color(1f, 0f, 0f, 1f); } }
        public static Color White { get { return new Color(1f, 1f, 1f, 1f); } }
        public static Color Gray { get { return new Color(0.5f, 0.5f, 0.5f, 1f); } }
        public static Color Transparent { get { return new Color(0f, 0f, 0f, 0f); } }

        // The approximate rule of Vector4. The language wants both operators
        // of the pair; equality is the same rule's other half.
        public static bool operator !=(Color lhs, Color rhs) { return (Vector4)lhs != (Vector4)rhs; }
        public static bool operator ==(Color lhs, Color rhs) { return (Vector4)lhs == (Vector4)rhs; }

        public static implicit operator Vector4(Color c) { return new Vector4(c.r, c.g, c.b, c.a); }
    }
}
