using System;
using System.Collections;
using ArdynEngine;

namespace Scenarios
{
    // A message handler that sends the same message to its own game object.
    public class MessagesItself : MonoBehaviour
    {
        int depth;
        void Start()
        {
            gameObject.SendMessage("Again");
            Console.WriteLine("message recursion ended at depth " + depth);
        }
        void Again()
        {
            depth++;
            gameObject.SendMessage("Again");
        }
    }

    // A coroutine that starts itself in its first step.
    public class CoroutineStartsItself : MonoBehaviour
    {
        int depth;
        void Start()
        {
            StartCoroutine(Step());
            Console.WriteLine("coroutine recursion ended at depth " + depth);
        }
        IEnumerator Step()
        {
            depth++;
            StartCoroutine(Step());
            yield return null;
        }
    }

    // Awake instantiates the behaviour's own game object.
    public class InstantiatesItselfInAwake : MonoBehaviour
    {
        static int copies;
        static bool reported;
        void Awake()
        {
            copies++;
            Instantiate(gameObject);
        }
        void Update()
        {
            if (reported)
                return;
            reported = true;
            Console.WriteLine("instantiate recursion made " + copies + " copies");
        }
    }

    // OnDestroy makes and destroys an object with the same OnDestroy.
    public class DestroysInOnDestroy : MonoBehaviour
    {
        static int depth;
        bool original = true;
        void Start()
        {
            if (!original)
                return;
            DestroyImmediate(gameObject);
            Console.WriteLine("destroy recursion ended at depth " + depth);
        }
        void OnDestroy()
        {
            depth++;
            GameObject again = new GameObject("Again");
            DestroysInOnDestroy next = again.AddComponent<DestroysInOnDestroy>();
            next.original = false;
            DestroyImmediate(again);
        }
    }

    // Recursion without end, in managed code alone and through an engine
    // call at every level, four times in one run: three caught by the script,
    // one left to the engine's call of Update. Each ends as a
    // StackOverflowException, and the script runs on.
    public class OverflowsTheStack : MonoBehaviour
    {
        int frame;
        static int InManagedCode(int depth)
        {
            return InManagedCode(depth + 1) + 1;
        }
        int ThroughTheEngine(int depth)
        {
            int here = gameObject.name.Length;
            return ThroughTheEngine(depth + 1) + here;
        }
        void Update()
        {
            frame++;
            if (frame <= 3)
            {
                try
                {
                    if (frame == 2)
                        InManagedCode(0);
                    else
                        ThroughTheEngine(0);
                }
                catch (StackOverflowException)
                {
                    Console.WriteLine("stack overflow " + frame + " caught by the script");
                }
            }
            else if (frame == 4)
                ThroughTheEngine(0);
            else if (frame == 5)
                Console.WriteLine("the script runs on after its stack overflows");
        }
    }
}
