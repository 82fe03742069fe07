using System.Collections.Generic;
using ArdynEngine;

namespace SpriteKitTests
{
    // The game objects a case makes, destroyed when it ends.
    sealed class Scene : System.IDisposable
    {
        readonly List<GameObject> made = new List<GameObject>();

        public GameObject Make(string name)
        {
            GameObject made = new GameObject(name);
            this.made.Add(made);
            return made;
        }

        public void Dispose()
        {
            foreach (GameObject gameObject in made)
            {
                if (gameObject != null)
                    Object.DestroyImmediate(gameObject);
            }
        }
    }

    // A scene that outlives its case, for checks of the native side.
    static class Held
    {
        static Scene held;

        public static Scene Scene()
        {
            Release();
            held = new Scene();
            return held;
        }

        public static void Release()
        {
            if (held != null)
                held.Dispose();
            held = null;
        }
    }
}
