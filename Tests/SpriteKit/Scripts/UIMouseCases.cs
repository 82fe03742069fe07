using System;
using System.Collections.Generic;
using ArdynEngine;

namespace SpriteKitTests
{
    // The UI manager's mouse records, frame by frame: the native test sets
    // the engine input manager's mouse button and position, then runs Frame,
    // which sends the manager its Update as the player loop would.
    static class UIMouseCases
    {
        static Scene scene;
        static lumoUIManager manager;
        static lumoUIItem item;
        static readonly List<string> heard = new List<string>();

        // An item of 1 x 1 at the world origin under a 2D UI camera looking at
        // it: the view's centre is on the item, its corner is not.
        public static void SetUp()
        {
            TearDown();
            scene = new Scene();
            manager = lumoUIManager.Instance;
            GameObject cameraHolder = scene.Make("Mouse Camera");
            cameraHolder.transform.position = new Vector3(0f, 0f, -10f);
            Camera camera = cameraHolder.AddComponent<Camera>();
            camera.orthographic = true;
            camera.orthographicSize = 1f;
            cameraHolder.SetActive(false);
            lumoUICamera uiCamera = cameraHolder.AddComponent<lumoUICamera>();
            uiCamera.raycastType = lumoUIRaycastType.Point2D;
            cameraHolder.SetActive(true);
            GameObject holder = scene.Make("Mouse Item");
            holder.AddComponent<BoxCollider2D>().size = new Vector2(1f, 1f);
            item = holder.AddComponent<lumoUIItem>();
            item.Pressed += () => heard.Add("Pressed " + item.Touch.phase);
            item.Unpressed += () => heard.Add("Unpressed");
            item.Clicked += () => heard.Add("Clicked");
            item.Released += () => heard.Add("Released");
            heard.Clear();
        }

        public static void MultiTouch() { manager.MultiTouchMode = true; }

        public static void Frame() { manager.gameObject.SendMessage("Update"); }

        // What the item announced since the last call, joined by "|".
        public static string Heard()
        {
            string text = string.Join("|", heard.ToArray());
            heard.Clear();
            return text;
        }

        public static void ExpectHeard(string expected, string what)
        {
            Check.Equal(expected, Heard(), what);
        }

        public static int TouchFinger() { return item.Touch.fingerId; }

        public static void TearDown()
        {
            if (manager != null)
                manager.MultiTouchMode = false;
            if (scene != null)
                scene.Dispose();
            scene = null;
        }

        // The camera's own pixel size: the test host has no screen.
        public static int ViewWidth() { return (int)Camera().pixelWidth; }
        public static int ViewHeight() { return (int)Camera().pixelHeight; }

        static Camera Camera() { return GameObject.Find("Mouse Camera").GetComponent<Camera>(); }

        // The record that follows a held button: its phase and its delta,
        // the press origin minus the mouse position.
        public static string HeldRecord()
        {
            lumoUITouch touch = item.Touch;
            return touch.phase + " " + touch.deltaPosition.x + "," + touch.deltaPosition.y;
        }
    }
}
