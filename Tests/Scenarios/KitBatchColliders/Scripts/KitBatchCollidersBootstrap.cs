using System;
using ArdynEngine;

namespace Scenarios
{
    // A static sprite batch of two floor boxes whose sprites collide in 2D:
    // the batch outlines each box with an edge collider. Three crates fall,
    // two over the boxes and one beside them; each prints the collisions it
    // hears ("kitbatch ... enter ..." lines) and, at frame 120, where it is.
    public class KitBatchCollidersBootstrap : MonoBehaviour
    {
        const int ReportFrame = 120;
        static readonly float[] CrateX = { -3f, 3f, 10f };
        Transform[] crates;
        int frame;

        void Start()
        {
            // A 5 x 1 box, centred on the sprite's origin, in the 2D world.
            lumoSpriteDefinition floor = lumoRuntimeSpriteCollection.CreateDefinition(
                "floor", new Vector2(8f, 8f), 1f, new Rect(0f, 0f, 1f, 1f), new Rect(0f, 0f, 1f, 1f), new Vector2(0.5f, 0.5f), false);
            floor.physicsWorld = 1;
            floor.colliderKind = 2;
            floor.colliderPoints = new Vector3[] { new Vector3(0f, 0f, 0f), new Vector3(2.5f, 0.5f, 0.5f) };
            lumoSpriteCollectionData collection = new GameObject("collection").AddComponent<lumoSpriteCollectionData>();
            collection.collectionName = "floors";
            collection.definitions = new lumoSpriteDefinition[] { floor };
            collection.materials = new Material[0];

            GameObject holder = new GameObject("Floors");
            holder.AddComponent<MeshFilter>();
            holder.SetActive(false);
            lumoStaticSpriteBatcher batcher = holder.AddComponent<lumoStaticSpriteBatcher>();
            batcher.entries = new lumoBatchedSprite[] { Floor(collection, -3f), Floor(collection, 3f) };
            batcher.version = lumoStaticSpriteBatcher.CurrentVersion;
            batcher.ComputePlacementMatrices();
            holder.SetActive(true);
            Console.WriteLine("kitbatch edge colliders " + holder.GetComponents<EdgeCollider2D>().Length);

            crates = new Transform[CrateX.Length];
            for (int i = 0; i < CrateX.Length; ++i)
            {
                GameObject crate = new GameObject("Crate" + i);
                crate.transform.position = new Vector3(CrateX[i], 0f, 0f);
                crate.AddComponent<BoxCollider2D>().size = new Vector2(1f, 1f);
                crate.AddComponent<Rigidbody2D>().fixedAngle = true;
                crate.AddComponent<KitBatchCrate>();
                crates[i] = crate.transform;
            }
        }

        static lumoBatchedSprite Floor(lumoSpriteCollectionData collection, float x)
        {
            lumoBatchedSprite entry = new lumoBatchedSprite();
            entry.spriteCollection = collection;
            entry.position = new Vector3(x, -4f, 0f);
            return entry;
        }

        void Update()
        {
            if (++frame != ReportFrame)
                return;
            foreach (Transform crate in crates)
                Console.WriteLine("kitbatch " + crate.name + " at " + crate.position.x.ToString("0.00") + " " + crate.position.y.ToString("0.00"));
        }
    }

    public class KitBatchCrate : MonoBehaviour
    {
        void OnCollisionEnter2D(Collision2D collision)
        {
            Console.WriteLine("kitbatch " + name + " enter " + collision.collider.gameObject.name);
        }
    }
}
