using System;
using System.Reflection;

namespace ArdynEngine
{
// Calls a script method by name through reflection, for coroutines and
// messages the engine cannot call directly. Only the scripting host calls it.
// A null argument calls without arguments.
static class SetupCoroutine
{
    // Instance methods only for a target, static ones only for a class.
    const BindingFlags kInstanceMethod =
        BindingFlags.InvokeMethod | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance;
    const BindingFlags kStaticMethod =
        BindingFlags.InvokeMethod | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static;

    static object InvokeMember(object behaviour, string name, object variable)
    {
        object[] arguments = null;
        if (variable != null)
            arguments = new object[] { variable };
        return behaviour.GetType().InvokeMember(name, kInstanceMethod, null, behaviour, arguments, null, null, null);
    }

    static object InvokeStatic(Type klass, string name, object variable)
    {
        object[] arguments = null;
        if (variable != null)
            arguments = new object[] { variable };
        return klass.InvokeMember(name, kStaticMethod, null, null, arguments, null, null, null);
    }
}
}
