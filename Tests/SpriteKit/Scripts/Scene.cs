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
}
