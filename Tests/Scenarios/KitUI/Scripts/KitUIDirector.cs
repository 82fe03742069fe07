using System;
using System.Collections.Generic;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace Scenarios
{
    // Builds one kit UI case after another from code, each in its own window
    // of frames, and prints what the items announce as
    // "ui <case> <item> <event> @<frame>". The scripted input presses the
    // items at the frames of their case (KitUI.input). World units are
    // screen pixels / 100 around the screen's centre: a view point (x, y)
    // is the world point ((x - 480) / 100, (270 - y) / 100).
    public class KitUIDirector : MonoBehaviour
    {
        public const int Window = 20;
        public const int FirstCaseFrame = 20;

        public static string CurrentCase = "none";

        delegate void Step(int frameInCase);

        struct Case
        {
            public string name;
            public Action build;
            public Step step;
        }

        readonly List<Case> cases = new List<Case>();
        readonly List<GameObject> built = new List<GameObject>();
        int caseIndex = -1;

        void Awake()
        {
            Add("hover", BuildHover, null);
            Add("tap", BuildTap, null);
            Add("second", BuildTwo, null);
            Add("slide", BuildTwo, null);
            Add("cancel", BuildTap, null);
            Add("multitwo", BuildMultiOne, null);
            Add("multisix", BuildMultiSix, null);
            Add("shield", BuildShield, DisableHighCamera);
            Add("layers", BuildLayers, null);
            Add("perspective", BuildPerspective, null);
            Add("gone", BuildTap, DestroyTarget);
            Add("multigone", BuildMultiTwo, DestroyFirstItem);
            Add("hoverafter", BuildHover, null);
            Add("inputoff", BuildTwo, SwitchInputOffAndOn);
        }

        void Add(string name, Action build, Step step)
        {
            Case entry;
            entry.name = name;
            entry.build = build;
            entry.step = step;
            cases.Add(entry);
        }

        void Start()
        {
            Console.WriteLine("ui screen " + Screen.width + "x" + Screen.height);
            // Made here, before any UI camera exists.
            WatchPressStarted();
        }

        void Update()
        {
            int frame = Time.frameCount;
            int index = frame < FirstCaseFrame ? -1 : (frame - FirstCaseFrame) / Window;
            int inCase = frame - FirstCaseFrame - index * Window;
            if (index >= 0 && index < cases.Count && inCase == Window - 1)
                TearDown();
            if (index != caseIndex && index >= 0)
            {
                caseIndex = index;
                if (index < cases.Count)
                {
                    CurrentCase = cases[index].name;
                    Console.WriteLine("ui " + CurrentCase + " begins @" + frame);
                    cases[index].build();
                }
                else if (index == cases.Count)
                {
                    Console.WriteLine("ui all cases done @" + frame);
                    CurrentCase = "window";
                    BuildWindow();
                }
            }
            if (index >= 0 && index < cases.Count && cases[index].step != null)
                cases[index].step(inCase);
            for (int i = 0; i < Input.touchCount; ++i)
            {
                Touch touch = Input.GetTouch(i);
                Console.WriteLine("ui " + CurrentCase + " touch " + touch.fingerId + " " + touch.phase + " @" + frame);
            }
        }

        // After the manager's pass of the frame: a moving finger's record
        // carries the engine touch's own delta position and delta time.
        void LateUpdate()
        {
            if (CurrentCase != "slide" || Input.touchCount == 0)
                return;
            GameObject a = GameObject.Find("A");
            lumoUITouch record = a.GetComponent<lumoUIItem>().Touch;
            Touch touch = Input.GetTouch(0);
            if (touch.phase == TouchPhase.Moved)
                Console.WriteLine("ui slide moved record " + record.phase + " " + record.deltaPosition + " " +
                                  record.deltaTime.ToString("R") + " touch " + touch.deltaPosition + " " +
                                  touch.deltaTime.ToString("R"));
        }

        void TearDown()
        {
            foreach (GameObject holder in built)
            {
                if (holder != null)
                    Object.Destroy(holder);
            }
            built.Clear();
            lumoUIManager manager = lumoUIManager.ExistingInstance;
            if (manager != null)
                manager.MultiTouchMode = false;
        }

        GameObject Keep(GameObject holder)
        {
            built.Add(holder);
            return holder;
        }

        // An orthographic camera showing the world at 100 pixels a unit.
        lumoUICamera UICamera(string name, float depth, int cullingMask, int raycastLayers)
        {
            GameObject holder = Keep(new GameObject(name));
            holder.transform.position = new Vector3(0f, 0f, -10f);
            Camera camera = holder.AddComponent<Camera>();
            camera.orthographic = true;
            camera.orthographicSize = 2.7f;
            camera.depth = depth;
            camera.cullingMask = cullingMask;
            lumoUICamera uiCamera = holder.AddComponent<lumoUICamera>();
            uiCamera.raycastType = lumoUIRaycastType.Point2D;
            uiCamera.AssignRaycastLayers(raycastLayers);
            // Enabled before its type was set: register it again as a 2D one.
            uiCamera.enabled = false;
            uiCamera.enabled = true;
            return uiCamera;
        }

        lumoUICamera DefaultCamera() { return UICamera("UICamera", 0f, -1, -1); }

        GameObject Receiver(string name)
        {
            GameObject holder = Keep(new GameObject(name));
            holder.AddComponent<KitUIReceiver>();
            return holder;
        }

        // A w x h box collider with an item at (x, y), its announcements
        // printed; with a target the item also sends its four messages.
        lumoUIItem Item(string name, float x, float y, float w, float h, GameObject target)
        {
            GameObject holder = Keep(new GameObject(name));
            holder.transform.position = new Vector3(x, y, 0f);
            BoxCollider2D box = holder.AddComponent<BoxCollider2D>();
            box.size = new Vector2(w, h);
            lumoUIItem item = holder.AddComponent<lumoUIItem>();
            Watch(item);
            if (target != null)
            {
                item.messageTarget = target;
                item.pressMessage = "OnPress";
                item.unpressMessage = "OnUnpress";
                item.clickMessage = "OnClick";
                item.releaseMessage = "OnRelease";
            }
            return item;
        }

        static void Print(lumoUIItem item, string what)
        {
            Console.WriteLine("ui " + CurrentCase + " " + item.name + " " + what + " @" + Time.frameCount);
        }

        static void Watch(lumoUIItem item)
        {
            item.Pressed += () => Print(item, "Pressed");
            item.Unpressed += () => Print(item, "Unpressed");
            item.Clicked += () => Print(item, "Clicked");
            item.Released += () => Print(item, "Released");
            item.HoverEntered += () => Print(item, "HoverEntered");
            item.HoverExited += () => Print(item, "HoverExited");
        }

        static void WatchWithItem(lumoUIItem item)
        {
            item.ItemPressed += (sender) => Print(item, "ItemPressed " + sender.name);
            item.ItemUnpressed += (sender) => Print(item, "ItemUnpressed " + sender.name);
            item.ItemClicked += (sender) => Print(item, "ItemClicked " + sender.name);
            item.ItemReleased += (sender) => Print(item, "ItemReleased " + sender.name);
        }

        void WatchPressStarted()
        {
            lumoUIManager.Instance.PressStarted += () => Console.WriteLine("ui " + CurrentCase + " PressStarted @" + Time.frameCount);
        }

        // A hover-enabled parent (2 x 2 at x = -2) with a hover-enabled child
        // in its upper half.
        void BuildHover()
        {
            DefaultCamera();
            lumoUIItem parent = Item("Parent", -2f, 0f, 2f, 2f, null);
            parent.hoverEnabled = true;
            lumoUIItem child = Item("Child", -2f, 0.5f, 1f, 0.6f, null);
            child.transform.parent = parent.transform;
            child.hoverEnabled = true;
            child.RefreshParent();
        }

        // A at x = -2 (view x 280) with a receiver of its messages.
        void BuildTap()
        {
            DefaultCamera();
            lumoUIItem a = Item("A", -2f, 0f, 1f, 1f, Receiver("Target"));
            WatchWithItem(a);
        }

        // A at x = -2 (view x 280), B at x = 2 (view x 680).
        void BuildTwo()
        {
            DefaultCamera();
            Item("A", -2f, 0f, 1f, 1f, null);
            Item("B", 2f, 0f, 1f, 1f, null);
        }

        void BuildMultiOne()
        {
            lumoUIManager.Instance.MultiTouchMode = true;
            DefaultCamera();
            Item("A", -2f, 0f, 1f, 1f, null);
        }

        void BuildMultiTwo()
        {
            lumoUIManager.Instance.MultiTouchMode = true;
            BuildTwo();
        }

        // Six items 0.8 wide, centred at x = -2.5 .. 2.5 (view x 230 .. 730).
        void BuildMultiSix()
        {
            lumoUIManager.Instance.MultiTouchMode = true;
            DefaultCamera();
            for (int i = 0; i < 6; ++i)
                Item("I" + i, -2.5f + i, 0f, 0.8f, 0.8f, null);
        }

        // The depth-1 camera draws layer 8 and registers first; the depth-5
        // camera draws layer 9, where a bare collider covers item A.
        void BuildShield()
        {
            UICamera("Low", 1f, 1 << 8, -1);
            UICamera("High", 5f, 1 << 9, -1);
            lumoUIItem a = Item("A", -2f, 0f, 1f, 1f, null);
            a.gameObject.layer = 8;
            lumoUIItem b = Item("B", 2f, 0f, 1f, 1f, null);
            b.gameObject.layer = 8;
            GameObject shield = Keep(new GameObject("Shield"));
            shield.layer = 9;
            shield.transform.position = new Vector3(-2f, 0f, 0f);
            shield.AddComponent<BoxCollider2D>().size = new Vector2(2f, 2f);
        }

        // Raycast layers 8 and 9 on a camera that draws layer 8 only: the
        // layer-9 item at A's place cannot be hit, the layer-8 one at B's can.
        void BuildLayers()
        {
            lumoUICamera uiCamera = UICamera("UICamera", 0f, 1 << 8, (1 << 8) | (1 << 9));
            Console.WriteLine("ui layers effective " + (int)uiCamera.EffectiveLayers);
            lumoUIItem nine = Item("Nine", -2f, 0f, 1f, 1f, null);
            nine.gameObject.layer = 9;
            lumoUIItem eight = Item("Eight", 2f, 0f, 1f, 1f, null);
            eight.gameObject.layer = 8;
            Camera found = lumoUIManager.Instance.FindCameraForObject(eight.gameObject);
            Console.WriteLine("ui layers camera for Eight " + (found != null ? found.name : "none"));
            Console.WriteLine("ui layers camera for Nine " + (lumoUIManager.Instance.FindCameraForObject(nine.gameObject) != null));
        }

        // A 2D UI camera on a perspective camera refuses to register; one
        // switched to perspective after registering stays registered.
        void BuildPerspective()
        {
            GameObject holder = Keep(new GameObject("Perspective"));
            holder.transform.position = new Vector3(0f, 0f, -10f);
            Camera camera = holder.AddComponent<Camera>();
            camera.orthographic = false;
            camera.depth = 3f;
            camera.cullingMask = 1 << 10;
            lumoUICamera refused = holder.AddComponent<lumoUICamera>();
            refused.raycastType = lumoUIRaycastType.Point2D;
            refused.enabled = false;
            refused.enabled = true;
            Console.WriteLine("ui perspective refused enabled " + refused.enabled);

            lumoUICamera switched = UICamera("Switched", 0f, 1 << 11, -1);
            switched.HostCamera.orthographic = false;
            GameObject probe = Keep(new GameObject("Probe"));
            probe.layer = 11;
            Camera found = lumoUIManager.Instance.FindCameraForObject(probe);
            Console.WriteLine("ui perspective switched enabled " + switched.enabled + " camera " +
                              (found != null ? found.name : "none"));
            GameObject refusedProbe = Keep(new GameObject("RefusedProbe"));
            refusedProbe.layer = 10;
            Console.WriteLine("ui perspective refused found " +
                              (lumoUIManager.Instance.FindCameraForObject(refusedProbe) != null));
        }

        // Left standing after the cases, in the multi-touch mode the match
        // uses: a click on A ends the run, so a windowed run can wait for the
        // real mouse.
        void BuildWindow()
        {
            lumoUIManager.Instance.MultiTouchMode = true;
            DefaultCamera();
            lumoUIItem a = Item("A", -2f, 0f, 1f, 1f, Receiver("Target"));
            a.Clicked += () => Application.Quit();
        }

        // The depth-5 camera is switched off: from then on A can be pressed.
        void DisableHighCamera(int frameInCase)
        {
            if (frameInCase != 16)
                return;
            Console.WriteLine("ui shield disabling High @" + Time.frameCount);
            GameObject.Find("High").GetComponent<lumoUICamera>().enabled = false;
        }

        // While A is held: input off releases it, a tap then presses nothing,
        // input on again lets B be tapped.
        void SwitchInputOffAndOn(int frameInCase)
        {
            lumoUIManager manager = lumoUIManager.Instance;
            if (frameInCase == 10)
            {
                Console.WriteLine("ui inputoff input off @" + Time.frameCount);
                manager.InputActive = false;
            }
            else if (frameInCase == 14)
            {
                Console.WriteLine("ui inputoff input on @" + Time.frameCount);
                manager.InputActive = true;
            }
        }

        // The message target goes while A is pressed.
        void DestroyTarget(int frameInCase)
        {
            if (frameInCase != 10)
                return;
            GameObject target = GameObject.Find("Target");
            Console.WriteLine("ui " + CurrentCase + " destroying " + target.name + " @" + Time.frameCount);
            Object.Destroy(target);
        }

        // A goes while fingers hold A and B.
        void DestroyFirstItem(int frameInCase)
        {
            if (frameInCase != 10)
                return;
            GameObject a = GameObject.Find("A");
            Console.WriteLine("ui " + CurrentCase + " destroying " + a.name + " @" + Time.frameCount);
            Object.Destroy(a);
        }
    }
}
