using System;
using System.Reflection;
using ArdynEngine;

namespace BindingTests
{
    // The managed controls, one GUI pass per method: the native test puts the
    // pass's event into the master event and begins and ends a pass around
    // each, so control IDs repeat from pass to pass as they do in the player.
    static class GUIControlTests
    {
        const BindingFlags kAny = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static | BindingFlags.Instance;

        static object CallGUI(string name, params object[] arguments)
        {
            try
            {
                return typeof(GUI).GetMethod(name, kAny).Invoke(null, arguments);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        static Event s_Event;

        public static void UseTheMasterEvent()
        {
            typeof(Event).GetMethod("Internal_MakeMasterEventCurrent", kAny).Invoke(null, null);
        }

        // Begins the pass as the host does, over the event the test set.
        static void Begin()
        {
            s_Event = Event.current;
            typeof(GUIUtility).GetMethod("BeginGUI", kAny).Invoke(null, new object[] { 0, 1, 0 });
        }

        static readonly Rect kRepeat = new Rect(0, 0, 100, 20);

        static bool Repeat()
        {
            Begin();
            return GUI.RepeatButton(kRepeat, "again");
        }

        public static void RepeatPressInside()
        {
            Check.True(!Repeat(), "a press is not yet a repeat");
            Check.True(GUIUtility.hotControl != 0, "the button holds the mouse");
            Check.Equal(EventType.Used, s_Event.type, "the press is used");
        }

        public static void RepeatRepaintHeld()
        {
            Check.True(Repeat(), "held over itself");
        }

        public static void RepeatRepaintHeldOutside()
        {
            Check.True(!Repeat(), "held but away");
        }

        public static void RepeatReleaseInside()
        {
            Check.True(Repeat(), "released over itself");
            Check.Equal(0, GUIUtility.hotControl, "let go");
        }

        public static void RepeatReleaseOutside()
        {
            Check.True(!Repeat(), "released outside");
            Check.Equal(0, GUIUtility.hotControl, "let go outside too");
        }

        static GUIContent[] Contents(int count)
        {
            GUIContent[] contents = new GUIContent[count];
            for (int i = 0; i < count; ++i)
                contents[i] = new GUIContent("cell " + i, "tip " + i);
            return contents;
        }

        static readonly Rect kGrid = new Rect(0, 0, 300, 90);

        static int Grid()
        {
            Begin();
            return GUI.SelectionGrid(kGrid, 0, Contents(7), 3, new GUIStyle());
        }

        public static void GridPressOnACell()
        {
            Check.Equal(0, Grid(), "a press keeps the selection");
            Check.True(GUIUtility.hotControl != 0, "the grid holds the mouse");
        }

        public static void GridReleaseOutsideEveryCell()
        {
            GUI.changed = false;
            // Below the middle of the last row, whose only cell is at the left.
            Check.Equal(6, Grid(), "the nearest cell");
            Check.True(GUI.changed, "a release changes the grid");
            Check.Equal(0, GUIUtility.hotControl, "let go");
        }

        public static void GridRepaintShowsTheHoveredTooltip()
        {
            Grid();
            Check.Equal("tip 1", GUI.tooltip, "the cell under the mouse at " + s_Event.mousePosition);
        }

        public static void TooltipIsNeverNull()
        {
            Begin();
            GUI.tooltip = null;
            Check.Equal("", GUI.tooltip, "an empty text");
        }

        static GUISkin s_Custom;

        public static void ASkinSetInOnePass()
        {
            Begin();
            GUISkin standard = GUI.skin;
            Check.True(standard != null, "a default skin");
            s_Custom = ScriptableObject.CreateInstance<GUISkin>();
            GUI.skin = s_Custom;
            Check.True(ReferenceEquals(s_Custom, GUI.skin), "the set skin");
            GUI.skin = null;
            Check.True(ReferenceEquals(standard, GUI.skin), "null selects the default skin");
            GUI.skin = s_Custom;
        }

        public static void IsGoneInTheNext()
        {
            Begin();
            Check.True(!ReferenceEquals(s_Custom, GUI.skin), "each pass starts with the default skin");
        }

        public static void OutsideAPassControlsRefuse()
        {
            Check.Throws<ArgumentException>(() => { GUISkin s = GUI.skin; }, "the skin");
            Check.Throws<ArgumentException>(() => GUI.Box(new Rect(0, 0, 10, 10), GUIContent.none, new GUIStyle()), "a box");
        }

        public static void CellsAndTheirStyles()
        {
            GUIStyle style = new GUIStyle();
            style.margin.right = 4;
            style.margin.bottom = 6;
            Rect[] cells = (Rect[])CallGUI("CalcButtonRects", new Rect(2.5f, 0, 300, 100), 7, 3, 95.5f, 20f, style, style, style, style, false);
            Check.Equal(7, cells.Length, "a cell per content");
            Check.Equal(2f, cells[0].x, "2.5 rounds to even");
            Check.Equal(96f, cells[0].width, "the width between rounded edges");
            Check.Equal(cells[0].x, cells[6].x, "the last row's one cell is at the left");
            Check.Equal(52f, cells[6].y, "three rows, 6 apart");
            Check.Equal(cells[3].y, cells[5].y, "the second row");
            Check.True(cells[2].y < cells[3].y && cells[5].y < cells[6].y, "three rows");

            GUIStyle first = new GUIStyle();
            GUIStyle last = new GUIStyle();
            Check.True(ReferenceEquals(style, CallGUI("CellStyle", 0, 1, style, first, style, last)), "one content draws with the style");
            Check.True(ReferenceEquals(first, CallGUI("CellStyle", 0, 2, style, first, style, last)), "the first of two");
            Check.True(ReferenceEquals(last, CallGUI("CellStyle", 1, 2, style, first, style, last)), "the last of two");

            first.margin.right = 3;
            last.margin.left = 7;
            style.margin.left = 5;
            int[] columns = { 1, 2, 3, 5 };
            int[] spacings = { 0, 7, 5 + 7, 5 + 7 + 5 * 2 };
            for (int i = 0; i < columns.Length; ++i)
                Check.Equal(spacings[i], CallGUI("GridHorizontalSpacing", columns[i], first, style, last), columns[i] + " columns");
        }

        public static void ScaledTextureRectangles()
        {
            Rect position = new Rect(0, 0, 300, 100);
            object[][] cases = {
                new object[] { ScaleMode.StretchToFill, new Rect(0, 0, 300, 100), new Rect(0, 0, 1, 1) },
                new object[] { ScaleMode.ScaleAndCrop, new Rect(0, 0, 300, 100), new Rect(0, 1f / 3, 1, 1f / 3) },
                new object[] { ScaleMode.ScaleToFit, new Rect(100, 0, 100, 100), new Rect(0, 0, 1, 1) },
            };
            foreach (object[] c in cases)
            {
                object[] arguments = { position, c[0], 1f, new Rect(), new Rect() };
                Check.True((bool)typeof(GUI).GetMethod("CalculateScaledTextureRects", kAny).Invoke(null, arguments), c[0] + " known");
                Rect screen = (Rect)arguments[3];
                Rect source = (Rect)arguments[4];
                Rect expectedScreen = (Rect)c[1];
                Rect expectedSource = (Rect)c[2];
                Check.Near(expectedScreen.x, screen.x, 1e-4f, c[0] + " screen x");
                Check.Near(expectedScreen.width, screen.width, 1e-4f, c[0] + " screen width");
                Check.Near(expectedSource.y, source.y, 1e-6f, c[0] + " source y");
                Check.Near(expectedSource.height, source.height, 1e-6f, c[0] + " source height");
            }
            object[] unknown = { position, (ScaleMode)7, 1f, new Rect(1, 2, 3, 4), new Rect() };
            Check.True(!(bool)typeof(GUI).GetMethod("CalculateScaledTextureRects", kAny).Invoke(null, unknown), "an unknown mode");
            Check.Equal(new Rect(1, 2, 3, 4), unknown[3], "leaves the outputs");
        }

        // The native test records what reaches the texture drawing.
        public static void DrawASquareTextureToFit()
        {
            Begin();
            Texture2D square = new Texture2D(8, 8);
            GUI.DrawTexture(new Rect(10, 20, 300, 100), square, ScaleMode.ScaleToFit);
            GUI.DrawTexture(new Rect(10, 20, 300, 100), square, ScaleMode.ScaleAndCrop);
        }

        public static void DrawASquareTextureInLayout()
        {
            Begin();
            GUI.DrawTexture(new Rect(10, 20, 300, 100), new Texture2D(8, 8), ScaleMode.ScaleToFit);
        }

        static GUISkin s_SeenSkin;
        static Rect s_SeenLayout;
        static int s_SeenID;

        static void WindowFunction(int id)
        {
            s_SeenID = id;
            s_SeenSkin = GUI.skin;
        }

        static object Field(Type type, object target, string name)
        {
            return type.GetField(name, kAny).GetValue(target);
        }

        // What the engine does for a due window, in the layout event.
        public static void AWindowFunctionRunsWithItsSkinAndSize()
        {
            Begin();
            GUISkin caller = GUI.skin;
            GUISkin declared = ScriptableObject.CreateInstance<GUISkin>();
            s_SeenSkin = null;
            CallGUI("CallWindowDelegate", new GUI.WindowFunction(WindowFunction), 77, declared, 1, 240f, 130f, new GUIStyle());
            Check.Equal(77, s_SeenID, "the window's ID");
            Check.True(ReferenceEquals(declared, s_SeenSkin), "the skin of the declaration");
            Check.True(ReferenceEquals(caller, GUI.skin), "the caller's skin is back");
            object current = Field(typeof(GUILayoutUtility), null, "current");
            object topLevel = Field(current.GetType(), current, "topLevel");
            Check.Equal(new Rect(0, 0, 240, 130), Field(topLevel.GetType().BaseType, topLevel, "rect"), "the window's size in the layout");
        }

        // Whatever the window functions select, the caller's records and
        // matrix come back.
        public static void TheWindowPassLeavesTheCallersLayout()
        {
            Begin();
            object current = Field(typeof(GUILayoutUtility), null, "current");
            Type cache = current.GetType();
            object[] before = { Field(cache, current, "topLevel"), Field(cache, current, "layoutGroups"), Field(cache, current, "windows") };
            Matrix4x4 scaled = Matrix4x4.TRS(Vector3.Zero, Quaternion.Identity, new Vector3(2, 3, 1));
            GUI.matrix = scaled;
            CallGUI("BeginWindows", 0, 0);
            Check.Equal(scaled, GUI.matrix, "the matrix after the begin");
            s_SeenID = 0;
            GUI.Window(4242, new Rect(10, 10, 100, 80), WindowFunction, "a window");
            CallGUI("EndWindows");
            Check.Equal(4242, s_SeenID, "the window function ran in the window pass");
            string[] names = { "topLevel", "layoutGroups", "windows" };
            for (int i = 0; i < names.Length; ++i)
                Check.True(ReferenceEquals(before[i], Field(cache, current, names[i])), names[i] + " restored");
            GUI.matrix = Matrix4x4.Identity;
        }

        // A 200 x 20 horizontal scrollbar with 15-pixel step buttons; the
        // clock is the test's.
        static float s_Value;
        static DateTime s_Now;
        static readonly DateTime kStart = new DateTime(2026, 1, 1, 12, 0, 0);

        static void UseTestClock()
        {
            Type clock = typeof(GUI).Assembly.GetType("ArdynEngine.GUIClock");
            clock.GetField("s_Now", kAny).SetValue(null, (Func<DateTime>)(() => s_Now));
        }

        static int ActiveScrollbar()
        {
            return (int)typeof(GUI).GetField("s_ScrollControlId", kAny).GetValue(null);
        }

        static float Bar(float start, float end, float milliseconds)
        {
            Begin();
            UseTestClock();
            s_Now = kStart.AddMilliseconds(milliseconds);
            GUIStyle button = new GUIStyle();
            button.fixedWidth = 15;
            s_Value = (float)CallGUI("DoScrollbar", new Rect(0, 0, 200, 20), s_Value, 20f, start, end, new GUIStyle(),
                                     new GUIStyle(), button, button, true);
            return s_Value;
        }

        public static void StepPress()
        {
            typeof(GUI).GetField("s_ScrollControlId", kAny).SetValue(null, 0);
            s_Value = 0;
            Check.Equal(0f, Bar(0, 100, 0), "a press moves nothing yet");
            Check.True(GUIUtility.hotControl != 0, "the step button holds the mouse");
        }

        public static void StepAtOnce() { Check.Equal(10f, Bar(0, 100, 0), "a step at once"); Check.True(ActiveScrollbar() != 0, "the active scrollbar"); }
        public static void StepNotYet() { Check.Equal(10f, Bar(0, 100, 100), "none 100 ms later"); }
        public static void StepAfter250() { Check.Equal(20f, Bar(0, 100, 250), "the next 250 ms later"); }
        public static void StepNot30Yet() { Check.Equal(20f, Bar(0, 100, 270), "none 20 ms after that"); }
        public static void StepEvery30() { Check.Equal(30f, Bar(0, 100, 280), "then every 30 ms"); }

        public static void StepRelease()
        {
            float held = s_Value;
            Check.Equal(held, Bar(0, 100, 300), "a release keeps the value");
            Check.Equal(0, ActiveScrollbar(), "a used release ends the active scrollbar");
        }

        public static void ClampPress() { s_Value = 25; Bar(0, 50, 1000); }
        public static void ClampStep() { Check.Equal(30f, Bar(0, 50, 1000), "never above the end less the size"); }
        public static void ReversePress() { s_Value = 5; Bar(50, 0, 2000); }
        public static void ReverseStep() { Check.Equal(0f, Bar(50, 0, 2000), "the other way, within 0 and 30"); }
        public static void ReverseFirstButtonStep() { Check.Equal(15f, Bar(50, 0, 2000), "the first button adds"); }

        // Groups clip and offset their contents.
        public static void AGroupOffsetsItsContents()
        {
            Begin();
            GUI.BeginGroup(new Rect(30, 40, 100, 100));
            Check.Equal(new Vector2(35, 47), GUIUtility.GUIToScreenPoint(new Vector2(5, 7)), "inside the group");
            GUI.BeginGroup(new Rect(10, 10, 50, 50), "inner", new GUIStyle());
            Check.Equal(new Vector2(45, 57), GUIUtility.GUIToScreenPoint(new Vector2(5, 7)), "groups nest");
            GUI.EndGroup();
            GUI.EndGroup();
        }

        static GUIStyle Bar(float thickness)
        {
            GUIStyle style = new GUIStyle();
            style.fixedWidth = thickness;
            style.fixedHeight = thickness;
            return style;
        }

        // The IDs a scroll view takes, whether its scrollbars show or not.
        static int IDsOfAView(Rect view)
        {
            int before = GUIUtility.GetControlID(FocusType.Passive);
            GUI.BeginScrollView(new Rect(0, 0, 100, 100), Vector2.Zero, view, false, false, Bar(15), Bar(15));
            int after = GUIUtility.GetControlID(FocusType.Passive);
            GUI.EndScrollView();
            return after - before;
        }

        public static void AViewTakesItsIDsInEveryEvent()
        {
            Begin();
            Check.Equal(8, IDsOfAView(new Rect(0, 0, 50, 50)), s_Event.type + ", contents that fit");
            Check.Equal(8, IDsOfAView(new Rect(0, 0, 300, 300)), s_Event.type + ", contents that need both bars");
            if (s_Event.type == EventType.Repaint)
            {
                GUI.BeginScrollView(new Rect(0, 0, 100, 100), Vector2.Zero, new Rect(0, 0, 50, 50), false, false, Bar(15), Bar(15));
                object top = CallGUI("GetTopScrollView");
                Rect visible = (Rect)top.GetType().GetField("visibleRect", kAny).GetValue(top);
                Check.Equal(new Rect(0, 0, 100, 100), visible, "no scrollbars take room");
                GUI.EndScrollView();
            }
        }

        public static void WithoutAScrollbarStyleTheScrollIsClamped()
        {
            Begin();
            float[][] cases = { new float[] { 500, 200 }, new float[] { 50, 50 }, new float[] { -5, 0 } };
            foreach (float[] c in cases)
            {
                Vector2 scroll = GUI.BeginScrollView(new Rect(0, 0, 100, 100), new Vector2(c[0], 0), new Rect(0, 0, 300, 50), false,
                                                     false, GUIStyle.none, GUIStyle.none);
                GUI.EndScrollView();
                Check.Equal(c[1], scroll.x, "from " + c[0]);
            }
        }

        static readonly Rect kView = new Rect(0, 0, 300, 300);

        static Vector2 WheelView(Vector2 scroll)
        {
            Vector2 shown = GUI.BeginScrollView(new Rect(0, 0, 100, 100), scroll, kView, false, false, GUIStyle.none, GUIStyle.none);
            GUI.EndScrollView();
            return shown;
        }

        public static void TheWheelScrollsTheView()
        {
            Begin();
            s_Event.delta = new Vector2(0, 2);
            WheelView(Vector2.Zero);
            Check.Equal(EventType.Used, s_Event.type, "the wheel is used");
        }

        public static void TheWheelShowsAtTheNextBegin()
        {
            Begin();
            Check.Equal(new Vector2(0, 40), WheelView(Vector2.Zero), "20 units per step");
        }

        public static void TheWheelIsClamped()
        {
            Begin();
            s_Event.delta = new Vector2(-3, 50);
            WheelView(new Vector2(10, 10));
        }

        public static void TheClampedWheelShows()
        {
            Begin();
            Check.Equal(new Vector2(0, 200), WheelView(Vector2.Zero), "within the scrollable range");
        }

        static readonly Rect kFieldA = new Rect(0, 0, 100, 20);
        static readonly Rect kFieldB = new Rect(0, 30, 100, 20);
        static readonly Rect kPassword = new Rect(0, 60, 100, 20);

        public static void TextsLongerThanTheMaximumComeBackCut()
        {
            Begin();
            object[][] cases = {
                new object[] { "abcdef", 3, "abc" },
                new object[] { "abcdef", 0, "" },
                new object[] { "abc", 3, "abc" },
                new object[] { "abc", 5, "abc" },
                new object[] { "abc", -1, "abc" },
            };
            foreach (object[] c in cases)
            {
                string text = (string)c[0];
                int maxLength = (int)c[1];
                Check.Equal(c[2], GUI.TextField(kFieldA, text, maxLength), "field " + text + " to " + maxLength);
                Check.Equal(c[2], GUI.TextArea(kFieldB, text, maxLength), "area " + text + " to " + maxLength);
                Check.Equal(c[2], GUI.TextField(kFieldA, new GUIContent(text), maxLength, GUIStyle.none), "content " + text);
            }
            Check.True(!GUI.changed, "cutting is no change");
        }

        public static void APasswordIsMaskedOnlyWhenDrawnOrPressed()
        {
            Begin();
            object[][] cases = {
                new object[] { EventType.Repaint, "secret", "******" },
                new object[] { EventType.MouseDown, "secret", "******" },
                new object[] { EventType.Repaint, "", "" },
                new object[] { EventType.Layout, "secret", "secret" },
                new object[] { EventType.KeyDown, "secret", "secret" },
                new object[] { EventType.MouseUp, "secret", "secret" },
            };
            EventType was = s_Event.type;
            foreach (object[] c in cases)
            {
                s_Event.type = (EventType)c[0];
                Check.Equal(c[2], CallGUI("MaskedPasswordText", c[1], '*'), c[0] + " " + c[1]);
            }
            s_Event.type = was;
        }

        // In a repaint the field's own text is the mask, yet without a change
        // the password given comes back; a change made earlier stays.
        public static void APasswordFieldReturnsTheGivenPasswordUnlessItChanged()
        {
            Begin();
            bool[] before = { false, true };
            foreach (bool changed in before)
            {
                GUI.changed = changed;
                Check.Equal("secret", GUI.PasswordField(kPassword, "secret", '*'), "changed before " + changed);
                Check.Equal(changed, GUI.changed, "the earlier change " + changed);
            }
        }

        static string s_A, s_B, s_Password;

        static void Fields()
        {
            Begin();
            GUI.changed = false;
            s_A = GUI.TextField(kFieldA, "alpha");
            s_B = GUI.TextField(kFieldB, "beta");
            s_Password = GUI.PasswordField(kPassword, "secret", '*');
        }

        public static void PressFieldA()
        {
            Fields();
            int id = GUIUtility.hotControl;
            Check.True(id != 0, "the field holds the mouse");
            Check.Equal(id, GUIUtility.keyboardControl, "and the keyboard");
            Check.Equal(EventType.Used, s_Event.type, "the press is used");
        }

        public static void ExpectAFollowsTheKeyboard()
        {
            Fields();
            Check.Equal("typed", s_A, "the opener follows");
            Check.Equal("beta", s_B, "the other does not");
            Check.True(!GUI.changed, "not done yet");
        }

        public static void PressFieldB()
        {
            Fields();
            Check.Equal(EventType.Used, s_Event.type, "the press is used");
        }

        public static void ExpectOnlyBFollowsTheKeyboard()
        {
            Fields();
            Check.Equal("alpha", s_A, "the first field forgot the keyboard");
            Check.Equal("other", s_B, "the second follows");
            Check.True(!GUI.changed, "not done yet");
        }

        public static void ExpectBTakesTheLastTextWhenDone()
        {
            Fields();
            Check.Equal("other", s_B, "the keyboard's last text");
            Check.True(GUI.changed, "done is a change");
        }

        public static void ExpectNoFieldFollowsTheKeyboard()
        {
            Fields();
            Check.Equal("alpha", s_A, "first");
            Check.Equal("beta", s_B, "second");
            Check.Equal("secret", s_Password, "password");
            Check.True(!GUI.changed, "nothing changed");
        }

        public static void PressThePasswordField()
        {
            Fields();
            Check.Equal(EventType.Used, s_Event.type, "the press is used");
        }

        public static void ExpectTheNewPasswordWhenDone()
        {
            Fields();
            Check.Equal("newpass", s_Password, "the typed password");
            Check.True(GUI.changed, "done is a change");
        }

        static object Record(Rect visible, Rect view, Vector2 scroll)
        {
            object record = Activator.CreateInstance(typeof(GUI).Assembly.GetType("ArdynEngine.ScrollViewState"), true);
            record.GetType().GetField("visibleRect", kAny).SetValue(record, visible);
            record.GetType().GetField("viewRect", kAny).SetValue(record, view);
            record.GetType().GetField("scrollPosition", kAny).SetValue(record, scroll);
            return record;
        }

        static object On(object record, string name, params object[] arguments)
        {
            return record.GetType().GetMethod(name, kAny).Invoke(record, arguments);
        }

        public static void ScrollingTowardsARectangle()
        {
            object record = Record(new Rect(0, 0, 100, 100), new Rect(0, 0, 500, 500), Vector2.Zero);
            Check.True((bool)On(record, "ScrollTowards", new Rect(150, 20, 30, 30), 0f), "scrolling is needed");
            Check.Equal(Vector2.Zero, record.GetType().GetField("scrollPosition", kAny).GetValue(record), "a zero delta moves nothing");
            Check.True(!(bool)On(record, "ScrollTowards", new Rect(10, 10, 30, 30), 0f), "a visible rectangle needs none");
            Check.Equal(new Vector2(80, 0), On(record, "ScrollNeeded", new Rect(150, 20, 30, 30)), "the right edge into view");
            // 300 wide and high around 300, 300: the view centres on that middle.
            Check.Equal(new Vector2(250, 250), On(record, "ScrollNeeded", new Rect(150, 150, 300, 300)), "a larger target is centred");
            Check.True((bool)On(record, "ScrollTowards", new Rect(150, 20, 30, 30), 5f), "a limited step");
            Vector2 moved = (Vector2)record.GetType().GetField("scrollPosition", kAny).GetValue(record);
            Check.Near(5f, moved.x, 1e-4f, "by the maximum delta");
        }
    }
}
