using System;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    public static class Mathf
    {
        public static float Tan(float f) { return (float)Math.Tan(f); }
        public static float Atan2(float y, float x) { return (float)Math.Atan2(y, x); }
        public static float Sqrt(float f) { return (float)Math.Sqrt(f); }
        public static float Abs(float f) { return Math.Abs(f); }

        // Written as comparisons, not Math.Min/Max: a NaN in either argument
        // yields the second one.
        public static float Min(float a, float b) { return a < b ? a : b; }
        public static int Min(int a, int b) { return a < b ? a : b; }
        public static float Max(float a, float b) { return a > b ? a : b; }
        public static int Max(int a, int b) { return a > b ? a : b; }

        public static float Pow(float f, float p) { return (float)Math.Pow(f, p); }
        public static float Log(float f, float p) { return (float)Math.Log(f, p); }
        public static float Ceil(float f) { return (float)Math.Ceiling(f); }
        public static float Floor(float f) { return (float)Math.Floor(f); }

        // Halves go to the even neighbour.
        public static float Round(float f) { return (float)Math.Round(f); }

        public static int RoundToInt(float f)
        {
            double r = Math.Round(f);
            if (double.IsNaN(r))
                return 0;
            if (r >= int.MaxValue)
                return int.MaxValue;
            if (r <= int.MinValue)
                return int.MinValue;
            return (int)r;
        }

        public static float Sign(float f) { return f >= 0f ? 1f : -1f; }

        public static float Clamp(float value, float min, float max)
        {
            if (value < min)
                return min;
            if (value > max)
                return max;
            return value;
        }

        public static int Clamp(int value, int min, int max)
        {
            if (value < min)
                return min;
            if (value > max)
                return max;
            return value;
        }

        public static float ClampToUnitRange(float v)
        {
            if (v < 0f)
                return 0f;
            if (v > 1f)
                return 1f;
            return v;
        }

        public static float Lerp(float a, float b, float t) { return a + (b - a) * ClampToUnitRange(t); }

        // Relative tolerance, with a floor of 2^-123 so that values near zero
        // can still compare equal.
        public static bool NearlyEqual(float a, float b)
        {
            return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), 9.40395481e-38f);
        }

        // A critically damped spring; the exponential is approximated by a
        // rational function so that large steps stay stable.
        public static float SmoothDamp(float current, float target, ref float velocity, float smoothTime, float maxSpeed, float deltaTime)
        {
            smoothTime = Max(0.0001f, smoothTime);
            float omega = 2f / smoothTime;
            float x = omega * deltaTime;
            float k = 1f / (1f + x + 0.48f * x * x + 0.235f * x * x * x);
            float change = current - target;
            float requestedTarget = target;
            float maxChange = maxSpeed * smoothTime;
            change = Clamp(change, -maxChange, maxChange);
            target = current - change;
            float temp = (velocity + omega * change) * deltaTime;
            velocity = (velocity - omega * temp) * k;
            float result = target + (change + temp) * k;
            if ((requestedTarget - current > 0f) == (result > requestedTarget))
            {
                // Landing on the target stops the spring. (The difference over
                // deltaTime would be 0/0 on a paused frame and poison every
                // later step with NaN.)
                result = requestedTarget;
                velocity = 0f;
            }
            return result;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int NextPowerOfTwo(int value);
    }
}
