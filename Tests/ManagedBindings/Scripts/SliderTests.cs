using System;
using System.Reflection;
using ArdynEngine;

namespace BindingTests
{
    // One slider or scroll bar driven event by event, with the GUI's clock
    // under the test's control. The native test lets pointer events through
    // to the controls.
    static class SliderTests
    {
        const int kControl = 42;
        static DateTime s_Now = new DateTime(2026, 1, 1, 12, 0, 0);

        static void UseTestClock()
        {
            Type clock = typeof(GUIStyle).Assembly.GetType("ArdynEngine.GUIClock");
            FieldInfo now = clock.GetField("s_Now", BindingFlags.NonPublic | BindingFlags.Static);
            now.SetValue(null, new Func<DateTime>(() => s_Now));
        }

        static float Send(EventType type, float x, SliderHandler handler)
        {
            Event e = new Event();
            e.type = type;
            e.mousePosition = new Vector2(x, 10);
            Event.current = e;
            return handler.Process();
        }

        static SliderHandler Horizontal(float value, float size, float start, float end, GUIStyle thumb)
        {
            return new SliderHandler(new Rect(0, 0, 200, 20), value, size, start, end, new GUIStyle(), thumb, true, kControl);
        }

        public static void APressOnTheTroughPagesAndRepeatsWhileHeld()
        {
            UseTestClock();
            GUIUtility.hotControl = 0;
            GUI.changed = false;
            GUIStyle thumb = new GUIStyle();
            // 100 values over 200 pixels; the thumb of a span of 10 is 20 pixels wide at 0.
            float value = Send(EventType.MouseDown, 150, Horizontal(0, 10, 0, 100, thumb));
            Check.Equal(9f, value, "one page of 0.9 of the span toward the press");
            Check.Equal(kControl, GUIUtility.hotControl, "the slider holds the mouse");
            Check.True(GUI.changed, "changed");

            Check.Equal(9f, Send(EventType.Repaint, 150, Horizontal(value, 10, 0, 100, thumb)), "no step before 250 ms");
            s_Now = s_Now.AddMilliseconds(249);
            Check.Equal(9f, Send(EventType.Repaint, 150, Horizontal(value, 10, 0, 100, thumb)), "still not at 249 ms");
            s_Now = s_Now.AddMilliseconds(1);
            value = Send(EventType.Repaint, 150, Horizontal(value, 10, 0, 100, thumb));
            Check.Equal(18f, value, "the first repeat at 250 ms");
            s_Now = s_Now.AddMilliseconds(29);
            Check.Equal(18f, Send(EventType.Repaint, 150, Horizontal(value, 10, 0, 100, thumb)), "then every 30 ms");
            s_Now = s_Now.AddMilliseconds(1);
            value = Send(EventType.Repaint, 150, Horizontal(value, 10, 0, 100, thumb));
            Check.Equal(27f, value, "the next repeat");
            // The press began right of the thumb: the left trough does not page.
            s_Now = s_Now.AddMilliseconds(30);
            Check.Equal(27f, Send(EventType.Repaint, 10, Horizontal(value, 10, 0, 100, thumb)), "the other side");

            Send(EventType.MouseUp, 150, Horizontal(value, 10, 0, 100, thumb));
            Check.Equal(0, GUIUtility.hotControl, "released");
        }

        public static void DraggingTheThumbMapsToTheValueRange()
        {
            GUIUtility.hotControl = 0;
            GUIStyle thumb = new GUIStyle();
            thumb.fixedWidth = 10;
            // (200 - 10) pixels for 100 values: the thumb of 50 starts at 95.
            Check.Equal(50f, Send(EventType.MouseDown, 100, Horizontal(50, 0, 0, 100, thumb)), "a press on the thumb keeps the value");
            Check.Equal(kControl, GUIUtility.hotControl, "the drag holds the mouse");
            Check.Near(60f, Send(EventType.MouseDrag, 119, Horizontal(50, 0, 0, 100, thumb)), 1e-4f, "19 pixels are 10 values");
            Check.Equal(100f, Send(EventType.MouseDrag, 1000, Horizontal(50, 0, 0, 100, thumb)), "clamped at the end");
            Check.Equal(0f, Send(EventType.MouseDrag, -500, Horizontal(50, 0, 0, 100, thumb)), "clamped at the start");
            Send(EventType.MouseUp, 100, Horizontal(50, 0, 0, 100, thumb));

            // A press on the trough of a plain slider jumps there and drags.
            float value = Send(EventType.MouseDown, 195, Horizontal(0, 0, 0, 100, thumb));
            Check.Near(100f, value, 1e-4f, "the value under the press");
            Send(EventType.MouseUp, 195, Horizontal(value, 0, 0, 100, thumb));
        }

        public static void AThinThumbIsHitWithinTwelvePixels()
        {
            GUIUtility.hotControl = 0;
            GUIStyle thumb = new GUIStyle();
            thumb.fixedWidth = 4;
            // The thumb of 0 covers pixels 0 to 4; its hit band is -4 to 8.
            Check.Equal(0f, Send(EventType.MouseDown, 7.5f, Horizontal(0, 0, 0, 100, thumb)), "inside the band: a drag from the value");
            Send(EventType.MouseUp, 7.5f, Horizontal(0, 0, 0, 100, thumb));
            Check.True(Send(EventType.MouseDown, 9f, Horizontal(0, 0, 0, 100, thumb)) > 0f, "outside it: a jump");
            Send(EventType.MouseUp, 9f, Horizontal(0, 0, 0, 100, thumb));
        }

        public static void EmptyReversedAndStylelessSliders()
        {
            GUIUtility.hotControl = 0;
            GUIStyle thumb = new GUIStyle();
            Check.Equal(5f, Send(EventType.MouseDown, 100, Horizontal(5, 0, 5, 5, thumb)), "start equal to end");
            Check.Equal(0, GUIUtility.hotControl, "nothing reacted");

            // From 100 down to 0: the thumb of 50 (span 10) covers pixels 80 to 100.
            float value = Send(EventType.MouseDown, 150, Horizontal(50, 10, 100, 0, thumb));
            Check.Equal(41f, value, "a page toward the press lowers the value");
            Send(EventType.MouseUp, 150, Horizontal(value, 10, 100, 0, thumb));

            SliderHandler styleless = new SliderHandler(new Rect(0, 0, 200, 20), 7, 0, 0, 100, null, thumb, true, kControl);
            Check.Equal(7f, Send(EventType.MouseDown, 100, styleless), "no style: the value as it was");
        }

        public static void AStylesPaddingIsItsOwn()
        {
            GUIStyle style = new GUIStyle();
            style.padding.left = 6;
            style.padding.right = 2;
            Check.Equal(8, style.padding.horizontal, "left and right");
            Check.Equal(6, style.padding.left, "read back through a new offset object");
            Check.Equal(0f, style.fixedWidth, "no fixed width");
        }
    }
}
