using ArdynEngine;

namespace SpriteKitTests
{
    // The UI manager's input pass of the benchmark, in the multi-touch mode:
    // 200 items under two 2D UI cameras (the depth-1 one draws layer 8, 100
    // small items in the left half; the depth-0 one draws layer 9, 100 tiles
    // over the whole view). The benchmark's five fingers rest in the right
    // half, so each finger's hit test misses through the first camera and
    // hits through the second: ten point tests a pass. The baseline makes
    // the same ten Physics2D.OverlapPoint calls itself.
    public static class UIInputWorkload
    {
        // The fingers' pixel positions in the 128 x 128 view of the host.
        public static readonly float[] FingerX = { 80f, 90f, 100f, 110f, 120f };
        public static readonly float[] FingerY = { 20f, 50f, 70f, 90f, 110f };

        static Scene scene;
        static lumoUIManager manager;
        static Vector2[] worldPoints;
        static int hits;

        public static object Prepare()
        {
            Release();
            scene = new Scene();
            manager = lumoUIManager.Instance;
            manager.MultiTouchMode = true;
            Camera high = UICamera("High", 1f, 1 << 8);
            UICamera("Low", 0f, 1 << 9);
            for (int row = 0; row < 10; ++row)
            {
                for (int column = 0; column < 10; ++column)
                {
                    Item("Small", -0.95f + 0.1f * column, -0.9f + 0.2f * row, 0.1f, 8);
                    Item("Tile", -0.9f + 0.2f * column, -0.9f + 0.2f * row, 0.2f, 9);
                }
            }
            worldPoints = new Vector2[FingerX.Length];
            for (int i = 0; i < FingerX.Length; ++i)
                worldPoints[i] = high.ScreenToWorldPoint(new Vector3(FingerX[i], FingerY[i], 0f));
            return manager;
        }

        static Camera UICamera(string name, float depth, int layers)
        {
            GameObject holder = scene.Make(name);
            holder.transform.position = new Vector3(0f, 0f, -10f);
            Camera camera = holder.AddComponent<Camera>();
            camera.orthographic = true;
            camera.orthographicSize = 1f;
            camera.depth = depth;
            camera.cullingMask = layers;
            holder.SetActive(false);
            holder.AddComponent<lumoUICamera>().raycastType = lumoUIRaycastType.Point2D;
            holder.SetActive(true);
            return camera;
        }

        static void Item(string name, float x, float y, float size, int layer)
        {
            GameObject holder = scene.Make(name);
            holder.layer = layer;
            holder.transform.position = new Vector3(x, y, 0f);
            holder.AddComponent<BoxCollider2D>().size = new Vector2(size, size);
            holder.AddComponent<lumoUIItem>();
        }

        public static void OverlapBaseline()
        {
            for (int i = 0; i < worldPoints.Length; ++i)
            {
                if (Physics2D.OverlapPoint(worldPoints[i], 1 << 8) != null)
                    ++hits;
                if (Physics2D.OverlapPoint(worldPoints[i], 1 << 9) != null)
                    ++hits;
            }
        }

        // What the fingers hold after a pass: the benchmark checks five.
        public static int HeldTiles()
        {
            int held = 0;
            foreach (lumoUIItem slot in manager.TouchHitSlots)
            {
                if (slot != null && slot.IsPressed && slot.name == "Tile")
                    ++held;
            }
            return held;
        }

        public static void Release()
        {
            if (manager != null)
                manager.MultiTouchMode = false;
            if (scene != null)
                scene.Dispose();
            scene = null;
        }
    }
}
