using System;

// Shared by the C# test assemblies (compiled into each): in the global
// namespace, so every test namespace sees it.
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
            throw new Exception(what + ": expected " + Show(expected) + ", got " + Show(actual));
    }

    public static void Near(float expected, float actual, float tolerance, string what)
    {
        if (!(Math.Abs(expected - actual) <= tolerance))
            throw new Exception(what + ": expected " + expected.ToString("R") + ", got " + actual.ToString("R"));
    }

    public static void Bits(float expected, float actual, string what)
    {
        if (BitConverter.ToInt32(BitConverter.GetBytes(expected), 0) != BitConverter.ToInt32(BitConverter.GetBytes(actual), 0))
            throw new Exception(what + ": expected exactly " + expected.ToString("R") + ", got " + actual.ToString("R"));
    }

    public static T Throws<T>(Action action, string what) where T : Exception
    {
        try
        {
            action();
        }
        catch (T e)
        {
            return e;
        }
        catch (Exception e)
        {
            throw new Exception(what + ": expected " + typeof(T).Name + ", got " + e.GetType().Name + ": " + e.Message);
        }
        throw new Exception(what + ": expected " + typeof(T).Name + ", nothing was thrown");
    }

    static string Show(object value)
    {
        if (value == null)
            return "null";
        if (value is float)
            return ((float)value).ToString("R");
        return value.ToString();
    }
}
