using System;
using Object = ArdynEngine.Object;
using ArdynEngine;

namespace SpriteKitTests
{
    // The kit computes in single precision: results compare within 1e-6
    // relative (absolute near zero).
    static class Within
    {
        public static void Float(float expected, float actual, string what)
        {
            float tolerance = Math.Max(1e-6f * Math.Abs(expected), 1e-6f);
            Check.Near(expected, actual, tolerance, what);
        }

        public static void Rect(float x, float y, float width, float height, Rect actual, string what)
        {
            Float(x, actual.x, what + " x");
            Float(y, actual.y, what + " y");
            Float(width, actual.width, what + " width");
            Float(height, actual.height, what + " height");
        }

        public static void Vector(Vector3 expected, Vector3 actual, string what)
        {
            Float(expected.x, actual.x, what + " x");
            Float(expected.y, actual.y, what + " y");
            Float(expected.z, actual.z, what + " z");
        }

        public static void Vector(Vector2 expected, Vector2 actual, string what)
        {
            Float(expected.x, actual.x, what + " x");
            Float(expected.y, actual.y, what + " y");
        }

        public static void Color(Color expected, Color actual, string what)
        {
            Float(expected.r, actual.r, what + " r");
            Float(expected.g, actual.g, what + " g");
            Float(expected.b, actual.b, what + " b");
            Float(expected.a, actual.a, what + " a");
        }
    }
}
