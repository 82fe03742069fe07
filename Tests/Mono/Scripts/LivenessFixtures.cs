using System;
using System.Collections;
using ArdynEngine;

// What the managed-heap walk of the unused-asset collection follows.
namespace MonoTestScripts
{
public struct ReferencePair
{
    public ArdynEngine.Object first;
    public int number;
}

public class LivenessNode
{
    public LivenessNode other;
    public ArdynEngine.Object target;
    public string text;
}

public static class LivenessStatics
{
    public static ArdynEngine.Object kept;
    public static ReferencePair pair;
    public static LivenessNode cycle;
    public static object[] many;
    public const string Constant = "never followed";

    public static void MakeCycle(ArdynEngine.Object target)
    {
        LivenessNode a = new LivenessNode();
        LivenessNode b = new LivenessNode();
        a.other = b;
        b.other = a;
        a.target = target;
        b.target = target;
        cycle = a;
    }

    public static void Clear()
    {
        kept = null;
        pair = new ReferencePair();
        cycle = null;
        many = null;
    }
}

public class LivenessHolder : MonoBehaviour
{
    public ArdynEngine.Object held;

    // A coroutine whose local keeps an object reachable while it waits.
    public IEnumerator HoldWhileWaiting(ArdynEngine.Object local)
    {
        ArdynEngine.Object keep = local;
        yield return null;
        yield return keep;
    }
}
}

// A class nested in a generic one is generic too, though its own name has
// no arity: it has no static data of its own for a walk to read.
public class LivenessGenericOuter<T>
{
    public class Nested
    {
        public static object held;
        public T value;
    }
}
