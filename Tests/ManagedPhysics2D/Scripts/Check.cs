using System;

namespace Physics2DScripts
{
    // Failures are exceptions whose message names the case; the native test
    // that runs the method prints it.
    static class Check
    {
        public static void True(bool condition, string what)
        {
            if (!condition)
                throw new Exception("expected true: " + what);
        }

        public static void Equal(object expected, object actual, string what)
        {
            if (!object.Equals(expected, actual))
                throw new Exception(what + ": expected " + expected + ", got " + actual);
        }

        public static void Bits(float expected, float actual, string what)
        {
            if (BitConverter.ToInt32(BitConverter.GetBytes(expected), 0) != BitConverter.ToInt32(BitConverter.GetBytes(actual), 0))
                throw new Exception(what + ": expected exactly " + expected.ToString("R") + ", got " + actual.ToString("R"));
        }

        public static void Near(float expected, float actual, float tolerance, string what)
        {
            if (!(Math.Abs(expected - actual) <= tolerance))
                throw new Exception(what + ": expected " + expected.ToString("R") + ", got " + actual.ToString("R"));
        }

        public static void Throws<T>(Action action, string what) where T : Exception
        {
            try
            {
                action();
            }
            catch (T)
            {
                return;
            }
            throw new Exception("expected " + typeof(T).Name + ": " + what);
        }
    }
}
