using System;
using ArdynEngine;

namespace BindingTests
{
    public static class MathTests
    {
        static void Near(Vector3 expected, Vector3 actual, float tolerance, string what)
        {
            Check.Near(expected.x, actual.x, tolerance, what + ".x");
            Check.Near(expected.y, actual.y, tolerance, what + ".y");
            Check.Near(expected.z, actual.z, tolerance, what + ".z");
        }

        static void Near(Quaternion expected, Quaternion actual, float tolerance, string what)
        {
            Check.Near(expected.x, actual.x, tolerance, what + ".x");
            Check.Near(expected.y, actual.y, tolerance, what + ".y");
            Check.Near(expected.z, actual.z, tolerance, what + ".z");
            Check.Near(expected.w, actual.w, tolerance, what + ".w");
        }

        // Rows: angle and axis, each compared with the half-angle formula on the
        // axis as given (its length divides the sine).
        public static void AngleAxisWithUnnormalisedAxes()
        {
            object[][] rows =
            {
                new object[] { 90f, new Vector3(0, 0, 2) },
                new object[] { 90f, new Vector3(0, 0, 1) },
                new object[] { 45f, new Vector3(3, 4, 0) },
                new object[] { -120f, new Vector3(1, 1, 1) },
                new object[] { 720f, new Vector3(0, 0.5f, 0) },
            };
            foreach (object[] row in rows)
            {
                float angle = (float)row[0];
                Vector3 axis = (Vector3)row[1];
                float length = Mathf.Sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
                float half = angle / 360f * 2f * 3.1415927f * 0.5f;
                float s = (float)Math.Sin(half) / length;
                Quaternion expected = new Quaternion(axis.x * s, axis.y * s, axis.z * s, (float)Math.Cos(half));
                Near(expected, Quaternion.AngleAxis(angle, axis), 1e-6f, "AngleAxis(" + angle + ", " + axis + ")");
            }
            Check.Equal(Quaternion.Identity, Quaternion.AngleAxis(90f, Vector3.Zero), "a zero axis is no rotation");
            Check.Equal(Quaternion.Identity, Quaternion.AngleAxis(90f, new Vector3(0, 0, 1e-7f)), "a tiny axis is no rotation");
            Near(new Quaternion(0, 0, 0.70710677f, 0.70710677f), Quaternion.AngleAxis(90f, new Vector3(0, 0, 2)), 1e-7f, "a quarter turn about an unnormalised axis");
        }

        public static void EulerRoundTrips()
        {
            Vector3[] degrees =
            {
                new Vector3(0, 0, 0), new Vector3(10, 20, 30), new Vector3(-90, 0, 0), new Vector3(0, 90, 0),
                new Vector3(45, -45, 170), new Vector3(80, 300, 15),
            };
            foreach (Vector3 d in degrees)
            {
                Quaternion q = Quaternion.Euler(d);
                // Managed formula of the half angles (z, then x, then y).
                float sx = (float)Math.Sin(d.x * 0.0174532924f * 0.5f), cx = (float)Math.Cos(d.x * 0.0174532924f * 0.5f);
                float sy = (float)Math.Sin(d.y * 0.0174532924f * 0.5f), cy = (float)Math.Cos(d.y * 0.0174532924f * 0.5f);
                float sz = (float)Math.Sin(d.z * 0.0174532924f * 0.5f), cz = (float)Math.Cos(d.z * 0.0174532924f * 0.5f);
                Quaternion expected = new Quaternion(sx * cy * cz + cx * sy * sz, cx * sy * cz - sx * cy * sz,
                    cx * cy * sz - sx * sy * cz, cx * cy * cz + sx * sy * sz);
                Near(expected, q, 1e-6f, "Euler" + d);
                // The product Qy * Qx * Qz of single-axis turns, in managed code.
                Quaternion product = Quaternion.AngleAxis(d.y, Vector3.AxisY) * Quaternion.AngleAxis(d.x, Vector3.AxisX) * Quaternion.AngleAxis(d.z, Vector3.AxisZ);
                Near(product, q, 1e-5f, "Qy*Qx*Qz of " + d);
                // Back in [0, 360), the same rotation.
                Vector3 back = q.EulerAngles;
                Check.True(back.x >= -0.01f && back.x < 360f && back.y >= -0.01f && back.y < 360f && back.z >= -0.01f && back.z < 360f, "range of " + back);
                Quaternion again = Quaternion.Euler(back);
                float dot = Math.Abs(q.x * again.x + q.y * again.y + q.z * again.z + q.w * again.w);
                Check.Near(1f, dot, 1e-4f, "round trip of " + d);
            }
            Near(new Vector3(270, 0, 0), Quaternion.Euler(-90, 0, 0).EulerAngles, 1e-3f, "(-90, 0, 0)");
            Near(new Vector3(1, 0, 0), Quaternion.Euler(0, 90, 0) * new Vector3(0, 0, 1), 1e-6f, "a quarter turn about y");
            Vector3 radians = Quaternion.Internal_ToEulerRad(Quaternion.Internal_FromEulerRad(new Vector3(0, 0, -0.5f)));
            Near(new Vector3(0, 0, 6.2831855f - 0.5f), radians, 1e-5f, "(0, 0, -0.5) radians");
        }

        // Managed rotation of a point against the native translation-rotation-
        // scale matrix of the same quaternion.
        public static void ManagedRotationAgreesWithTheNativeMatrix()
        {
            Quaternion[] rotations =
            {
                Quaternion.Euler(10, 20, 30), Quaternion.AngleAxis(33, new Vector3(1, 2, 3)),
                new Quaternion(0, 0, 2, 0), new Quaternion(0.1f, 0.2f, 0.3f, 0.4f),
            };
            Vector3 p = new Vector3(1.5f, -2f, 0.25f);
            foreach (Quaternion q in rotations)
            {
                Matrix4x4 m = Matrix4x4.TRS(Vector3.Zero, q, Vector3.One);
                Near(m.TransformPoint(p), q * p, 1e-5f, "rotation " + q);
                Near(m.TransformDirection(p), q * p, 1e-5f, "direction " + q);
            }
            Matrix4x4 t = Matrix4x4.TRS(new Vector3(1, 2, 3), Quaternion.Identity, Vector3.One);
            Check.Equal(new Vector4(1, 2, 3, 1), t.GetColumn(3), "translation column");
            Near(new Vector3(1, 2, 3), t.TransformPoint(Vector3.Zero), 0f, "TransformPoint of the origin");
            Near(Vector3.Zero, t.TransformDirection(Vector3.Zero), 0f, "TransformDirection of the origin");
            // Inverse is the conjugate, not divided by the squared length.
            Check.Equal(new Quaternion(0, 0, -2, 0), Quaternion.Inverse(new Quaternion(0, 0, 2, 0)), "Inverse");
            Quaternion unit = Quaternion.Euler(30, 40, 50);
            Near(Quaternion.Identity, unit * Quaternion.Inverse(unit), 1e-6f, "q * q^-1");
            // From-to and look rotations.
            Near(Quaternion.AngleAxis(90, Vector3.AxisZ), Quaternion.FromToRotation(Vector3.AxisX, Vector3.AxisY), 1e-6f, "from x to y");
            Check.Equal(Quaternion.Identity, Quaternion.FromToRotation(Vector3.Zero, Vector3.AxisY), "from zero");
            Check.Equal(Quaternion.Identity, Quaternion.LookRotation(Vector3.AxisZ), "look along z");
            Near(new Vector3(0, 1, 0), Quaternion.LookRotation(Vector3.AxisY) * Vector3.AxisZ, 1e-6f, "look along up");
        }

        public static void PowerOfTwoAndRounding()
        {
            int[,] powers = { { 0, 0 }, { 1, 1 }, { 3, 4 }, { 1024, 1024 }, { 1025, 2048 }, { -7, 0 }, { -1, 0 }, { 1073741825, int.MinValue } };
            for (int i = 0; i < powers.GetLength(0); i++)
                Check.Equal(powers[i, 1], Mathf.NextPowerOfTwo(powers[i, 0]), "NextPowerOfTwo(" + powers[i, 0] + ")");

            float[,] rounding = { { 2.5f, 2 }, { 3.5f, 4 }, { -2.5f, -2 }, { 0.5f, 0 }, { 1.5f, 2 }, { -0.4f, 0 } };
            for (int i = 0; i < rounding.GetLength(0); i++)
            {
                Check.Equal(rounding[i, 1], Mathf.Round(rounding[i, 0]), "Round(" + rounding[i, 0] + ")");
                Check.Equal((int)rounding[i, 1], Mathf.RoundToInt(rounding[i, 0]), "RoundToInt(" + rounding[i, 0] + ")");
            }
            Check.Equal(int.MaxValue, Mathf.RoundToInt(3e9f), "RoundToInt above the range");
            Check.Equal(int.MinValue, Mathf.RoundToInt(-3e9f), "RoundToInt below the range");
            Check.Equal(0, Mathf.RoundToInt(float.NaN), "RoundToInt(NaN)");
            Check.Equal(1f, Mathf.Sign(0f), "Sign(0)");
            Check.Equal(1f, Mathf.Sign(-0f), "Sign(-0)");
            Check.Equal(-1f, Mathf.Sign(float.NaN), "Sign(NaN)");
            Check.Equal(5f, Mathf.Clamp(1f, 5f, 2f), "Clamp with min above max, below");
            Check.Equal(2f, Mathf.Clamp(9f, 5f, 2f), "Clamp with min above max, above");
            Check.Equal(3f, Mathf.Min(float.NaN, 3f), "Min with NaN gives the second");
            Check.True(float.IsNaN(Mathf.Max(3f, float.NaN)), "Max with NaN second gives NaN");
            Check.True(Mathf.NearlyEqual(1f, 1.0000005f), "NearlyEqual within 1e-6 relative");
            Check.True(!Mathf.NearlyEqual(1f, 1.00001f), "NearlyEqual outside");
            Check.True(Mathf.NearlyEqual(0f, 1e-38f), "NearlyEqual near zero");
            Check.Equal(2f, Mathf.Lerp(0f, 2f, 5f), "Lerp clamps t");
            Check.Near(3f, Mathf.Log(8f, 2f), 1e-6f, "Log(8, 2)");
        }

        public static void ColourClampingToBytes()
        {
            Color32 c = new Color(1.5f, -0.2f, 0.5f, 1f);
            Check.Equal("255 0 127 255", c.r + " " + c.g + " " + c.b + " " + c.a, "(1.5, -0.2, 0.5, 1)");
            Color32 d = new Color(0.999f, float.NaN, 1f / 255f, 0f);
            Check.Equal("254 0 1 0", d.r + " " + d.g + " " + d.b + " " + d.a, "(0.999, NaN, 1/255, 0)");
            Color back = new Color32(255, 0, 51, 128);
            Check.Equal(new Color(1f, 0f, 0.2f, 128f / 255f), back, "bytes to floats");
            Check.Equal(Color.White, Color.Lerp(Color.Red, Color.White, 2f), "Lerp with t 2");
            Check.Equal(Color.Red, Color.Lerp(Color.Red, Color.White, -1f), "Lerp with t -1");
            Check.Equal(new Color(0.5f, 0.5f, 0.5f, 0.5f), Color.Lerp(Color.Transparent, Color.White, 0.5f), "alpha is interpolated");
        }

        public static void SmoothDampWithLargeVelocities()
        {
            float value = 0f, velocity = 0f;
            for (int i = 0; i < 400; i++)
                value = Mathf.SmoothDamp(value, 10f, ref velocity, 0.3f, float.PositiveInfinity, 0.02f);
            Check.True(value < 10f && value > 9.9999f, "approaches from below: " + value.ToString("R"));

            velocity = 1000f;
            float overshoot = Mathf.SmoothDamp(0f, 10f, ref velocity, 0.3f, float.PositiveInfinity, 0.02f);
            Check.Equal(10f, overshoot, "a large velocity lands on the target");
            Check.Equal(0f, velocity, "and stops");

            velocity = 0f;
            float limited = Mathf.SmoothDamp(0f, 10f, ref velocity, 0.3f, 5f, 0.02f);
            // The change is limited to maxSpeed * smoothTime before the spring.
            float omega = 2f / 0.3f, x = omega * 0.02f;
            float k = 1f / (1f + x + 0.48f * x * x + 0.235f * x * x * x);
            float change = -1.5f;
            float temp = (0f + omega * change) * 0.02f;
            float target = 0f - change;
            Check.Bits(target + (change + temp) * k, limited, "maxSpeed 5 limits the change to 1.5");

            // A paused frame at the target keeps the spring usable.
            velocity = 0f;
            float atRest = Mathf.SmoothDamp(10f, 10f, ref velocity, 0.3f, float.PositiveInfinity, 0f);
            Check.Equal(10f, atRest, "paused at the target");
            Check.True(!float.IsNaN(velocity), "velocity stays a number on a paused frame");
        }

        public static void BoundsRectAndRay()
        {
            Bounds b = new Bounds();
            b.SetMinMax(new Vector3(0, 0, 0), new Vector3(2, 4, 6));
            Check.Equal(new Vector3(1, 2, 3), b.center, "center");
            Check.Equal(new Vector3(1, 2, 3), b.extents, "extents");
            Check.Equal(new Vector3(2, 4, 6), b.size, "size");
            Check.Equal(new Vector3(0, 0, 0), b.min, "min");
            Check.Equal(new Vector3(5, 5, 5), new Bounds(Vector3.One * 5, Vector3.Zero).max, "max of an empty box");

            Rect r = new Rect(1, 2, 3, 4);
            Check.True(!r.Contains(new Vector2(4, 2)), "the far x edge is outside");
            Check.True(r.Contains(new Vector2(1, 2)), "the near corner is inside");
            Check.True(r.Contains(new Vector3(1, 2, 99)), "z is ignored");
            Check.Equal(4f, r.xMax, "xMax");
            Check.True(r != new Rect(1, 2, 3, float.NaN) && !(new Rect(1, 2, 3, float.NaN) == new Rect(1, 2, 3, float.NaN)), "a NaN field is unequal");

            Check.Equal(new Vector3(0, 0, 1), new Ray(Vector3.Zero, new Vector3(0, 0, 5)).direction, "ray direction normalised");
            Check.Equal(Vector3.Zero, new Ray(Vector3.Zero, new Vector3(0, 0, 1e-6f)).direction, "tiny ray direction");
            Check.Equal(new Vector3(0, 0, 0), Vector3.Normalize(new Vector3(0, 0, 1e-6f)), "Normalize tiny");
            Check.Equal(new Vector3(0, 0, 1), Vector3.Normalize(new Vector3(0, 0, 2e-5f)), "Normalize small");
            Vector2 v = new Vector2(3, 4);
            v.Normalize();
            Check.Equal(new Vector2(0.6f, 0.8f), v, "Vector2 normalised in place");
        }

        public static void EqualityRules()
        {
            Vector3 a = new Vector3(0, 0, 0), b = new Vector3(0, 0, 3e-6f);
            Check.True(a == b, "== within 1e-5");
            Check.True(!(a != b), "!= within 1e-5");
            Check.True(!a.Equals(b), "Equals is exact");
            Check.True(new Vector2(0, 0) != new Vector2(0, 1e-5f), "!= at the bound");
            Check.True(new Vector4(1, 2, 3, 4) == new Vector4(1, 2, 3, 4.000001f), "Vector4 ==");

            Vector3 n = new Vector3(float.NaN, 0, 0), same = n;
            Check.True(!(n == same) && !(n != same), "NaN is neither == nor !=");
            Check.True(n.Equals(n), "NaN Equals itself");
            Check.True(new Vector3(0, 0, 0).Equals(new Vector3(-0f, 0, 0)), "0 Equals -0");
            Check.Equal(new Vector3(0, 0, 0).GetHashCode(), new Vector3(-0f, 0, 0).GetHashCode(), "equal values hash alike");
            Check.True(!new Vector3(1, 2, 3).Equals("(1, 2, 3)"), "another type is never Equal");
            Check.True(!new Vector3(1, 2, 3).Equals(new Vector4(1, 2, 3, 0)), "another vector type is never Equal");

            // Hash codes from the components' bit patterns.
            Check.Equal(BitConverter.ToInt32(BitConverter.GetBytes(1f), 0) ^ (BitConverter.ToInt32(BitConverter.GetBytes(2f), 0) << 2),
                new Vector2(1, 2).GetHashCode(), "Vector2 hash");

            // Matrix element (row r, column c) is float r + 4c.
            Matrix4x4 m = new Matrix4x4();
            for (int i = 0; i < 16; i++)
                m[i] = i;
            Check.Equal(1f, m[1, 0], "row 1, column 0");
            Check.Equal(4f, m[0, 1], "row 0, column 1");
            Check.Equal(14f, m[2, 3], "row 2, column 3");
            Check.Equal(4f, m[4, 0], "row 4, column 0 reads element 4");
            Check.Equal(new Vector4(12, 13, 14, 15), m.GetColumn(3), "column 3");
            Check.Equal(4f, m.m01, "field m01");
            Check.Throws<IndexOutOfRangeException>(() => { float f = m[16]; }, "index 16");
            Check.Throws<IndexOutOfRangeException>(() => { m[-1] = 0; }, "index -1");
            Check.Throws<IndexOutOfRangeException>(() => { float f = m[0, 4]; }, "column 4");

            Matrix4x4 close = m;
            close[5] += 1e-6f;
            Check.True(close == m, "matrix == within tolerance");
            Check.True(!close.Equals(m), "matrix Equals exact");
            Check.True(Matrix4x4.Identity * m == m, "identity product");
        }
    }
}
