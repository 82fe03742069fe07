using System;
using System.Collections.Generic;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace Scenarios
{
    // Builds the kit's meters, scrollbars, scrollable areas, drop-down lists
    // and text fields from code, one case after another, each from its own
    // first frame, with the game's time scale at 0, and prints what they do
    // as "ui <case> <what> @<frame>". KitUIScroll.input touches, hovers,
    // turns the wheel and types at the frames of each case. World units are
    // screen pixels / 100 around the screen's centre: a view point (x, y) is
    // the world point ((x - 480) / 100, (270 - y) / 100).
    // With ARDYN_SCENARIO_WINDOW set, only a text field stands, for the real
    // keyboard of a window.
    public class KitUIScrollDirector : MonoBehaviour
    {
        delegate void Step(int frameInCase);

        struct Case
        {
            public string name;
            public int first;
            public Action build;
            public Step step;
        }

        public static string CurrentCase = "none";

        readonly List<Case> cases = new List<Case>();
        readonly List<GameObject> built = new List<GameObject>();
        int caseIndex = -1;
        int endFrame = 0;
        bool windowMode = false;
        lumoFontData font = null;
        lumoSpriteCollectionData collection = null;

        void Awake()
        {
            Add("ddhover", 20, BuildHoverList, null);
            Add("wheel", 40, BuildWheel, WheelStep);
            Add("meter", 70, BuildMeters, null);
            Add("bar", 80, BuildBars, null);
            Add("repeat", 90, BuildRepeat, RepeatStep);
            Add("thumb", 350, BuildThumb, null);
            Add("areacode", 380, BuildAreaCode, null);
            Add("areadrag", 390, BuildAreaDrag, AreaDragStep);
            Add("flick", 430, BuildFlick, FlickStep);
            Add("edge", 570, BuildEdge, EdgeStep);
            Add("dropdown", 730, BuildDropDown, DropDownStep);
            Add("text", 770, BuildText, TextStep);
            Add("password", 850, BuildPasswords, null);
            endFrame = 860;
            windowMode = !string.IsNullOrEmpty(Environment.GetEnvironmentVariable("ARDYN_SCENARIO_WINDOW"));
        }

        void Add(string name, int first, Action build, Step step)
        {
            Case entry;
            entry.name = name;
            entry.first = first;
            entry.build = build;
            entry.step = step;
            cases.Add(entry);
        }

        void Start()
        {
            // Everything below runs on the UI clock and real time.
            Time.timeScale = 0f;
            font = MakeFont();
            collection = MakeCollection();
            if (windowMode)
            {
                CurrentCase = "window";
                BuildWindow();
            }
        }

        void Update()
        {
            if (windowMode)
                return;
            int frame = Time.frameCount;
            int index = -1;
            for (int i = 0; i < cases.Count; ++i)
            {
                if (frame >= cases[i].first)
                    index = i;
            }
            if (frame >= endFrame)
                index = cases.Count;
            if (index != caseIndex)
            {
                TearDown();
                caseIndex = index;
                if (index >= 0 && index < cases.Count)
                {
                    CurrentCase = cases[index].name;
                    Console.WriteLine("ui " + CurrentCase + " begins @" + frame);
                    cases[index].build();
                }
                else if (index == cases.Count)
                {
                    CurrentCase = "done";
                    Console.WriteLine("ui all cases done @" + frame);
                }
            }
            if (index >= 0 && index < cases.Count && cases[index].step != null)
                cases[index].step(frame - cases[index].first);
        }

        void LateUpdate()
        {
            if (lateWatch != null)
                lateWatch();
        }

        Action lateWatch = null;

        void TearDown()
        {
            lateWatch = null;
            foreach (GameObject holder in built)
            {
                if (holder != null)
                    Object.Destroy(holder);
            }
            built.Clear();
        }

        static void Print(string what)
        {
            Console.WriteLine("ui " + CurrentCase + " " + what + " @" + Time.frameCount);
        }

        static string F(float value) { return value.ToString("0.####"); }

        GameObject Keep(GameObject holder)
        {
            built.Add(holder);
            return holder;
        }

        // An inactive object, so that its behaviours wake once their fields
        // are set.
        GameObject Make(string name, Transform parent, float x, float y)
        {
            GameObject holder = new GameObject(name);
            holder.SetActive(false);
            if (parent != null)
                holder.transform.parent = parent;
            else
                Keep(holder);
            holder.transform.position = new Vector3(x, y, 0f);
            return holder;
        }

        const int UndrawnLayer = 30;

        GameObject Child(string name, Transform parent)
        {
            GameObject holder = new GameObject(name);
            holder.transform.parent = parent;
            holder.transform.localPosition = new Vector3(0f, 0f, 0f);
            return holder;
        }

        // An orthographic UI camera showing the world at 100 pixels a unit.
        void UICamera()
        {
            GameObject holder = Make("UICamera", null, 0f, 0f);
            holder.transform.position = new Vector3(0f, 0f, -10f);
            Camera camera = holder.AddComponent<Camera>();
            camera.orthographic = true;
            camera.orthographicSize = 2.7f;
            // Labels and sprites have no material here: they stay undrawn.
            camera.cullingMask = ~(1 << UndrawnLayer);
            lumoUICamera uiCamera = holder.AddComponent<lumoUICamera>();
            uiCamera.raycastType = lumoUIRaycastType.Point2D;
            holder.SetActive(true);
        }

        // An item on a w x h box at depth z (nearer the camera wins).
        lumoUIItem AddItem(GameObject holder, float w, float h, float z)
        {
            Vector3 position = holder.transform.position;
            holder.transform.position = new Vector3(position.x, position.y, z);
            holder.AddComponent<BoxCollider2D>().size = new Vector2(w, h);
            return holder.AddComponent<lumoUIItem>();
        }

        static void WatchPresses(lumoUIItem item, string name)
        {
            item.Pressed += () => Print(name + " Pressed");
            item.Unpressed += () => Print(name + " Unpressed");
            item.Clicked += () => Print(name + " Clicked");
            item.Released += () => Print(name + " Released");
        }

        GameObject Receiver()
        {
            GameObject holder = Make("Target", null, 0f, 0f);
            holder.AddComponent<KitUIScrollReceiver>();
            holder.SetActive(true);
            return holder;
        }

        // Glyphs 0.08 wide advancing 0.1, for every character code below 128.
        lumoFontData MakeFont()
        {
            GameObject holder = new GameObject("Font");
            Object.DontDestroyOnLoad(holder);
            lumoFontData made = holder.AddComponent<lumoFontData>();
            made.chars = new lumoFontChar[128];
            for (int i = 0; i < 128; ++i)
            {
                lumoFontChar glyph = new lumoFontChar();
                glyph.p0 = new Vector3(0f, 0.1f, 0f);
                glyph.p1 = new Vector3(0.08f, 0f, 0f);
                glyph.uv0 = new Vector3(0f, 1f, 0f);
                glyph.uv1 = new Vector3(1f, 0f, 0f);
                glyph.advance = 0.1f;
                glyph.gradientUv = new Vector2[] { new Vector2(0f, 1f), new Vector2(1f, 1f), new Vector2(0f, 0f), new Vector2(1f, 0f) };
                made.chars[i] = glyph;
            }
            made.lineHeight = 0.1f;
            made.kerningPairs = new lumoFontKerning[0];
            return made;
        }

        // One 20 x 10 pixel quad at 100 pixels a unit.
        lumoSpriteCollectionData MakeCollection()
        {
            GameObject holder = new GameObject("Collection");
            Object.DontDestroyOnLoad(holder);
            lumoSpriteCollectionData made = holder.AddComponent<lumoSpriteCollectionData>();
            made.collectionName = "scroll";
            made.definitions = new lumoSpriteDefinition[] {
                lumoRuntimeSpriteCollection.CreateDefinition("bar", new Vector2(128f, 64f), 0.01f, new Rect(0f, 0f, 20f, 10f),
                                                             new Rect(0f, 0f, 20f, 10f), new Vector2(10f, 5f), false)
            };
            made.materials = new Material[0];
            return made;
        }

        lumoTextMesh Label(string name, Transform parent, int anchor)
        {
            GameObject holder = Child(name, parent);
            holder.layer = UndrawnLayer;
            holder.AddComponent<MeshFilter>();
            holder.AddComponent<MeshRenderer>();
            lumoTextMesh label = holder.AddComponent<lumoTextMesh>();
            label.font = font;
            label.maxChars = 40;
            label.anchor = anchor;
            return label;
        }

        GameObject SpriteHolder(string name, Transform parent)
        {
            GameObject holder = Child(name, parent);
            holder.layer = UndrawnLayer;
            holder.AddComponent<MeshFilter>();
            holder.AddComponent<MeshRenderer>();
            return holder;
        }

        // A list at (x, y) whose button is at its origin; rows 1.6 x 0.4,
        // the first 0.5 below, each 0.5 below the last.
        lumoUIDropDownList MakeList(string[] entries, GameObject target)
        {
            GameObject root = Make("List", null, -2f, 1.5f);
            lumoUIItem button = AddItem(root, 1.6f, 0.4f, 0f);
            if (target != null)
                button.messageTarget = target;
            lumoTextMesh selection = Label("Selection", root.transform, 3);

            GameObject row = Child("Row", root.transform);
            lumoUIItem rowItem = AddItem(row, 1.6f, 0.4f, 0f);
            rowItem.hoverEnabled = true;
            lumoUIDropDownItem dropDownItem = row.AddComponent<lumoUIDropDownItem>();
            dropDownItem.uiItem = rowItem;
            dropDownItem.label = Label("RowLabel", row.transform, 3);
            dropDownItem.rowHeight = 0.5f;
            lumoUIUpDownHoverButton hover = row.AddComponent<lumoUIUpDownHoverButton>();
            hover.uiItem = rowItem;
            hover.upStateObject = Child("Up", row.transform);
            hover.hoverStateObject = Child("Hover", row.transform);

            lumoUIDropDownList list = root.AddComponent<lumoUIDropDownList>();
            list.expandButton = button;
            list.selectionText = selection;
            list.rowTemplate = dropDownItem;
            list.initialEntries = entries;
            list.firstRowOffset = 0.5f;
            list.selectionMessage = "OnSelection";
            list.SelectionChanged += () => Print("changed " + list.SelectedIndex + " " + list.SelectedText + " shown " + list.selectionText.text);
            root.SetActive(true);
            return list;
        }

        static int ActiveRows(lumoUIDropDownList list)
        {
            int active = 0;
            foreach (lumoUIDropDownItem row in list.Rows)
            {
                if (row.gameObject.activeSelf)
                    ++active;
            }
            return active;
        }

        // Unfolded from code: the selected row looks hovered; the mouse then
        // hovers rows 1 and 2, and at most one row looks hovered at a time.
        void BuildHoverList()
        {
            UICamera();
            lumoUIDropDownList list = MakeList(new string[] { "zero", "one", "two" }, null);
            for (int i = 0; i < list.Rows.Count; ++i)
            {
                int index = i;
                list.Rows[i].HoverButton.HighlightChanged += (b) => Print("row" + index + " highlight " + b.IsHighlighted);
            }
            list.expandButton.PerformClick();
            string labels = "";
            foreach (lumoUIDropDownItem row in list.Rows)
                labels += " " + row.LabelText + "@" + F(row.transform.position.y);
            Print("rows" + labels + " active " + ActiveRows(list));
        }

        lumoUIScrollableArea MakeArea(string name, float x, float y, float w, float h, float contentLength, float visibleLength)
        {
            GameObject root = Make(name, null, x, y);
            lumoUIItem background = AddItem(root, w, h, 0f);
            background.hoverEnabled = true;
            background.acceptChildPresses = true;
            GameObject content = Child(name + "Content", root.transform);
            lumoUIScrollableArea area = root.AddComponent<lumoUIScrollableArea>();
            area.content = content;
            area.backgroundItem = background;
            area.contentLength = contentLength;
            area.visibleAreaLength = visibleLength;
            return area;
        }

        // A vertical scrollbar: track 3, thumb 1 (travel 2).
        lumoUIScrollbar MakeBar(string name, float x, float y, lumoUIScrollbarAxis axis)
        {
            GameObject root = Make(name, null, x, y);
            GameObject track = Child(name + "Track", root.transform);
            track.transform.localPosition = new Vector3(0.5f, -1f, 0f);
            lumoUIItem trackItem = AddItem(track, 0.3f, 3f, 0f);
            GameObject thumb = Child(name + "Thumb", root.transform);
            lumoUIItem thumbItem = AddItem(thumb, 0.4f, 0.6f, -0.1f);
            lumoUIScrollbar bar = root.AddComponent<lumoUIScrollbar>();
            bar.trackItem = trackItem;
            bar.thumbItem = thumbItem;
            bar.thumbTransform = thumb.transform;
            bar.trackLength = 3f;
            bar.thumbLength = 1f;
            bar.scrollAxis = axis;
            return bar;
        }

        lumoUIScrollableArea wheelArea, wheelBarArea;

        // A (no scrollbar, right) and B (with a scrollbar, left): each wheel
        // step scrolls the hovered one only.
        void BuildWheel()
        {
            UICamera();
            wheelArea = MakeArea("A", 2f, 0f, 2f, 2f, 10f, 5f);
            lumoUIScrollableArea a = wheelArea;
            a.Scrolled += (s) => Print("A scrolled " + F(s.Value));
            a.gameObject.SetActive(true);
            wheelBarArea = MakeArea("B", -2f, 0f, 2f, 2f, 10f, 5f);
            lumoUIScrollbar bar = MakeBar("BBar", -3.5f, 1f, lumoUIScrollbarAxis.Vertical);
            wheelBarArea.scrollbar = bar;
            lumoUIScrollableArea b = wheelBarArea;
            b.Scrolled += (s) => Print("B scrolled " + F(s.Value) + " bar " + F(bar.Value));
            bar.gameObject.SetActive(true);
            b.gameObject.SetActive(true);
        }

        void WheelStep(int frameInCase)
        {
            if (frameInCase == 10)
            {
                Print("A set 0.95");
                wheelArea.Value = 0.95f;
            }
        }

        void BuildMeters()
        {
            GameObject target = Receiver();
            // Both a clipped sprite and a bar: only the clipped one follows.
            GameObject root = Make("M1", null, 0f, 0f);
            GameObject clippedHolder = SpriteHolder("Clipped", root.transform);
            lumoClippedSprite clipped = lumoBaseSprite.AddComponent<lumoClippedSprite>(clippedHolder, collection, 0);
            GameObject barHolder = Child("Bar", root.transform);
            barHolder.transform.localScale = new Vector3(0.7f, 1f, 1f);
            lumoUIProgressMeter m1 = root.AddComponent<lumoUIProgressMeter>();
            m1.clippedBar = clipped;
            m1.barTransform = barHolder.transform;
            m1.messageTarget = target;
            m1.completeMessage = "OnComplete";
            m1.Completed += () => Print("M1 Completed");
            root.SetActive(true);
            foreach (float value in new float[] { 1.5f, 1f, 0.5f, 1f })
            {
                m1.Value = value;
                Print("M1 set " + F(value) + " value " + F(m1.Value) + " clip " + F(clipped.ClipUpperRight.x) + " bar " +
                      F(barHolder.transform.localScale.x));
            }

            // A sliced bar 100 x 10 pixels with borders of 0.2 of its 20 pixels.
            GameObject slicedRoot = Make("M2", null, 0f, 0f);
            GameObject slicedHolder = SpriteHolder("Sliced", slicedRoot.transform);
            lumoSlicedSprite sliced = lumoBaseSprite.AddComponent<lumoSlicedSprite>(slicedHolder, collection, 0);
            sliced.SizeInPixels = new Vector2(100f, 10f);
            lumoUIProgressMeter m2 = slicedRoot.AddComponent<lumoUIProgressMeter>();
            m2.slicedBar = sliced;
            slicedRoot.SetActive(true);
            foreach (float value in new float[] { 0f, 0.5f, 1f })
            {
                m2.Value = value;
                Bounds bounds = slicedHolder.GetComponent<MeshFilter>().sharedMesh.bounds;
                Print("M2 value " + F(value) + " size " + F(sliced.SizeInPixels.x) + " x " + F(sliced.SizeInPixels.y) +
                      " width " + F(bounds.size.x));
            }

            // No target: the subscribers still hear the completion.
            GameObject plainRoot = Make("M3", null, 0f, 0f);
            GameObject plainBar = Child("Bar", plainRoot.transform);
            lumoUIProgressMeter m3 = plainRoot.AddComponent<lumoUIProgressMeter>();
            m3.barTransform = plainBar.transform;
            m3.Completed += () => Print("M3 Completed");
            plainRoot.SetActive(true);
            m3.Value = 0.25f;
            Print("M3 bar " + F(plainBar.transform.localScale.x));
            m3.Value = 1f;
        }

        void BuildBars()
        {
            GameObject target = Receiver();
            lumoUIScrollbar vertical = MakeBar("S1", 0f, 1f, lumoUIScrollbarAxis.Vertical);
            vertical.trackItem.messageTarget = target;
            vertical.scrollMessage = "OnScroll";
            vertical.Scrolled += (s) => Print("S1 scrolled " + F(s.Value));
            vertical.gameObject.SetActive(true);
            vertical.Value = 1.5f;
            Print("S1 thumb y " + F(vertical.thumbTransform.localPosition.y));
            vertical.Value = 1f;
            lumoUIScrollbar horizontal = MakeBar("S2", 0f, -1f, lumoUIScrollbarAxis.Horizontal);
            horizontal.gameObject.SetActive(true);
            horizontal.Value = 1f;
            Print("S2 thumb x " + F(horizontal.thumbTransform.localPosition.x));
        }

        lumoUIScrollbar repeatBar;
        float repeatPressTime = -1f;
        readonly List<float> repeatTimes = new List<float>();
        readonly List<float> repeatValues = new List<float>();
        int changesAfterSlide = -1;
        float lastRepeatValue = 0f;

        // A horizontal scrollbar at 1, step scale 2, its forward button at
        // (2, -1) and its back button at (-2, -1).
        void BuildRepeat()
        {
            UICamera();
            repeatBar = MakeBar("R", 0f, 1f, lumoUIScrollbarAxis.Horizontal);
            GameObject forward = Make("Forward", null, 2f, -1f);
            repeatBar.forwardButton = AddItem(forward, 1f, 1f, 0f);
            GameObject back = Make("Back", null, -2f, -1f);
            repeatBar.backButton = AddItem(back, 1f, 1f, 0f);
            repeatBar.stepScale = 2f;
            forward.SetActive(true);
            back.SetActive(true);
            repeatBar.gameObject.SetActive(true);
            repeatBar.SetValueSilently(1f);
            WatchPresses(repeatBar.forwardButton, "Forward");
            repeatBar.forwardButton.Pressed += () => repeatPressTime = Time.realtimeSinceStartup;
            repeatTimes.Clear();
            repeatValues.Clear();
            repeatPressTime = -1f;
            changesAfterSlide = -1;
            lateWatch = () =>
            {
                if (repeatPressTime < 0f)
                    return;
                if (changesAfterSlide >= 0)
                {
                    if (repeatBar.Value != lastRepeatValue)
                        ++changesAfterSlide;
                    lastRepeatValue = repeatBar.Value;
                    return;
                }
                repeatTimes.Add(Time.realtimeSinceStartup - repeatPressTime);
                repeatValues.Add(repeatBar.Value);
            };
        }

        // The value at the first frame at least t seconds after the press.
        float RepeatValueAt(float t)
        {
            for (int i = 0; i < repeatTimes.Count; ++i)
            {
                if (repeatTimes[i] >= t - 0.0001f)
                    return repeatValues[i];
            }
            return -1f;
        }

        void RepeatStep(int frameInCase)
        {
            if (frameInCase == 165)
            {
                bool steady = true;
                for (int i = 0; i < repeatTimes.Count; ++i)
                {
                    // Five float steps of 0.2 from 1 leave a few 1e-8.
                    if (repeatTimes[i] >= 2f && Mathf.Abs(repeatValues[i]) > 1e-6f)
                        steady = false;
                }
                float last = repeatTimes.Count > 0 ? repeatTimes[repeatTimes.Count - 1] : 0f;
                Print("reads " + F(RepeatValueAt(0f)) + " " + F(RepeatValueAt(0.6f)) + " " + F(RepeatValueAt(1.2f)) + " " +
                      F(RepeatValueAt(2f)) + " steady " + steady + " held " + (last >= 2.4f));
                repeatPressTime = -1f;
                repeatBar.SetValueSilently(1f);
            }
            // The second press, slid off the button five frames later.
            if (frameInCase == 176)
            {
                Print("value after sliding off " + F(repeatBar.Value));
                lastRepeatValue = repeatBar.Value;
                changesAfterSlide = 0;
            }
            if (frameInCase == 250)
                Print("changes while held off the button " + changesAfterSlide + " value " + F(repeatBar.Value));
        }

        // A vertical scrollbar whose step buttons show their hover look
        // while the thumb is held.
        void BuildThumb()
        {
            UICamera();
            lumoUIScrollbar bar = MakeBar("T", 0f, 1f, lumoUIScrollbarAxis.Vertical);
            string[] names = { "Back", "Forward" };
            lumoUIItem[] buttons = new lumoUIItem[2];
            for (int i = 0; i < 2; ++i)
            {
                GameObject holder = Make(names[i], null, -1.5f, i == 0 ? 1f : -1f);
                buttons[i] = AddItem(holder, 0.5f, 0.5f, 0f);
                lumoUIHoverItem hover = holder.AddComponent<lumoUIHoverItem>();
                hover.uiItem = buttons[i];
                string name = names[i];
                hover.HoverChanged += (h) => Print(name + " over " + h.IsOver);
                holder.SetActive(true);
            }
            bar.backButton = buttons[0];
            bar.forwardButton = buttons[1];
            float shown = -1f;
            bar.Scrolled += (s) =>
            {
                if (s.Value != shown)
                    Print("scrolled " + F(s.Value));
                shown = s.Value;
            };
            float thumbY = 0f;
            lateWatch = () =>
            {
                float y = bar.thumbTransform.localPosition.y;
                if (y != thumbY)
                    Print("thumb at y " + F(y) + " held " + bar.IsThumbHeld);
                thumbY = y;
            };
            bar.gameObject.SetActive(true);
        }

        void BuildAreaCode()
        {
            // The range grows under a kept offset.
            lumoUIScrollableArea grown = MakeArea("C2", 0f, 0f, 1f, 1f, 10f, 5f);
            grown.gameObject.SetActive(true);
            grown.Value = 1f;
            Print("C2 offset " + F(grown.ContentOffset.y) + " value " + F(grown.Value));
            grown.ContentLength = 30f;
            Print("C2 grown offset " + F(grown.ContentOffset.y) + " value " + F(grown.Value));

            // A set to the current value refreshes and raises nothing.
            lumoUIScrollableArea refreshed = MakeArea("C3", 0f, 0f, 1f, 1f, 10f, 5f);
            lumoUIScrollbar bar = MakeBar("C3Bar", 2f, 1f, lumoUIScrollbarAxis.Vertical);
            refreshed.scrollbar = bar;
            int raised = 0;
            refreshed.Scrolled += (s) => ++raised;
            bar.gameObject.SetActive(true);
            refreshed.gameObject.SetActive(true);
            refreshed.Value = 0.5f;
            refreshed.content.transform.localPosition = new Vector3(0f, 0f, 0f);
            bar.SetValueSilently(0f);
            int before = raised;
            refreshed.Value = 0.5f;
            Print("C3 offset " + F(refreshed.ContentOffset.y) + " bar " + F(bar.Value) + " raised " + (raised - before) +
                  " before " + before);
        }

        lumoUIScrollableArea dragArea, plainArea;

        // D: content 10 in a window of 5, a button at its centre; C1: the
        // initial lengths 1 and 1, with a scrollbar.
        void BuildAreaDrag()
        {
            UICamera();
            dragArea = MakeArea("D", 0f, 0f, 4f, 4f, 10f, 5f);
            GameObject button = Make("Button", null, 0f, 0f);
            button.transform.parent = dragArea.content.transform;
            lumoUIItem buttonItem = AddItem(button, 1f, 1f, -0.1f);
            buttonItem.AssignParent(dragArea.backgroundItem);
            WatchPresses(buttonItem, "Button");
            button.SetActive(true);
            dragArea.Scrolled += (s) => Print("D scrolled " + F(s.Value) + " offset " + F(s.ContentOffset.y));
            dragArea.gameObject.SetActive(true);

            plainArea = MakeArea("C1", -3.5f, 0f, 1f, 1f, 1f, 1f);
            plainArea.contentLength = 1f;
            plainArea.visibleAreaLength = 1f;
            lumoUIScrollbar bar = MakeBar("C1Bar", -4.2f, 1f, lumoUIScrollbarAxis.Vertical);
            plainArea.scrollbar = bar;
            plainArea.Scrolled += (s) => Print("C1 scrolled " + F(s.Value));
            bar.gameObject.SetActive(true);
            plainArea.gameObject.SetActive(true);
        }

        void AreaDragStep(int frameInCase)
        {
            if (frameInCase == 8)
                Print("D after the small drag value " + F(dragArea.Value) + " offset " + F(dragArea.ContentOffset.y));
            if (frameInCase == 28)
                Print("D after the drag value " + F(dragArea.Value) + " swiping " + dragArea.IsSwiping);
            if (frameInCase == 35)
                Print("C1 value " + F(plainArea.Value) + " offset " + F(plainArea.ContentOffset.y) + " scrollbar active " +
                      plainArea.scrollbar.gameObject.activeSelf);
        }

        lumoUIScrollableArea flickArea;
        readonly List<float> flickOffsets = new List<float>();
        readonly List<float> flickSteps = new List<float>();
        int flickRelease = 0;

        void BuildFlick()
        {
            UICamera();
            flickArea = MakeArea("F", 0f, 0f, 4f, 4f, 10f, 5f);
            flickArea.gameObject.SetActive(true);
            flickArea.backgroundItem.Released += () => flickRelease = Time.frameCount;
            flickOffsets.Clear();
            flickSteps.Clear();
            flickRelease = 0;
            lateWatch = () =>
            {
                if (flickRelease == 0 || flickArea == null)
                    return;
                flickOffsets.Add(flickArea.ContentOffset.y);
                flickSteps.Add(lumoUITime.deltaTime);
            };
        }

        // Each frame after the release moves v dt 20 and v shrinks by the
        // factor 1 - 2.5 dt; the content offset shows v in its steps.
        void FlickStep(int frameInCase)
        {
            if (frameInCase != 130)
                return;
            bool follows = flickOffsets.Count > 8;
            string ratios = "";
            for (int k = 1; k < 6 && k + 1 < flickOffsets.Count; ++k)
            {
                float previous = flickOffsets[k] - flickOffsets[k - 1];
                float next = flickOffsets[k + 1] - flickOffsets[k];
                float expected = (1f - 2.5f * flickSteps[k]) * flickSteps[k + 1] / flickSteps[k];
                float ratio = next / previous;
                ratios += " " + ratio.ToString("0.000");
                follows = follows && Mathf.Abs(ratio - expected) < 0.0005f && previous > 0f;
            }
            float first = flickOffsets.Count > 0 ? flickOffsets[0] : 0f;
            float last = flickOffsets.Count > 0 ? flickOffsets[flickOffsets.Count - 1] : 0f;
            Print("step " + F(lumoUITime.deltaTime * 60f) + "/60 s ratios" + ratios + " as the factor " + follows +
                  " moved on " + (last > first + 1f) + " at rest " + !flickArea.IsSwiping);
        }

        lumoUIScrollableArea edgeArea;
        float edgeLowest = 0f, edgeHighest = 0f;

        void BuildEdge()
        {
            UICamera();
            edgeArea = MakeArea("E", 0f, 0f, 4f, 4f, 10f, 5f);
            edgeArea.gameObject.SetActive(true);
            edgeLowest = edgeHighest = 0f;
            lateWatch = () =>
            {
                if (edgeArea == null)
                    return;
                edgeLowest = Mathf.Min(edgeLowest, edgeArea.ContentOffset.y);
                edgeHighest = Mathf.Max(edgeHighest, edgeArea.ContentOffset.y);
            };
        }

        void EdgeStep(int frameInCase)
        {
            if (frameInCase == 70)
            {
                Print("E low past " + (edgeLowest < 0f) + " value " + F(edgeArea.Value) + " exact " + (edgeArea.ContentOffset.y == 0f) +
                      " at rest " + !edgeArea.IsSwiping);
                edgeArea.Value = 1f;
                edgeHighest = 0f;
            }
            if (frameInCase == 150)
                Print("E high past " + (edgeHighest > 5f) + " value " + F(edgeArea.Value) + " exact " + (edgeArea.ContentOffset.y == 5f) +
                      " at rest " + !edgeArea.IsSwiping);
        }

        lumoUIDropDownList dropDown;

        void BuildDropDown()
        {
            UICamera();
            dropDown = MakeList(new string[] { "e0", "e1", "e2", "e3", "e4" }, Receiver());
            WatchPresses(dropDown.expandButton, "Button");
            dropDown.SelectedIndex = 9;
            dropDown.SelectedIndex = -1;
            dropDown.expandButton.PerformClick();
            Print("unfolded active " + ActiveRows(dropDown));
            dropDown.Entries = new List<string> { "a", "b", "c" };
            dropDown.RefreshRows();
            Print("shorter rows " + dropDown.Rows.Count + " active " + ActiveRows(dropDown));
            dropDown.expandButton.PerformClick();
            dropDown.SelectedIndex = 1;
            Print("folded active " + ActiveRows(dropDown) + " expanded " + dropDown.IsExpanded);
        }

        void DropDownStep(int frameInCase)
        {
            if (frameInCase == 8 || frameInCase == 13 || frameInCase == 25)
                Print("expanded " + dropDown.IsExpanded + " active " + ActiveRows(dropDown));
        }

        lumoUITextInput MakeField(string name, float x, float y)
        {
            GameObject root = Make(name, null, x, y);
            lumoUIItem item = AddItem(root, 2f, 0.5f, 0f);
            lumoUITextInput field = root.AddComponent<lumoUITextInput>();
            field.selectionItem = item;
            field.inputLabel = Label(name + "Label", root.transform, 3);
            field.inputLabel.transform.localPosition = new Vector3(-0.9f, 0f, 0f);
            field.placeholderLabel = Label(name + "Placeholder", root.transform, 3);
            field.placeholderText = "Name";
            field.cursor = Child(name + "Cursor", root.transform);
            field.unselectedStateObject = Child(name + "Idle", root.transform);
            field.selectedStateObject = Child(name + "Selected", root.transform);
            field.fieldLength = 1f;
            field.maxCharacterLength = 30;
            field.TextChanged += (f) => Print(name + " TextChanged");
            return field;
        }

        // Printed whenever what the field shows changes.
        Action WatchField(lumoUITextInput field)
        {
            string last = null;
            return () =>
            {
                if (field == null)
                    return;
                string now = "text '" + field.Text + "' shown '" + field.inputLabel.text + "' label " +
                             field.inputLabel.gameObject.activeSelf + " focus " + field.IsFocus + " placeholder " +
                             field.IsPlaceholderShown + " '" + field.placeholderLabel.text + "' selected look " +
                             field.selectedStateObject.activeSelf + " cursor " + field.cursor.activeSelf +
                             (field.IsFocus ? " at " + field.cursor.transform.localPosition.x.ToString("0.000") : "");
                if (now != last)
                    Print(now);
                last = now;
            };
        }

        lumoUITextInput textField;

        void BuildText()
        {
            UICamera();
            textField = MakeField("Field", -2f, 0f);
            textField.gameObject.SetActive(true);
            GameObject other = Make("Other", null, 2f, 0f);
            WatchPresses(AddItem(other, 1f, 1f, 0f), "Other");
            other.SetActive(true);
            lateWatch = WatchField(textField);
        }

        void TextStep(int frameInCase)
        {
            if (frameInCase == 55)
            {
                Print("emptied");
                textField.Text = "";
            }
        }

        void BuildPasswords()
        {
            string[] masks = { "", "#", "ab" };
            string shown = "";
            for (int i = 0; i < masks.Length; ++i)
            {
                lumoUITextInput field = MakeField("P" + i, 0f, -1f + i);
                field.isPasswordField = true;
                field.passwordChar = masks[i];
                field.gameObject.SetActive(true);
                field.Text = "xyz";
                shown += " '" + masks[i] + "' " + field.inputLabel.text;
            }
            Print("masks" + shown);
        }

        // The real keyboard of a window types into the field; Return ends
        // the run.
        void BuildWindow()
        {
            UICamera();
            lumoUITextInput field = MakeField("Field", 0f, 0f);
            field.gameObject.SetActive(true);
            lateWatch = WatchField(field);
            bool wasSelected = false;
            Action watch = lateWatch;
            lateWatch = () =>
            {
                watch();
                if (field.IsFocus)
                    wasSelected = true;
                else if (wasSelected && field.Text.Length > 0)
                {
                    Print("typed " + field.Text);
                    Application.Quit();
                    wasSelected = false;
                }
            };
        }
    }
}
