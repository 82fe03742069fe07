using System;
using System.Reflection;
using System.Threading;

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

    // A script thread of the stack size that starts, ends and is joined.
    public static void RunAThreadToItsEnd(int stackSize)
    {
        Thread thread = new Thread(() => { }, stackSize);
        thread.Start();
        thread.Join();
    }

    public static int Add(int a, int b)
    {
        return a + b;
    }
}
}
