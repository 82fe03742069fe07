using System;
using System.Reflection;
using ArdynEngine;

namespace BindingTests
{
    // The native GUI's records and settings as the managed GUI classes reach
    // them through their internal calls.
    static class IMGUICallTests
    {
        const BindingFlags kAny = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static | BindingFlags.Instance;

        static object Call(Type type, object target, string name, params object[] arguments)
        {
            try
            {
                return type.GetMethod(name, kAny).Invoke(target, arguments);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        public static void RectOffsetsAddAndRemoveTheirOffsets()
        {
            RectOffset offset = new RectOffset();
            offset.left = 1;
            offset.right = 2;
            offset.top = 3;
            offset.bottom = 4;
            Rect rect = new Rect(10, 10, 100, 50);
            Check.Equal(new Rect(9, 7, 103, 57), offset.Add(rect), "added");
            Check.Equal(new Rect(11, 13, 97, 43), offset.Remove(rect), "removed");
            Check.Equal(rect, offset.Remove(offset.Add(rect)), "add then remove gives the rectangle back");
            Check.Equal("RectOffset (l:1 r:2 t:3 b:4)", offset.ToString(), "text in left, right, top, bottom order");
        }

        public static void AStylesOffsetsAreTheStylesOwn()
        {
            GUIStyle style = new GUIStyle();
            style.padding.left = 6;
            style.margin.top = 2;
            Check.Equal(6, style.padding.left, "the padding");
            Check.Equal(0, style.margin.left, "the margin is another record");
            Check.Equal(2, style.margin.top, "the margin");
            // Offsets the style made are finalised without freeing its record.
            for (int i = 0; i < 200; ++i)
            {
                GUIStyle passing = new GUIStyle();
                passing.padding.right = i;
            }
            GC.Collect();
            GC.WaitForPendingFinalizers();
            GC.Collect();
            Check.Equal(6, style.padding.left, "still readable");
        }

        public static void NullRecordsRaiseGetRef()
        {
            RectOffset offset = new RectOffset();
            typeof(RectOffset).GetField("m_Ptr", kAny).SetValue(offset, IntPtr.Zero);
            NullReferenceException e = Check.Throws<NullReferenceException>(() => { int l = offset.left; }, "a cleared offset");
            Check.Equal("GetRef", e.Message, "message");
            Check.Throws<NullReferenceException>(() => offset.Add(new Rect(0, 0, 1, 1)), "adding with a cleared offset");

            GUIStyle style = new GUIStyle();
            typeof(GUIStyle).GetField("m_Ptr", kAny).SetValue(style, IntPtr.Zero);
            e = Check.Throws<NullReferenceException>(
                () => style.Draw(new Rect(0, 0, 10, 10), GUIContent.none, false, false, false, false), "a null style in the draw arguments");
            Check.Equal("GetRef", e.Message, "message of the draw");
            Check.Throws<NullReferenceException>(() => style.CalcSize(GUIContent.none), "measuring with a null style");
            Check.Throws<NullReferenceException>(() => { float w = style.fixedWidth; }, "a field of a null style");
        }

        public static void StateAndOffsetIndexesStayInsideTheStyle()
        {
            GUIStyle style = new GUIStyle();
            for (int index = 0; index < 8; ++index)
                Check.True((IntPtr)Call(typeof(GUIStyle), style, "GetStyleStatePtr", index) != IntPtr.Zero, "state " + index);
            for (int index = 0; index < 4; ++index)
                Check.True((IntPtr)Call(typeof(GUIStyle), style, "GetRectOffsetPtr", index) != IntPtr.Zero, "offset " + index);
            foreach (int index in new int[] { -1, 8 })
                Check.Throws<IndexOutOfRangeException>(() => Call(typeof(GUIStyle), style, "GetStyleStatePtr", index), "state " + index);
            foreach (int index in new int[] { -1, 4 })
                Check.Throws<IndexOutOfRangeException>(() => Call(typeof(GUIStyle), style, "GetRectOffsetPtr", index), "offset " + index);
        }

        public static void StylesKeepTheirFields()
        {
            GUIStyle style = new GUIStyle();
            Check.Equal("", style.name, "no name");
            style.name = "Button";
            Check.Equal("Button", style.name, "named");
            Check.True(style.stretchWidth, "stretches across");
            Check.True(!style.stretchHeight, "not down");
            style.stretchHeight = true;
            Check.True(style.stretchHeight, "set");
            style.contentOffset = new Vector2(3, 4);
            Check.Equal(new Vector2(3, 4), style.contentOffset, "content offset");
            GUIStyleState state = new GUIStyleState();
            state.textColor = new Color(1, 0, 0, 1);
            style.normal.textColor = new Color(0, 1, 0, 1);
        }

        public static void SettingsOfThePlayer()
        {
            Check.Equal(true, Call(typeof(GUI), null, "get_usePageScrollbars"), "page scroll bars");
            Check.Equal(2.0f, new GUISettings().cursorFlashSpeed, "the platform's blink");
            Check.Equal(2.0f, Call(typeof(GUISettings), null, "Internal_GetCursorFlashSpeed"), "the call");
            Call(typeof(GUIUtility), null, "set_systemCopyBuffer", "copied ü");
            Check.Equal("copied ü", Call(typeof(GUIUtility), null, "get_systemCopyBuffer"), "the copy buffer");
        }
    }
}
