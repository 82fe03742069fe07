using System;
using ArdynEngine;

namespace Scenarios
{
    // A tile map whose box tiles collide in 2D: a floor of eight tiles over
    // two chunks and a step tile above its seventh. Two one-unit crates fall, one over
    // the floor and one over the step; each prints the collisions it hears
    // ("kittilemap ... enter ..." lines) and, at frame 120, where it is.
    public class KitTileMapCollidersBootstrap : MonoBehaviour
    {
        public Shader tileShader;
        const int ReportFrame = 120;
        static readonly float[] CrateX = { 1f, 6f };
        Transform[] crates;
        int frame;

        void Start()
        {
            if (Environment.GetEnvironmentVariable("TILEMAP_DAMAGED_SIZES") != null)
            {
                DamagedSizes();
                return;
            }
            // A one-unit tile centred on the sprite's origin, boxed in the 2D world.
            lumoSpriteDefinition tile = lumoRuntimeSpriteCollection.CreateDefinition(
                "tile", new Vector2(8f, 8f), 1f, new Rect(0f, 0f, 1f, 1f), new Rect(0f, 0f, 1f, 1f), new Vector2(0.5f, 0.5f), false);
            tile.physicsWorld = 1;
            tile.colliderKind = 2;
            tile.colliderPoints = new Vector3[] { new Vector3(0f, 0f, 0f), new Vector3(0.5f, 0.5f, 0.5f) };
            lumoSpriteCollectionData collection = new GameObject("collection").AddComponent<lumoSpriteCollectionData>();
            collection.collectionName = "tiles";
            collection.definitions = new lumoSpriteDefinition[] { tile };
            Material material = new Material(tileShader);
            tile.material = material;
            collection.materials = new Material[] { material };

            GameObject holder = new GameObject("Map");
            holder.transform.position = new Vector3(0f, -4f, 0f);
            lumoTileMap map = holder.AddComponent<lumoTileMap>();
            map.width = 8;
            map.height = 4;
            map.chunkSizeX = 4;
            map.chunkSizeY = 4;
            map.collection = collection;
            map.mapAsset = ScriptableObject.CreateInstance<lumoTileMapAsset>();
            map.Build();
            for (int x = 0; x < 8; ++x)
                map.WriteTile(x, 0, 0, 0);
            map.WriteTile(6, 1, 0, 0);
            map.Build();
            lumoRuntime.TileMap.Layer layer = map.Layers[0];
            Console.WriteLine("kittilemap edge colliders " + layer.ChunkAt(0, 0).edgeColliders.Count + " " +
                              layer.ChunkAt(1, 0).edgeColliders.Count);

            crates = new Transform[CrateX.Length];
            for (int i = 0; i < CrateX.Length; ++i)
            {
                GameObject crate = new GameObject("Crate" + i);
                crate.transform.position = new Vector3(CrateX[i], 0f, 0f);
                crate.AddComponent<BoxCollider2D>().size = new Vector2(1f, 1f);
                crate.AddComponent<Rigidbody2D>().fixedAngle = true;
                crate.AddComponent<KitTileMapCrate>();
                crates[i] = crate.transform;
            }
        }

        static lumoSpriteCollectionData Collection()
        {
            lumoSpriteDefinition tile = lumoRuntimeSpriteCollection.CreateDefinition(
                "tile", new Vector2(8f, 8f), 1f, new Rect(0f, 0f, 1f, 1f), new Rect(0f, 0f, 1f, 1f), new Vector2(0.5f, 0.5f), false);
            lumoSpriteCollectionData collection = new GameObject("collection").AddComponent<lumoSpriteCollectionData>();
            collection.collectionName = "tiles";
            collection.definitions = new lumoSpriteDefinition[] { tile };
            return collection;
        }

        static lumoTileMap Map(string name, lumoSpriteCollectionData collection, int width, int height, int chunkSizeX,
                               int chunkSizeY)
        {
            lumoTileMap map = new GameObject(name).AddComponent<lumoTileMap>();
            map.width = width;
            map.height = height;
            map.chunkSizeX = chunkSizeX;
            map.chunkSizeY = chunkSizeY;
            map.collection = collection;
            map.mapAsset = ScriptableObject.CreateInstance<lumoTileMapAsset>();
            return map;
        }

        // Sizes a damaged scene could hold: built, each map says so once and
        // keeps to what it may hold.
        void DamagedSizes()
        {
            lumoSpriteCollectionData collection = Collection();
            foreach (int[] sizes in new int[][] { new int[] { 46340, 46340, 1, 1 },
                                                  new int[] { int.MaxValue, 4, 2, 2 },
                                                  new int[] { 8, 8, 1 << 16, 1 << 16 } })
            {
                lumoTileMap map = Map("Damaged", collection, sizes[0], sizes[1], sizes[2], sizes[3]);
                map.Build();
                Console.WriteLine("kittilemap damaged " + sizes[0] + "x" + sizes[1] + " in " + sizes[2] + "x" + sizes[3] +
                                  ": chunks " + map.Layers[0].chunkGrid.chunks.Length + ", write " + map.WriteTile(1, 1, 0, 0));
            }
            // A stored layer whose chunk grid is not what its sizes say is made
            // again for the map.
            lumoTileMap stored = Map("Stored", collection, 8, 4, 4, 4);
            stored.Build();
            lumoRuntime.TileMap.Layer layer = stored.Layers[0];
            layer.chunkColumns = 1 << 20;
            stored.Build();
            Console.WriteLine("kittilemap stored layer remade: chunks " + stored.Layers[0].chunkGrid.chunks.Length +
                              " columns " + stored.Layers[0].chunkColumns + ", write " + stored.WriteTile(7, 3, 0, 0));
        }

        void Update()
        {
            if (crates == null)
                return;
            if (++frame != ReportFrame)
                return;
            foreach (Transform crate in crates)
                Console.WriteLine("kittilemap " + crate.name + " at " + crate.position.x.ToString("0.00") + " " +
                                  crate.position.y.ToString("0.00"));
        }
    }

    public class KitTileMapCrate : MonoBehaviour
    {
        void OnCollisionEnter2D(Collision2D collision)
        {
            Console.WriteLine("kittilemap " + name + " enter " + collision.collider.gameObject.name);
        }
    }
}
