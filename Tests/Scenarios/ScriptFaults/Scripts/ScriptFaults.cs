using System;
using ArdynEngine;

namespace Scenarios
{
    // Sets up the case FAULT_CASE names: "camera <callback> <what it destroys>",
    // "overflow caught", "overflow thrown", "add itself" or "message upwards".
    public class FaultDirector : MonoBehaviour
    {
        string[] words;
        int frame;
        Camera eye;

        void Awake()
        {
            words = (Environment.GetEnvironmentVariable("FAULT_CASE") ?? "").Split(' ');
            GameObject eyeObject = GameObject.Find("Rig/Eye");
            eye = eyeObject.GetComponent<Camera>();
            switch (words[0])
            {
                case "camera":
                    CameraDestroys destroys = eyeObject.AddComponent<CameraDestroys>();
                    destroys.when = words[1];
                    destroys.what = words[2];
                    break;
                case "overflow":
                    gameObject.AddComponent<Overflows>().caught = words[1] == "caught";
                    break;
                case "add":
                    new GameObject("AddsItself").AddComponent<AddsItselfInAwake>();
                    break;
                case "message":
                    new GameObject("MessagesUpwards").AddComponent<MessagesUpwards>();
                    break;
            }
        }

        void Update()
        {
            frame++;
            if (words[0] == "camera" && frame >= 2)
                Console.WriteLine("frame " + frame + ": camera " + (eye == null ? "gone" : "still there") +
                                  ", its game object " + (GameObject.Find("Rig/Eye") == null ? "gone" : "still there") +
                                  ", the rig " + (GameObject.Find("Rig") == null ? "gone" : "still there"));
        }
    }

    // Destroys its own camera, its game object or the game object above it
    // from inside one of the camera's own callbacks, the first time it runs.
    public class CameraDestroys : MonoBehaviour
    {
        public string when;
        public string what;
        bool done;

        void OnPreCull() { Callback("OnPreCull"); }
        void OnPreRender() { Callback("OnPreRender"); }
        void OnPostRender() { Callback("OnPostRender"); }

        void Callback(string name)
        {
            if (done || name != when)
                return;
            done = true;
            if (what == "camera")
                DestroyImmediate(GetComponent<Camera>());
            else if (what == "object")
                DestroyImmediate(gameObject);
            else
                DestroyImmediate(transform.parent.gameObject);
            Console.WriteLine(name + " destroyed the " + what);
        }
    }

    // Recursion that never calls the engine, in each of the first three
    // frames: caught by the script, or thrown out of Update to the engine.
    public class Overflows : MonoBehaviour
    {
        public bool caught;
        int frame;

        static int Deeper(int depth)
        {
            return Deeper(depth + 1) + 1;
        }

        void Update()
        {
            frame++;
            if (frame > 3)
            {
                if (frame == 4)
                    Console.WriteLine("the script runs on after 3 stack overflows");
                return;
            }
            if (!caught)
                Deeper(0);
            try
            {
                Deeper(0);
            }
            catch (StackOverflowException)
            {
                Console.WriteLine("stack overflow " + frame + " caught by the script");
            }
        }
    }

    // Awake adds another of itself to its own game object.
    public class AddsItselfInAwake : MonoBehaviour
    {
        static int count;
        static bool reported;

        void Awake()
        {
            count++;
            gameObject.AddComponent<AddsItselfInAwake>();
        }

        void Update()
        {
            if (reported)
                return;
            reported = true;
            Console.WriteLine("AddComponent in Awake made " + count + " behaviours");
        }
    }

    // A message handler that sends the same message upwards from its own
    // game object, which reaches it again.
    public class MessagesUpwards : MonoBehaviour
    {
        static int depth;

        void Start()
        {
            gameObject.SendMessageUpwards("Again");
            Console.WriteLine("SendMessageUpwards recursion ended at depth " + depth);
        }

        void Again()
        {
            depth++;
            gameObject.SendMessageUpwards("Again");
        }
    }

    // Stored with the bystander: its settings, read as the scene loads.
    [Serializable]
    public class BystanderSettings
    {
        public int value;
    }

    // A class the bystander makes in its first frame.
    public class Helper
    {
        public int Twice(int value) { return 2 * value; }

        // Its third local is a float, set after the flag's test: a one-byte
        // change that loads it in place of the flag puts a float on the
        // flag's branch, with the call's object and first argument on the
        // stack across it (a damaged assembly's case).
        public static int Pick(bool wide, Helper helper)
        {
            int low = helper.Sum(1, 2);
            int high = helper.Sum(0, wide ? 17 : 6);
            float middle = helper.Half(low);
            float rest = helper.Half(high);
            return high + (int)(middle + rest);
        }

        int Sum(int a, int b) { return a + b; }

        float Half(int value) { return value * 0.5f; }
    }

    // A behaviour of the scene with stored settings, which makes a helper in
    // its first frame ("bystander" case; the cases that damage its
    // assembly make one of its classes a COM import).
    public class Bystander : MonoBehaviour
    {
        public BystanderSettings settings;
        bool quiet;

        void Start()
        {
            quiet = Environment.GetEnvironmentVariable("FAULT_CASE") != "bystander";
            if (!quiet)
                Console.WriteLine("the bystander starts with " + (settings == null ? "no settings" : "settings " + settings.value));
        }

        void Update()
        {
            if (quiet)
                return;
            quiet = true;
            Console.WriteLine("the helper doubles 4 to " + new Helper().Twice(4));
            Console.WriteLine("the helper picks " + Helper.Pick(true, new Helper()));
        }
    }
}
