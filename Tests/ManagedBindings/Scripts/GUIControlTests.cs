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
    }
}
