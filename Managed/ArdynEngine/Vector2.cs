using System;

namespace ArdynEngine
{
    // Same layout as the native Vector2f: internal calls read it by reference.
    public struct Vector2
    {
        public float x;
        public float y;

        public Vector2(float x, float y) { this.x = x; this.y = y; }

        public void Set(float newX, float newY) { x = newX; y = newY; }

        public static Vector2 Scale(Vector2 a, Vector2 b) { return new Vector2(a.x * b.x, a.y * b.y); }

        // Vectors of length 1e-5 or less (or NaN) become the zero vector
        // rather than infinities.
        public void Normalize()
        {
            float length = Length();
            if (length > 1e-5f)
                this = this / length;
            else
                this = Zero;
        }

        public Vector2 Normalized()
        {
            Vector2 v = this;
            v.Normalize();
            return v;
        }

        public override string ToString() { return String.Format("({0:F1}, {1:F1})", x, y); }

        public override int GetHashCode() { return FloatBits.Hash(x) ^ (FloatBits.Hash(y) << 2); }

        public override bool Equals(object other)
        {
            if (!(other is Vector2))
                return false;
            Vector2 v = (Vector2)other;
            return x.Equals(v.x) && y.Equals(v.y);
        }

        public static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
        public float Length() { return Mathf.Sqrt(x * x + y * y); }
        public float SquaredLength() { return x * x + y * y; }
        public static float SquaredLength(Vector2 a) { return a.x * a.x + a.y * a.y; }

        public static Vector2 Zero { get { return new Vector2(0f, 0f); } }
        public static Vector2 One { get { return new Vector2(1f, 1f); } }

        public static Vector2 operator +(Vector2 a, Vector2 b) { return new Vector2(a.x + b.x, a.y + b.y); }
        public static Vector2 operator -(Vector2 a, Vector2 b) { return new Vector2(a.x - b.x, a.y - b.y); }
        public static Vector2 operator -(Vector2 a) { return new Vector2(-a.x, -a.y); }
        public static Vector2 operator *(Vector2 a, float d) { return new Vector2(a.x * d, a.y * d); }
        public static Vector2 operator *(float d, Vector2 a) { return new Vector2(a.x * d, a.y * d); }
        public static Vector2 operator /(Vector2 a, float d) { return new Vector2(a.x / d, a.y / d); }

        // Approximate: within 1e-5. A NaN component makes both operators false.
        public static bool operator ==(Vector2 a, Vector2 b) { return SquaredLength(a - b) < 9.99999944e-11f; }
        public static bool operator !=(Vector2 a, Vector2 b) { return SquaredLength(a - b) >= 9.99999944e-11f; }

        public static implicit operator Vector2(Vector3 v) { return new Vector2(v.x, v.y); }
        public static implicit operator Vector3(Vector2 v) { return new Vector3(v.x, v.y, 0f); }
    }
}
