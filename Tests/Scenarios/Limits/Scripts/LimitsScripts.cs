using System;
using ArdynEngine;

namespace Scenarios
{
    // Runs the cases the check names in LIMITS_CASES (comma-separated), each
    // a script asking the engine for far more than it can give. Each case
    // prints what it saw; the engine must answer with one message and go on.
    public class Cases : MonoBehaviour
    {
        string[] cases = new string[0];
        int frame;
        GameObject edgeDestroyed;
        GameObject chain;

        static System.Diagnostics.Stopwatch clock = System.Diagnostics.Stopwatch.StartNew();
        static float Now() { return (float)clock.Elapsed.TotalMilliseconds; }
        static float Ms(float since) { return Now() - since; }

        bool Runs(string name) { return Array.IndexOf(cases, name) >= 0; }

        void Start()
        {
            string names = Environment.GetEnvironmentVariable("LIMITS_CASES");
            if (names != null)
                cases = names.Split(',');
            foreach (string name in cases)
            {
                Console.WriteLine("case " + name);
                // A case's content is an inactive child of this object.
                Transform content = transform.Find(name);
                if (content != null)
                    content.gameObject.SetActive(true);
            }
            if (Runs("edges"))
                StartEdges();
            if (Runs("chain"))
                StartChain();
            if (Runs("reader"))
                ThrowingReader();
            if (Runs("clips"))
                ClipsUntilRefused();
            if (Runs("enginelist"))
                HugeEngineList();
        }

        void Update()
        {
            frame++;
            if (frame == 2 && edgeDestroyed != null)
            {
                float start = Now();
                DestroyImmediate(edgeDestroyed);
                Console.WriteLine("edges: a line of 65536 points destroyed in " + Ms(start).ToString("F0") + " ms");
            }
            if (frame == 2 && chain != null)
            {
                float start = Now();
                DestroyImmediate(chain);
                Console.WriteLine("chain: destroyed in " + Ms(start).ToString("F0") + " ms");
            }
            if (frame == 3 && Runs("loadlevel"))
            {
                AsyncOperation held = Application.LoadLevelAsync(1);
                held.allowSceneActivation = false;
                Console.WriteLine("loadlevel: the asynchronous load holds its activation");
            }
            if (frame == 6 && Runs("loadlevel"))
            {
                Console.WriteLine("loadlevel: a synchronous load of level 1");
                Application.LoadLevel(1);
            }
        }

        static GameObject Line(string name, int points)
        {
            GameObject gameObject = new GameObject(name);
            EdgeCollider2D edge = gameObject.AddComponent<EdgeCollider2D>();
            Vector2[] line = new Vector2[points];
            for (int i = 0; i < points; i++)
                line[i] = new Vector2(i * 0.01f, (i % 2) * 0.01f);
            edge.points = line;
            return gameObject;
        }

        // Lines of the most points a line may have are made and destroyed at
        // once (by DestroyImmediate, by the level change, by the quit); one
        // of 200,000 points gets no shape.
        void StartEdges()
        {
            float start = Now();
            GameObject kept = Line("edge kept to the quit", 65536);
            DontDestroyOnLoad(kept);
            Line("edge left to the level change", 65536);
            edgeDestroyed = Line("edge destroyed", 65536);
            Line("edge too long", 200000);
            Console.WriteLine("edges: made in " + Ms(start).ToString("F0") + " ms");
        }

        // A chain of 5,000 nested game objects (the check runs the player
        // with a small stack: a walk that recursed once per level would run
        // it out), switched off and on at its root and moved, then destroyed.
        void StartChain()
        {
            const int links = 5000;
            chain = new GameObject("chain");
            Transform leaf = chain.transform;
            for (int i = 1; i < links; i++)
            {
                GameObject link = new GameObject("link");
                link.transform.parent = leaf;
                leaf = link.transform;
            }
            float start = Now();
            chain.SetActive(false);
            bool offAtLeaf = leaf.gameObject.activeInHierarchy;
            chain.SetActive(true);
            bool onAtLeaf = leaf.gameObject.activeInHierarchy;
            chain.transform.position = new Vector3(2, 0, 0);
            Console.WriteLine("chain: " + links + " deep, leaf active " + offAtLeaf + " then " + onAtLeaf + ", at x " +
                              leaf.position.x + " after " + Ms(start).ToString("F0") + " ms");
        }

        // A reader that throws, for a clip read whole when made.
        void ThrowingReader()
        {
            int calls = 0;
            AudioClip clip = AudioClip.Create("throws", 44100 * 60, 1, 44100, false, false, delegate(float[] data) {
                calls++;
                throw new InvalidOperationException("the reader fails");
            });
            Console.WriteLine("reader: made " + (clip != null) + ", the reader was called " + calls + " times");
        }

        // Clips of 256 MB each, kept, until one is refused.
        void ClipsUntilRefused()
        {
            AudioClip[] kept = new AudioClip[64];
            for (int i = 0; i < kept.Length; i++)
            {
                try
                {
                    kept[i] = AudioClip.Create("big" + i, 64 << 20, 1, 44100, false, false);
                }
                catch (Exception e)
                {
                    Console.WriteLine("clips: clip " + i + " refused with " + e.GetType().Name + ": " + e.Message);
                    return;
                }
            }
            Console.WriteLine("clips: none refused");
        }

        // Past 2^30 elements the list's doubling would overflow.
        void HugeEngineList()
        {
            EngineList<byte> list = new EngineList<byte>(0);
            try
            {
                list.Reserve((1 << 30) + 1, false);
                Console.WriteLine("enginelist: capacity " + list.GetBuffer().Length);
            }
            catch (OutOfMemoryException)
            {
                Console.WriteLine("enginelist: out of memory");
            }
            try
            {
                list.Resize(-1, false);
            }
            catch (ArgumentOutOfRangeException)
            {
                Console.WriteLine("enginelist: a negative size is refused");
            }
        }
    }

    // The particle system's first update is bounded.
    public class ParticleCase : MonoBehaviour
    {
        int frame;
        void Update()
        {
            frame++;
            if (frame <= 3)
                Console.WriteLine("particles: frame " + frame + " at " + (Time.realtimeSinceStartup * 1000f).ToString("F0") +
                                  " ms");
        }
    }

    public class SecondLevel : MonoBehaviour
    {
        void Start() { Console.WriteLine("second level started"); }
    }
}
