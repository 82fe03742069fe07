using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace BindingTests
{
    public static class ObjectTests
    {
        public static void DeadWrappersCompareAsNullAndRaiseWithAnEmptyMessage()
        {
            GameObject first = new GameObject("first");
            GameObject second = new GameObject("second");
            Check.Equal("first", first.name, "a live wrapper");
            Check.True(first != second, "two live objects differ");
            Object.DestroyImmediate(first);
            Object.DestroyImmediate(second);
            Check.True(first == null, "a dead wrapper equals null");
            Check.True(first == second, "two dead wrappers are equal");
            Check.True(!first, "a dead wrapper converts to false");
            Check.True(first.Equals("some text"), "Equals with a non-object is true for a dead wrapper");
            NullReferenceException e = Check.Throws<NullReferenceException>(() => { string n = first.name; }, "name of a dead wrapper");
            Check.Equal("", e.Message, "the message is empty");
            Check.Throws<NullReferenceException>(() => first.SetActive(true), "SetActive of a dead wrapper");
            // A dead object passes the reference test and fails in the engine.
            Check.Throws<NullReferenceException>(() => Object.Instantiate(first), "Instantiate of a dead object");
            Check.Throws<ArgumentException>(() => Object.Instantiate(null), "Instantiate of null");
            // A null this never reaches native code.
            GameObject none = null;
            Check.Throws<NullReferenceException>(() => { int l = none.layer; }, "a null this");
            Object.Destroy(null);
            Object.Destroy(first);
        }

        public static void LayersOutsideTheRangeAreRefusedAndLogged()
        {
            GameObject go = new GameObject("layered");
            foreach (int layer in new int[] { 0, 31, 7 })
            {
                go.layer = layer;
                Check.Equal(layer, go.layer, "layer " + layer);
            }
            foreach (int layer in new int[] { 32, -1, 1000 })
            {
                go.layer = layer;
                Check.Equal(7, go.layer, "layer " + layer + " keeps the old layer");
            }
            Object.DestroyImmediate(go);
        }

        public static void ComponentsAddedFromScriptsGoThroughTheRequirementPlanner()
        {
            GameObject go = new GameObject("planned");
            Component camera = go.AddComponent("Camera");
            Check.True(camera != null, "the camera was added");
            Check.True(go.AddComponent("Transform") == null, "the planner refuses a second transform");
            Check.True(go.AddComponent("NoSuchClass") == null, "an unknown class");
            Component[] all = go.GetComponents(typeof(Component));
            Check.Equal(2, all.Length, "the transform and the camera");
            Check.True(all[0] == go.transform, "the transform first");
            Check.True(all[1] == camera, "the camera second");
            Check.True(go.GetComponent("Camera") == camera, "by name");
            Check.True(go.GetComponent(typeof(Camera)) == camera, "by type");
            Check.True(go.camera == camera, "the camera getter");
            Check.True(camera.gameObject == go, "the camera's game object");
            Check.True(go.GetComponent<Transform>() == go.transform, "GetComponent<Transform>");
            Check.True(object.ReferenceEquals(go.transform, go.transform), "one wrapper per object");
            Check.Throws<ArgumentException>(() => go.GetComponent((Type)null), "a null type");
            Object.DestroyImmediate(go);
            Check.Throws<NullReferenceException>(() => { GameObject g = camera.gameObject; }, "a destroyed component");
        }

        public static void TransformCallsAgreeWithTheHierarchy()
        {
            GameObject root = new GameObject("root");
            GameObject child = new GameObject("child");
            GameObject grandchild = new GameObject("leaf");
            child.transform.parent = root.transform;
            grandchild.transform.parent = child.transform;
            root.transform.position = new Vector3(1, 2, 3);
            root.transform.rotation = Quaternion.Euler(0, 90, 0);
            child.transform.localPosition = new Vector3(0, 0, 1);
            grandchild.transform.localPosition = new Vector3(0, 1, 0);

            // The child sits one unit along the root's forward axis, which
            // the quarter turn about y points along +x.
            Vector3 expected = new Vector3(2, 2, 3);
            Check.True(Vector3.SquaredLength(child.transform.position - expected) < 1e-10f, "child position " + child.transform.position);
            Check.True(Vector3.SquaredLength(root.transform.TransformPoint(new Vector3(0, 0, 1)) - expected) < 1e-10f, "TransformPoint");
            Check.True(Vector3.SquaredLength(root.transform.InverseTransformPoint(expected) - new Vector3(0, 0, 1)) < 1e-10f, "InverseTransformPoint");
            Check.True(Vector3.SquaredLength(grandchild.transform.position - new Vector3(2, 3, 3)) < 1e-10f, "grandchild position");
            Check.True(child.transform.parent == root.transform, "parent");
            Check.True(grandchild.transform.root == root.transform, "root");
            Check.Equal(1, root.transform.childCount, "child count");
            Check.True(root.transform.GetChild(0) == child.transform, "GetChild");
            Check.Throws<ArdynException>(() => root.transform.GetChild(1), "GetChild past the end");
            Check.True(root.transform.Find("child/leaf") == grandchild.transform, "Find by path");
            Check.True(grandchild.transform.Find("..") == child.transform, "Find ..");
            Check.True(root.transform.Find("missing") == null, "Find of a missing name");
            Check.True(grandchild.transform.IsChildOf(root.transform), "IsChildOf");
            int visited = 0;
            foreach (Transform t in root.transform)
            {
                Check.True(t == child.transform, "the enumerated child");
                visited++;
            }
            Check.Equal(1, visited, "children enumerated");

            // Reparenting to a descendant changes nothing.
            root.transform.parent = grandchild.transform;
            Check.True(root.transform.parent == null, "no cycle");
            // Detaching keeps the world position.
            Vector3 before = grandchild.transform.position;
            grandchild.transform.parent = null;
            Check.True(Vector3.SquaredLength(grandchild.transform.position - before) < 1e-10f, "world position kept");
            Object.DestroyImmediate(root);
            Object.DestroyImmediate(grandchild);
        }

        public static void DebugLogReachesTheEngineLog()
        {
            Debug.Log("a message from a script");
            Debug.LogWarning("a warning from a script");
            Debug.LogError(null);
            Check.Throws<NullReferenceException>(() => Debug.LogWarning(null), "LogWarning of null");
        }

        public static void ConsoleOutputReachesTheEngineLog()
        {
            ArdynLogWriter.Init();
            Console.WriteLine("written to the console by a script");
        }

        public static void RandomTimeAndPreferencesFromScripts()
        {
            for (int i = 0; i < 100; i++)
            {
                int v = ArdynEngine.Random.Range(3, 0);
                Check.True(v >= 1 && v <= 3, "reversed integer range: " + v);
                float f = ArdynEngine.Random.Range(2f, 1f);
                Check.True(f >= 1f && f <= 2f, "reversed float range: " + f);
            }
            Check.Equal(5, ArdynEngine.Random.Range(5, 5), "equal bounds");
            float scale = Time.timeScale;
            Time.timeScale = 101f;
            Check.Equal(scale, Time.timeScale, "an out-of-range scale is ignored");
            Time.timeScale = 100f;
            Check.Equal(100f, Time.timeScale, "100 is accepted");
            Time.timeScale = scale;
            Time.fixedDeltaTime = 0f;
            Check.Equal(0.0001f, Time.fixedDeltaTime, "fixed step clamped below");
            Time.fixedDeltaTime = 0.02f;
            Check.Equal(42, PlayerPrefs.GetInt("no such key", 42), "a missing key gives the default");
        }

        // Keys with "@" are stored with "_"; a text under a key reads as the default.
        public static void PreferencesFromScripts()
        {
            PlayerPrefs.SetInt("player@one", 17);
            Check.Equal(17, PlayerPrefs.GetInt("player@one"), "read back");
            Check.Equal(17, PlayerPrefs.GetInt("player_one"), "the at sign is stored as an underscore");
            Check.Equal(0, PlayerPrefs.GetInt("a text"), "a text value reads as the default");
            Check.Equal(-5, PlayerPrefs.GetInt("a text", -5), "with the caller's default");
        }

        public static void ApplicationFactsFromScripts()
        {
            Check.Equal(8, Application.platform, "platform");
            Check.Equal("4.5.2f1", Application.ardynVersion, "version");
            Check.True(!Application.isEditor && Application.isNotEditor && !Application.isWebPlayer, "player facts");
            Check.Equal(1f, Application.GetStreamProgressForLevel("anything"), "stream progress by name");
            Check.Equal(0f, Application.GetStreamProgressForLevel(-1), "stream progress of -1");
            Check.True(Application.LoadLevelAsync("no level of that name") == null, "an unknown level gives null");
            // Web camera and microphone need no permission in this player.
            Check.True(Application.RequestUserAuthorization(UserAuthorization.WebCam).isDone, "an authorized mode");
            UserAuthorization other = (UserAuthorization)4;
            AsyncOperation first = Application.RequestUserAuthorization(other);
            Check.True(!first.isDone, "a pending request");
            AsyncOperation second = Application.RequestUserAuthorization((UserAuthorization)8);
            Check.True(second.isDone, "a second request completes at once");
            Application.ReplyToUserAuthorizationRequest(true);
            Check.True(first.isDone, "answered");
            Check.True(Application.HasUserAuthorization(other), "authorized");
            Check.True(!Application.HasUserAuthorization(other | (UserAuthorization)8), "one more bit");
        }
    }
}
