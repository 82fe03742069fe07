using System;
using System.Reflection;

namespace MonoTestScripts
{
// What the tests ask of the managed side.
public static class Probe
{
    // How many handlers the current domain's unhandled-exception event has.
    public static int CountUnhandledExceptionHandlers()
    {
        foreach (FieldInfo field in typeof(AppDomain).GetFields(BindingFlags.NonPublic | BindingFlags.Instance))
        {
            if (field.FieldType != typeof(UnhandledExceptionEventHandler))
                continue;
            Delegate handlers = (Delegate)field.GetValue(AppDomain.CurrentDomain);
            return handlers == null ? 0 : handlers.GetInvocationList().Length;
        }
        return -1;
    }

    public static int Add(int a, int b)
    {
        return a + b;
    }
}
}
