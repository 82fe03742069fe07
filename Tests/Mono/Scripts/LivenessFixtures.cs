using System;
using System.Collections;
using System.Collections.Generic;
using System.Threading;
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

// A class the walk is told to report: it holds its references where the
// walk cannot see them.
public class LivenessFlagged
{
    public ArdynEngine.Object inside;
}

public static class LivenessStatics
{
    public static ArdynEngine.Object kept;
    public static LivenessFlagged flagged;
    public static List<ArdynEngine.Object> list;
    public static Dictionary<string, ArdynEngine.Object> table;
    public static ReferencePair? maybe;
    public static Action callback;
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

    // count nodes in the array, each reaching target, the last one also end.
    public static void MakeMany(int count, ArdynEngine.Object target, ArdynEngine.Object end)
    {
        many = new object[count];
        for (int i = 0; i < count; ++i)
        {
            LivenessNode node = new LivenessNode();
            node.target = i == count - 1 ? end : target;
            many[i] = node;
        }
    }

    // The class library's containers, a nullable struct and a delegate's
    // closure, each holding one of the objects.
    public static void FillContainers(ArdynEngine.Object inList, ArdynEngine.Object inTable,
                                      ArdynEngine.Object inNullable, ArdynEngine.Object inClosure)
    {
        list = new List<ArdynEngine.Object> { inList };
        table = new Dictionary<string, ArdynEngine.Object> { { "entry", inTable } };
        ReferencePair pair = new ReferencePair();
        pair.first = inNullable;
        maybe = pair;
        callback = () => Console.WriteLine(inClosure);
    }

    public static void Clear()
    {
        list = null;
        table = null;
        maybe = null;
        callback = null;
        kept = null;
        pair = new ReferencePair();
        cycle = null;
        many = null;
        flagged = null;
    }
}

// A managed thread that counts as fast as it can until stopped.
public static class LivenessCounter
{
    public static long count;
    static volatile bool s_Stop;
    static Thread s_Thread;

    public static void Start()
    {
        s_Stop = false;
        s_Thread = new Thread(() => { while (!s_Stop) Interlocked.Increment(ref count); });
        s_Thread.Start();
        while (Interlocked.Read(ref count) == 0)
            Thread.Sleep(1);
    }

    public static long Read()
    {
        return Interlocked.Read(ref count);
    }

    public static void Stop()
    {
        s_Stop = true;
        s_Thread.Join();
    }
}

// A root whose walk outgrows the walk's first tables several times, and a
// managed thread that, once told, drops the root's only reference to first
// and collects.
public class LivenessWideRoot
{
    public LivenessNode first;
    public object[] many;

    public static LivenessWideRoot root;
    // Written by the test straight into the static data while a pass holds
    // this class's thread.
    public static volatile bool drop;
    public static volatile bool passRunning;
    static volatile int s_Outcome;
    static WeakReference s_First;
    static Thread s_Thread;

    public static void Make(int count, ArdynEngine.Object first, ArdynEngine.Object inMany)
    {
        drop = false;
        passRunning = false;
        s_Outcome = 0;
        root = new LivenessWideRoot();
        root.first = new LivenessNode();
        root.first.target = first;
        s_First = new WeakReference(root.first);
        root.many = new object[count];
        for (int i = 0; i < count; ++i)
        {
            LivenessNode node = new LivenessNode();
            node.target = inMany;
            root.many[i] = node;
        }
        s_Thread = new Thread(DropAndCollect);
        s_Thread.Start();
    }

    static void DropAndCollect()
    {
        while (!drop)
        {
        }
        root.first = null;
        GC.Collect();
        if (passRunning)
            s_Outcome = s_First.IsAlive ? 1 : 2;
    }

    // Waits for the thread. 0: it collected after the pass; 1: during it;
    // 2: during it, and freed first.
    public static int Finish()
    {
        s_Thread.Join();
        root = null;
        return s_Outcome;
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
