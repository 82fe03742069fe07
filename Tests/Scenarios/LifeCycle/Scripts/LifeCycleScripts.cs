using System;
using System.Collections;
using ArdynEngine;

namespace Scenarios
{
    static class Trace
    {
        public static void Say(string who, string what)
        {
            Console.WriteLine("life " + who + " " + what);
        }
    }

    // Runs coroutines through every kind of wait, enables the disabled
    // behaviour and destroys the game object whose coroutine is waiting.
    public class CoroutineRunner : MonoBehaviour
    {
        void Awake() { Trace.Say("Runner", "Awake"); }
        void OnEnable() { Trace.Say("Runner", "OnEnable"); }

        IEnumerator Start()
        {
            Trace.Say("Runner", "Start");
            yield return null;
            Trace.Say("Runner", "after a frame");
            yield return new WaitForFixedUpdate();
            Trace.Say("Runner", "after a fixed step");
            yield return new WaitForEndOfFrame();
            Trace.Say("Runner", "at the end of a frame");
            yield return StartCoroutine(Inner());
            Trace.Say("Runner", "after the inner coroutine");
            GameObject.Find("Late").GetComponent<LateStarter>().enabled = true;
            yield return new WaitForSeconds(0.25f);
            Trace.Say("Runner", "after a quarter second");
            Destroy(GameObject.Find("Doomed"));
            yield return null;
            Trace.Say("Runner", "done");
        }

        IEnumerator Inner()
        {
            Trace.Say("Runner", "inner begins");
            yield return new WaitForSeconds(0.1f);
            Trace.Say("Runner", "inner ends");
        }
    }

    // Starts private coroutines by their names, with and without an argument.
    public class ByNameStarter : MonoBehaviour
    {
        void Start()
        {
            Trace.Say("ByName", "Start");
            StartCoroutine("Counted", 3);
            StartCoroutine("Plain");
        }

        IEnumerator Counted(int count)
        {
            Trace.Say("ByName", "counted " + count + " begins");
            yield return null;
            Trace.Say("ByName", "counted resumes");
        }

        IEnumerator Plain()
        {
            Trace.Say("ByName", "plain begins");
            yield return null;
            Trace.Say("ByName", "plain resumes");
        }
    }

    // Waits for longer than it lives: its coroutine never resumes.
    public class DoomedWaiter : MonoBehaviour
    {
        IEnumerator Start()
        {
            Trace.Say("Doomed", "waits");
            yield return new WaitForSeconds(5f);
            Trace.Say("Doomed", "resumed");
        }

        void OnDisable() { Trace.Say("Doomed", "OnDisable"); }
        void OnDestroy() { Trace.Say("Doomed", "OnDestroy"); }
    }

    // Disabled in the scene: awake at load, started once a script enables it.
    public class LateStarter : MonoBehaviour
    {
        void Awake() { Trace.Say("Late", "Awake"); }
        void OnEnable() { Trace.Say("Late", "OnEnable"); }
        void Start() { Trace.Say("Late", "Start"); }
    }
}
