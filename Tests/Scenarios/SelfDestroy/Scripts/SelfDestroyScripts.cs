using System;
using System.Collections;
using ArdynEngine;

namespace Scenarios
{
    // Destroys its own game object at once, then throws: the engine must
    // report the exception without touching the freed behaviour again.
    static class SelfDestroy
    {
        public static void Run(MonoBehaviour behaviour, string when)
        {
            Console.WriteLine("self destroys in " + when);
            MonoBehaviour.DestroyImmediate(behaviour.gameObject);
            throw new InvalidOperationException("thrown after destroying itself in " + when);
        }
    }

    public class DestroyInAwake : MonoBehaviour
    {
        void Awake() { SelfDestroy.Run(this, "Awake"); }
    }

    public class DestroyInOnEnable : MonoBehaviour
    {
        void OnEnable() { SelfDestroy.Run(this, "OnEnable"); }
    }

    public class DestroyInStart : MonoBehaviour
    {
        void Start() { SelfDestroy.Run(this, "Start"); }
    }

    public class DestroyInUpdate : MonoBehaviour
    {
        void Update() { SelfDestroy.Run(this, "Update"); }
    }

    public class DestroyInFixedUpdate : MonoBehaviour
    {
        void FixedUpdate() { SelfDestroy.Run(this, "FixedUpdate"); }
    }

    public class DestroyInLateUpdate : MonoBehaviour
    {
        void LateUpdate() { SelfDestroy.Run(this, "LateUpdate"); }
    }

    // The coroutine's first step runs inside StartCoroutine.
    public class DestroyInCoroutineStart : MonoBehaviour
    {
        void Start() { StartCoroutine(Step()); }

        IEnumerator Step()
        {
            SelfDestroy.Run(this, "the first step of a coroutine");
            yield return null;
        }
    }

    // The coroutine is resumed by the player loop.
    public class DestroyInCoroutineResume : MonoBehaviour
    {
        IEnumerator Start()
        {
            yield return null;
            SelfDestroy.Run(this, "a resumed coroutine");
        }
    }

    // Destroys itself when it hears the message.
    public class DestroyOnMessage : MonoBehaviour
    {
        void Poke() { SelfDestroy.Run(this, "a message"); }
    }

    // Says it is still running, so the run is seen to go on; adds behaviours
    // whose Awake destroys their new game object, and sends a message whose
    // receiver destroys its own.
    public class Survivor : MonoBehaviour
    {
        void Update()
        {
            if (Time.frameCount == 3)
            {
                var added = new GameObject("Added").AddComponent<DestroyInAwake>();
                Console.WriteLine("the added behaviour is " + (added == null ? "gone" : "still there"));
                var receiver = new GameObject("Receiver");
                receiver.AddComponent<DestroyOnMessage>();
                receiver.AddComponent<DestroyOnMessage>();
                receiver.SendMessage("Poke");
            }
            if (Time.frameCount == 10)
                Console.WriteLine("survivor still updating");
        }
    }
}
