using System;
using System.Reflection;

namespace ArdynEngine
{
// Calls a script method by name through reflection, for coroutines and
// messages the engine cannot call directly.
static class SetupCoroutine
{
    const BindingFlags kAnyMethod = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance |
                                    BindingFlags.Static | BindingFlags.InvokeMethod;

    static object InvokeMember(object behaviour, string name, object variable)
    {
        object[] arguments = null;
        if (variable != null)
            arguments = new object[] { variable };
        return behaviour.GetType().InvokeMember(name, kAnyMethod, null, behaviour, arguments, null, null, null);
    }

    static object InvokeStatic(Type klass, string name, object variable)
    {
        object[] arguments = null;
        if (variable != null)
            arguments = new object[] { variable };
        return klass.InvokeMember(name, kAnyMethod, null, null, arguments, null, null, null);
    }
}
}
