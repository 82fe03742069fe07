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
            Add("group", BuildGroup, ClearGroupSelection);
            Add("toggleonpress", BuildToggleOnPress, null);
            Add("multistate", BuildMultiState, null);
            Add("scaler", BuildScaler, null);
            Add("instant", BuildInstantScaler, null);
            Add("drag", BuildDrag, DisableDrag);
            Add("layout", BuildLayout, GrowLayout);
            Add("paused", BuildPaused, null);
            Add("legacy", BuildLegacy, PrintLegacySetUp);
            Add("legacytime", BuildLegacyTime, null);
            Add("ray3d", BuildRay3D, null);
            // The windowed run checks only the real mouse on the item left
            // standing: it goes straight to it (the scripted cases are the
            // headless run's, and a window plays them in real time).
            if (Environment.GetEnvironmentVariable("KITUI_WINDOW_ONLY") == "1")
                cases.Clear();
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
            if (CurrentCase == "paused" && uiAnimator != null)
                PrintPaused();
            if (CurrentCase == "legacytime")
                PrintLegacyTime();
            // A case's objects are gone by now in its last frame.
            if (GameObject.Find("A") == null)
                return;
            if (CurrentCase == "scaler" || CurrentCase == "instant")
            {
                GameObject scaled = GameObject.Find("A");
                Console.WriteLine("ui " + CurrentCase + " scale " + scaled.transform.localScale.x.ToString("0.000") +
                                  " @" + Time.frameCount);
            }
            if (CurrentCase == "drag")
            {
                GameObject dragged = GameObject.Find("A");
                Console.WriteLine("ui drag x " + dragged.transform.position.x.ToString("0.00") + " @" + Time.frameCount);
            }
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
            Time.timeScale = 1f;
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

        // Four toggles in a radio group (view x 180, 380, 580, 780) that
        // selects the third at wake; the printers subscribe before the group.
        void BuildGroup()
        {
            DefaultCamera();
            GameObject target = Receiver("GroupTarget");
            lumoUIToggleButton[] buttons = new lumoUIToggleButton[4];
            for (int i = 0; i < 4; ++i)
            {
                lumoUIItem item = Item("B" + i, -3f + 2f * i, 0f, 1f, 1f, null);
                lumoUIToggleButton button = item.gameObject.AddComponent<lumoUIToggleButton>();
                button.uiItem = item;
                // Subscribed to the item now that the item is set.
                button.enabled = false;
                button.enabled = true;
                button.Toggled += (b) => Console.WriteLine("ui group " + b.name + " Toggled " + b.IsOn + " @" + Time.frameCount);
                buttons[i] = button;
            }
            GameObject holder = new GameObject("Group");
            holder.SetActive(false);
            Keep(holder);
            lumoUIToggleButtonGroup group = holder.AddComponent<lumoUIToggleButtonGroup>();
            group.toggleButtons = buttons;
            group.selectedIndex = 2;
            group.groupMessageTarget = target;
            group.changeMessage = "OnGroupChanged";
            group.SelectedButtonChanged += (g) => Console.WriteLine("ui group changed " + g.SelectedIndex + " @" + Time.frameCount);
            holder.SetActive(true);
        }

        void ClearGroupSelection(int frameInCase)
        {
            if (frameInCase != 16)
                return;
            Console.WriteLine("ui group selecting none @" + Time.frameCount);
            GameObject.Find("Group").GetComponent<lumoUIToggleButtonGroup>().SelectedButton = null;
        }

        lumoUIItem ItemWith<T>(string name, float x, GameObject target, out T control) where T : lumoUIItemControl
        {
            lumoUIItem item = Item(name, x, 0f, 1f, 1f, target);
            GameObject holder = item.gameObject;
            holder.SetActive(false);
            control = holder.AddComponent<T>();
            control.uiItem = item;
            return item;
        }

        // On press, with its message to the item's target; the tap's click
        // does nothing more.
        void BuildToggleOnPress()
        {
            DefaultCamera();
            lumoUIToggleButton toggle;
            lumoUIItem item = ItemWith<lumoUIToggleButton>("A", -2f, Receiver("Target"), out toggle);
            item.pressMessage = "";
            item.unpressMessage = "";
            item.releaseMessage = "";
            item.clickMessage = "";
            toggle.toggleOnPress = true;
            toggle.toggleMessage = "OnToggle";
            toggle.Toggled += (b) => Console.WriteLine("ui toggleonpress Toggled " + b.IsOn + " @" + Time.frameCount);
            item.gameObject.SetActive(true);
        }

        // Three states, each a child object.
        void BuildMultiState()
        {
            DefaultCamera();
            lumoUIMultiStateToggleButton button;
            lumoUIItem item = ItemWith<lumoUIMultiStateToggleButton>("A", -2f, null, out button);
            button.stateObjects = new GameObject[3];
            for (int i = 0; i < 3; ++i)
            {
                GameObject state = new GameObject("State" + i);
                state.transform.parent = item.transform;
                button.stateObjects[i] = state;
            }
            button.StateChanged += (b) =>
            {
                string shown = "";
                foreach (GameObject state in b.stateObjects)
                    shown += state.activeSelf ? "1" : "0";
                Console.WriteLine("ui multistate state " + b.StateIndex + " shown " + shown + " @" + Time.frameCount);
            };
            item.gameObject.SetActive(true);
        }

        // Shrinks for 0.1 s on a press and grows back for 0.1 s without
        // waiting for the release.
        void BuildScaler()
        {
            DefaultCamera();
            lumoUIPressScaler scaler;
            lumoUIItem item = ItemWith<lumoUIPressScaler>("A", -2f, null, out scaler);
            scaler.scaleBackOnUp = false;
            item.gameObject.SetActive(true);
        }

        void BuildInstantScaler()
        {
            DefaultCamera();
            lumoUIPressScaler scaler;
            lumoUIItem item = ItemWith<lumoUIPressScaler>("A", -2f, null, out scaler);
            scaler.scaleDuration = 0f;
            item.gameObject.SetActive(true);
        }

        void BuildDrag()
        {
            DefaultCamera();
            lumoUIDraggable draggable;
            lumoUIItem item = ItemWith<lumoUIDraggable>("A", -2f, null, out draggable);
            item.gameObject.SetActive(true);
        }

        // Disabled mid-drag: the object stops following the finger.
        void DisableDrag(int frameInCase)
        {
            if (frameInCase != 11)
                return;
            Console.WriteLine("ui drag disabling @" + Time.frameCount);
            GameObject.Find("A").GetComponent<lumoUIDraggable>().enabled = false;
        }

        // A column (top-left at (-3, 2), 6 x 4, margin 0.5 top and bottom,
        // spacing 0.5) of three row layouts: fixed 0.5 high, 50 %, weighted.
        // Each row holds an item 1 x 0.4 kept in its middle; rows 0, 1 and
        // 2 start centred at y 1.25, 0 and -1.25 (view y 145, 270, 395).
        void BuildLayout()
        {
            DefaultCamera();
            GameObject holder = Keep(new GameObject("Column"));
            holder.transform.position = new Vector3(-3f, 2f, 0f);
            lumoUIBoxLayout column = holder.AddComponent<lumoUIBoxLayout>();
            column.boundsMin = new Vector3(0f, -4f, 0f);
            column.boundsMax = new Vector3(6f, 0f, 0f);
            column.margin = new Vector2(0f, 0.5f);
            column.spacing = 0.5f;
            for (int i = 0; i < 3; ++i)
            {
                lumoUILayout row = Keep(new GameObject("Row" + i)).AddComponent<lumoUILayout>();
                row.boundsMin = new Vector3(0f, i == 0 ? -0.5f : -1f, 0f);
                lumoUIItem item = Item("Item" + i, 0.5f, i == 0 ? -0.25f : -0.5f, 1f, 0.4f, null);
                item.transform.parent = row.transform;
                lumoUILayoutItem centred = new lumoUILayoutItem();
                centred.target = item.gameObject;
                centred.anchorMinX = centred.anchorMaxX = centred.anchorMinY = centred.anchorMaxY = true;
                row.layoutItems.Add(centred);
                lumoUILayoutItem rowItem = i == 0 ? lumoUILayoutItem.CreateFixedSizeItem() : new lumoUILayoutItem();
                if (i == 1)
                    rowItem.sizePercent = 50f;
                column.AddLayout(row, rowItem);
            }
            PrintRows(column);
            BuildFitted();
        }

        // A layout at (5, 5) with a box collider 4 x 2 centred at (3, 1) and
        // a child at (6, 6), fitted to the collider after its first frames.
        void BuildFitted()
        {
            GameObject holder = Keep(new GameObject("Fitted"));
            holder.transform.position = new Vector3(5f, 5f, 0f);
            lumoUILayout fitted = holder.AddComponent<lumoUILayout>();
            BoxCollider box = holder.AddComponent<BoxCollider>();
            box.center = new Vector3(3f, 1f, 0f);
            box.size = new Vector3(4f, 2f, 0.5f);
            GameObject child = new GameObject("FittedChild");
            child.transform.parent = holder.transform;
            child.transform.position = new Vector3(6f, 6f, 0f);
            Console.WriteLine("ui layout fitted " + fitted.fitsCollider + " @" + Time.frameCount);
        }

        static void FitLayout()
        {
            GameObject holder = GameObject.Find("Fitted");
            lumoUILayout fitted = holder.GetComponent<lumoUILayout>();
            fitted.FitToCollider();
            BoxCollider box = holder.GetComponent<BoxCollider>();
            Console.WriteLine("ui layout fitted " + fitted.fitsCollider + " at " + holder.transform.position +
                              " bounds " + fitted.boundsMin + " " + fitted.boundsMax +
                              " child " + GameObject.Find("FittedChild").transform.position +
                              " collider " + holder.transform.localToWorldMatrix.TransformPoint(box.center) + " @" + Time.frameCount);
        }

        static void PrintRows(lumoUIBoxLayout column)
        {
            for (int i = 0; i < 3; ++i)
            {
                Transform item = GameObject.Find("Item" + i).transform;
                Console.WriteLine("ui layout Item" + i + " at " + item.position.x.ToString("0.00") + " " +
                                  item.position.y.ToString("0.00") + " @" + Time.frameCount);
            }
        }

        // One unit taller at the bottom: the 50 % row becomes 1.5 high, the
        // weighted one 1 (rows 1 and 2 then centred at view y 295, 470).
        void GrowLayout(int frameInCase)
        {
            if (frameInCase == 2)
                FitLayout();
            if (frameInCase != 10)
                return;
            Console.WriteLine("ui layout growing @" + Time.frameCount);
            lumoUIBoxLayout column = GameObject.Find("Column").GetComponent<lumoUIBoxLayout>();
            column.ApplyBoundsDelta(new Vector3(0f, -1f, 0f), new Vector3(0f, 0f, 0f), true);
            PrintRows(column);
        }

        lumoUISpriteAnimator uiAnimator;
        lumoSpriteAnimator plainAnimator;

        // The game paused, a UI sprite animator and a plain one play the same
        // 30-frames-a-second clip over six sprites.
        void BuildPaused()
        {
            lumoSpriteDefinition[] definitions = new lumoSpriteDefinition[6];
            for (int i = 0; i < 6; ++i)
                definitions[i] = lumoRuntimeSpriteCollection.CreateDefinition("frame" + i, new Vector2(8f, 8f), 1f, new Rect(i, 0f, 1f, 1f),
                                                                              new Rect(0f, 0f, 1f, 1f), new Vector2(0.5f, 0.5f), false);
            lumoSpriteCollectionData collection = Keep(new GameObject("Frames")).AddComponent<lumoSpriteCollectionData>();
            collection.collectionName = "frames";
            collection.definitions = definitions;
            collection.materials = new Material[0];
            lumoSpriteAnimationClip clip = new lumoSpriteAnimationClip();
            clip.name = "spin";
            clip.wrapMode = lumoSpriteAnimationWrapMode.Repeat;
            clip.framesPerSecond = 30f;
            clip.frames = new lumoSpriteAnimationFrame[6];
            for (int i = 0; i < 6; ++i)
            {
                clip.frames[i] = new lumoSpriteAnimationFrame();
                clip.frames[i].collection = collection;
                clip.frames[i].spriteId = i;
            }
            lumoSpriteAnimation library = Keep(new GameObject("Library")).AddComponent<lumoSpriteAnimation>();
            library.allClips = new[] { clip };
            uiAnimator = Animated<lumoUISpriteAnimator>("UIAnimated", collection, library);
            plainAnimator = Animated<lumoSpriteAnimator>("PlainAnimated", collection, library);
            Time.timeScale = 0f;
        }

        T Animated<T>(string name, lumoSpriteCollectionData collection, lumoSpriteAnimation library) where T : lumoSpriteAnimator
        {
            GameObject holder = Keep(new GameObject(name));
            holder.AddComponent<MeshFilter>();
            holder.AddComponent<MeshRenderer>();
            lumoSprite.AddComponent(holder, collection, 0);
            T animator = holder.AddComponent<T>();
            animator.clipLibrary = library;
            animator.Play("spin");
            return animator;
        }

        void PrintPaused()
        {
            if (uiAnimator == null || plainAnimator == null)
                return;
            Console.WriteLine(string.Format(System.Globalization.CultureInfo.InvariantCulture,
                                            "ui paused scale {0} ui {1:R} sprite {2} plain {3:R} sprite {4} @{5}", Time.timeScale,
                                            uiAnimator.PositionSeconds, uiAnimator.Sprite.spriteId, plainAnimator.PositionSeconds,
                                            plainAnimator.Sprite.spriteId, Time.frameCount));
        }

        // Six sprites named for the legacy buttons' looks: 0 up, 1 down,
        // 2 click; nothing is drawn, only the shown ids count.
        lumoSpriteCollectionData LooksCollection()
        {
            string[] names = { "up", "down", "click" };
            lumoSpriteDefinition[] definitions = new lumoSpriteDefinition[names.Length];
            for (int i = 0; i < names.Length; ++i)
                definitions[i] = lumoRuntimeSpriteCollection.CreateDefinition(names[i], new Vector2(8f, 8f), 1f, new Rect(i, 0f, 1f, 1f),
                                                                              new Rect(0f, 0f, 1f, 1f), new Vector2(0.5f, 0.5f), false);
            lumoSpriteCollectionData collection = Keep(new GameObject("Looks")).AddComponent<lumoSpriteCollectionData>();
            collection.collectionName = "looks";
            collection.definitions = definitions;
            collection.materials = new Material[0];
            return collection;
        }

        // A legacy button on a 3D box at (x, 0), its looks from the
        // collection, its events printed.
        lumoButton LegacyButton(string name, float x, Camera camera, lumoSpriteCollectionData looks)
        {
            GameObject holder = Keep(new GameObject(name));
            holder.SetActive(false);
            holder.transform.position = new Vector3(x, 0f, 0f);
            holder.AddComponent<BoxCollider>().size = new Vector3(1f, 1f, 0.2f);
            holder.AddComponent<MeshFilter>();
            holder.AddComponent<MeshRenderer>();
            lumoSprite.AddComponent(holder, looks, 0);
            lumoButton button = holder.AddComponent<lumoButton>();
            button.rayCamera = camera;
            button.upSpriteName = "up";
            button.downSpriteName = "down";
            button.clickSpriteName = "click";
            button.DownEvent += (b) => PrintLegacy(b, "DownEvent");
            button.UpEvent += (b) => PrintLegacy(b, "UpEvent");
            button.PressedEvent += (b) => PrintLegacy(b, "PressedEvent");
            button.HeldEvent += (b) => ++legacyHeldFrames;
            return button;
        }

        int legacyHeldFrames;

        static void PrintLegacy(lumoButton button, string what)
        {
            Console.WriteLine("ui " + CurrentCase + " " + button.name + " " + what + " sprite " +
                              button.GetComponent<lumoSprite>().spriteId + " @" + Time.frameCount);
        }

        // Legacy buttons on 3D boxes under a plain orthographic camera, no UI
        // manager involved: L at x = -2 (view x 280) reacts at once (press
        // scale 1) and sends its click to a receiver; M at x = 2 (view x 680)
        // lies behind a nearer bare box.
        void BuildLegacy()
        {
            Camera camera = DefaultCamera().HostCamera;
            lumoSpriteCollectionData looks = LooksCollection();
            Console.WriteLine("ui legacy multi-touch " + Input.multiTouchEnabled);
            legacyHeldFrames = 0;
            lumoButton l = LegacyButton("L", -2f, camera, looks);
            l.pressScale = 1f;
            l.clickTarget = Receiver("Target");
            l.clickMessage = "OnLegacyClick";
            l.gameObject.SetActive(true);
            lumoButton m = LegacyButton("M", 2f, camera, looks);
            m.pressScale = 1f;
            m.gameObject.SetActive(true);
            GameObject cover = Keep(new GameObject("Cover"));
            cover.transform.position = new Vector3(2f, 0f, -1f);
            cover.AddComponent<BoxCollider>().size = new Vector3(2f, 2f, 0.2f);

            // N brings nothing but a clip, under a camera of its own that
            // draws nothing: its start finds that camera, a collider and a
            // source.
            GameObject holder = Keep(new GameObject("NCamera"));
            holder.transform.position = new Vector3(0f, 2f, -10f);
            Camera own = holder.AddComponent<Camera>();
            own.cullingMask = 0;
            own.depth = -5f;
            GameObject bare = new GameObject("N");
            bare.transform.parent = holder.transform;
            bare.transform.localPosition = new Vector3(0f, 0f, 10f);
            bare.SetActive(false);
            lumoButton n = bare.AddComponent<lumoButton>();
            n.downClip = AudioClip.Create("tick", 441, 1, 44100, false, false);
            bare.SetActive(true);
        }

        void PrintLegacySetUp(int frameInCase)
        {
            if (frameInCase != 3)
                return;
            GameObject n = GameObject.Find("N");
            BoxCollider box = n.GetComponent<BoxCollider>();
            AudioSource source = n.GetComponent<AudioSource>();
            Console.WriteLine("ui legacy N camera " + (n.GetComponent<lumoButton>().rayCamera != null ? n.GetComponent<lumoButton>().rayCamera.name : "none") +
                              " box " + (box != null ? box.size.ToString() : "none") +
                              " source " + (source != null ? "added" : "none") + " @" + Time.frameCount);
        }

        lumoButton timedButton;
        lumoButton hidingButton;

        // With the game paused: T (x = -2) tweens to 1.2 over 0.05 s and
        // holds its click look 0.1 s, all of real time; H (x = 2, press
        // scale 1) switches itself off in its click message, which skips the
        // click look's wait.
        void BuildLegacyTime()
        {
            Camera camera = DefaultCamera().HostCamera;
            lumoSpriteCollectionData looks = LooksCollection();
            timedButton = LegacyButton("T", -2f, camera, looks);
            timedButton.pressScale = 1.2f;
            timedButton.scaleDuration = 0.05f;
            timedButton.clickHoldTime = 0.1f;
            timedButton.gameObject.SetActive(true);
            hidingButton = LegacyButton("H", 2f, camera, looks);
            hidingButton.pressScale = 1f;
            hidingButton.gameObject.AddComponent<KitUIReceiver>();
            hidingButton.clickTarget = hidingButton.gameObject;
            hidingButton.clickMessage = "HideButton";
            hidingButton.gameObject.SetActive(true);
            Time.timeScale = 0f;
        }

        void PrintLegacyTime()
        {
            if (timedButton == null || hidingButton == null)
                return;
            Console.WriteLine(string.Format(System.Globalization.CultureInfo.InvariantCulture,
                                            "ui legacytime real {0:R} T scale {1:0.000} sprite {2} busy {3} H sprite {4} active {5} @{6}",
                                            Time.realtimeSinceStartup, timedButton.transform.localScale.x,
                                            timedButton.GetComponent<lumoSprite>().spriteId, timedButton.IsBusy,
                                            hidingButton.GetComponent<lumoSprite>().spriteId, hidingButton.gameObject.activeSelf,
                                            Time.frameCount));
        }

        // A UI camera that casts 3D rays, over an item on a 3D box at A's
        // place.
        void BuildRay3D()
        {
            lumoUICamera uiCamera = DefaultCamera();
            uiCamera.raycastType = lumoUIRaycastType.Ray3D;
            uiCamera.enabled = false;
            uiCamera.enabled = true;
            GameObject holder = Keep(new GameObject("A"));
            holder.transform.position = new Vector3(-2f, 0f, 0f);
            holder.AddComponent<BoxCollider>().size = new Vector3(1f, 1f, 0.2f);
            lumoUIItem item = holder.AddComponent<lumoUIItem>();
            Watch(item);
            item.messageTarget = Receiver("Target");
            item.clickMessage = "OnClick";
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
