using System;
using System.Runtime.CompilerServices;

namespace MonoTestScripts
{
public class Thrower
{
    public void Throw()
    {
        throw new InvalidOperationException("thrown on purpose");
    }

    public static bool IsNull(ArdynEngine.Object value)
    {
        return value == null;
    }

    // Native calls that raise managed exceptions, registered by the tests.
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void RaiseArgument(int value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void RaiseArdyn(string text);

    // What the native call raised, as "Type: message".
    public static string CatchArgument(int value)
    {
        try
        {
            RaiseArgument(value);
        }
        catch (Exception exception)
        {
            return exception.GetType().Name + ": " + exception.Message;
        }
        return "nothing raised";
    }

    public static string CatchArdyn(string text)
    {
        try
        {
            RaiseArdyn(text);
        }
        catch (Exception exception)
        {
            return exception.GetType().FullName + ": " + exception.Message;
        }
        return "nothing raised";
    }
}
}
