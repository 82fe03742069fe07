using System;
using ArdynEngine;

namespace Scenarios
{
    // A perspective UI camera casting 3D rays and two kit UI items with 3D
    // box colliders, one straight ahead of it and one off to the right; the
    // scripted touches of KitUI3D.input press the one ahead and tap empty
    // space. The items print what they announce as "ui3d <item> <event>".
    public class KitUI3DDirector : MonoBehaviour
    {
        void Start()
        {
            GameObject holder = new GameObject("UICamera");
            holder.transform.position = new Vector3(0f, 0f, -10f);
            Camera camera = holder.AddComponent<Camera>();
            camera.orthographic = false;
            lumoUICamera uiCamera = holder.AddComponent<lumoUICamera>();
            uiCamera.raycastType = lumoUIRaycastType.Ray3D;
            uiCamera.AssignRaycastLayers(-1);
            uiCamera.enabled = false;
            uiCamera.enabled = true;
            Item("Ahead", 0f);
            Item("Aside", 3f);
        }

        static void Item(string name, float x)
        {
            GameObject holder = new GameObject(name);
            holder.transform.position = new Vector3(x, 0f, 0f);
            BoxCollider box = holder.AddComponent<BoxCollider>();
            box.size = new Vector3(2f, 2f, 1f);
            lumoUIItem item = holder.AddComponent<lumoUIItem>();
            item.Pressed += () => Console.WriteLine("ui3d " + name + " Pressed");
            item.Clicked += () => Console.WriteLine("ui3d " + name + " Clicked");
            item.Released += () => Console.WriteLine("ui3d " + name + " Released");
        }
    }
}
