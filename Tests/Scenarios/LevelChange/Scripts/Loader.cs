using System;
using ArdynEngine;

namespace Scenarios
{
    // The first level: loads two text assets from the resources, keeps only
    // a weak reference to one and the other in a static field, then changes
    // the level.
    public class Loader : MonoBehaviour
    {
        public static WeakReference s_Dropped;
        public static TextAsset s_Kept;
        int m_Frames;

        void Start()
        {
            TextAsset dropped = Resources.Load("notes/dropped") as TextAsset;
            Console.WriteLine("level " + Application.loadedLevel + " loaded '" + dropped.text + "'");
            s_Dropped = new WeakReference(dropped);
            s_Kept = Resources.Load("notes/kept") as TextAsset;
        }

        void Update()
        {
            if (++m_Frames == 3)
            {
                Console.WriteLine("level " + Application.loadedLevel + " changes the level");
                Application.LoadLevel(1);
            }
        }

        void OnDestroy()
        {
            Console.WriteLine("level " + Application.loadedLevel + " loader destroyed");
        }
    }

    // The second level: the asset nothing holds went with the change.
    public class Checker : MonoBehaviour
    {
        void Start()
        {
            ArdynEngine.Object dropped = Loader.s_Dropped.Target as ArdynEngine.Object;
            Console.WriteLine("level " + Application.loadedLevel + " dropped " + (dropped != null ? "loaded" : "unloaded"));
            Console.WriteLine("level " + Application.loadedLevel + " kept " +
                              (Loader.s_Kept != null ? "'" + Loader.s_Kept.text + "'" : "unloaded"));
        }
    }
}
