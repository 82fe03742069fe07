using System.Collections;
using ArdynEngine;

namespace BehaviourTests
{
    // Unreachable managed objects are collected and their finalisers run now.
    public static class Collector
    {
        public static void CollectAndFinalise()
        {
            System.GC.Collect();
            System.GC.WaitForPendingFinalizers();
        }
    }

    // Each routine reports its steps with the frame they ran in; the per-frame
    // calls report themselves so the place of a resume in the frame shows.
    public class CoroutineProbe : MonoBehaviour
    {
        Coroutine m_Shared;

        void Update() { Trace.Add("Update " + Time.frameCount); }
        void LateUpdate() { Trace.Add("LateUpdate " + Time.frameCount); }

        void Mark(string text) { Trace.Add(text + " " + Time.frameCount); }

        IEnumerator YieldNull() { Mark("null before"); yield return null; Mark("null after"); }
        IEnumerator YieldNumber() { Mark("number before"); yield return 5; Mark("number after"); }
        IEnumerator YieldText() { Mark("text before"); yield return "wait"; Mark("text after"); }
        IEnumerator ZeroSeconds() { Mark("zero before"); yield return new WaitForSeconds(0); Mark("zero after"); }
        IEnumerator HalfSecond() { Mark("half before"); yield return new WaitForSeconds(0.5f); Mark("half after"); }
        IEnumerator FixedStep() { Mark("fixed before"); yield return new WaitForFixedUpdate(); Mark("fixed after"); }
        IEnumerator EndOfFrame() { Mark("end before"); yield return new WaitForEndOfFrame(); Mark("end after"); }
        IEnumerator NeverYields() { Mark("never"); yield break; }

        IEnumerator Inner() { Mark("inner before"); yield return null; Mark("inner after"); }
        IEnumerator Outer() { Mark("outer before"); yield return StartCoroutine(Inner()); Mark("outer after"); }
        IEnumerator Quick() { yield return null; }
        IEnumerator WaitsForFinished()
        {
            Coroutine quick = StartCoroutine(Quick());
            yield return null;
            yield return null;
            Mark("before finished");
            yield return quick;
            Mark("after finished");
        }

        IEnumerator Shared() { Mark("shared before"); yield return null; yield return null; Mark("shared after"); }
        IEnumerator FirstWaiter() { yield return m_Shared; Mark("first waiter resumed"); }
        IEnumerator SecondWaiter() { yield return m_Shared; Mark("second waiter resumed"); }

        IEnumerator StopsAll() { Mark("stops all"); StopAllCoroutines(); yield return null; Mark("stops all resumed"); }
        IEnumerator Throws() { Mark("throws"); yield return null; throw new System.InvalidOperationException("step"); }

        // Starts the routines the test names; StartCoroutine's result is
        // reported as null or object.
        public void Begin(string which)
        {
            switch (which)
            {
            case "auto":
                Trace.Add("auto " + (StartCoroutine(YieldNull()) == null ? "null" : "object"));
                break;
            case "handwritten":
                Trace.Add("handwritten " + (StartCoroutine(new HandWrittenRoutine()) == null ? "null" : "object"));
                break;
            case "never":
                Trace.Add("never " + (StartCoroutine(NeverYields()) == null ? "null" : "object"));
                break;
            case "waiters":
                m_Shared = StartCoroutine(Shared());
                StartCoroutine(FirstWaiter());
                StartCoroutine(SecondWaiter());
                break;
            default:
                Trace.Add(which + " " + (StartCoroutine(which) == null ? "null" : "object"));
                break;
            }
        }

        public void StopEverything() { StopAllCoroutines(); }

        IEnumerator WaitOperation(AsyncOperation operation, string name)
        {
            Mark(name + " before");
            yield return operation;
            Mark(name + " after");
        }

        public void WaitFor(AsyncOperation operation, string name) { StartCoroutine(WaitOperation(operation, name)); }
    }

    // A coroutine object written by hand rather than by the compiler: two
    // steps that yield, then the end.
    public sealed class HandWrittenRoutine : IEnumerator
    {
        int step;

        public object Current { get { return null; } }
        public void Reset() { step = 0; }

        public bool MoveNext()
        {
            Trace.Add("hand step " + step + " " + Time.frameCount);
            return ++step <= 2;
        }
    }

    // Start as a coroutine.
    public class CoroutineStart : MonoBehaviour
    {
        IEnumerator Start()
        {
            Trace.Add("start routine " + Time.frameCount);
            yield return null;
            Trace.Add("start routine resumed " + Time.frameCount);
        }
    }

    // Destroys itself in OnDisable while a coroutine is waiting.
    public class StoppedWhileDestroyed : MonoBehaviour
    {
        IEnumerator Wait() { yield return new WaitForSeconds(100); Trace.Add("waited"); }
        public void Begin() { StartCoroutine(Wait()); }
        void OnDisable() { StopAllCoroutines(); Trace.Add(this, "OnDisable stopped"); }
        void OnDestroy() { StopAllCoroutines(); Trace.Add(this, "OnDestroy stopped"); }
    }
}
