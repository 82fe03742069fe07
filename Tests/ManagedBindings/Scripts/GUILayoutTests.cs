using System;
using System.Collections;
using System.Reflection;
using ArdynEngine;

namespace BindingTests
{
    // Automatic layout's records and passes, reached by reflection: the
    // layout classes are the engine's own.
    static class GUILayoutTests
    {
        const BindingFlags kAny = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static | BindingFlags.Instance;
        static readonly Assembly s_Engine = typeof(GUIStyle).Assembly;

        static object Make(string type, params object[] arguments)
        {
            return Activator.CreateInstance(s_Engine.GetType("ArdynEngine." + type), kAny, null, arguments, null);
        }

        static object Call(object target, string name, params object[] arguments)
        {
            Type type = target as Type ?? target.GetType();
            try
            {
                return type.GetMethod(name, kAny).Invoke(target is Type ? null : target, arguments);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        static object Get(object target, string name)
        {
            Type type = target as Type ?? target.GetType();
            object instance = target is Type ? null : target;
            FieldInfo field = type.GetField(name, kAny);
            if (field != null)
                return field.GetValue(instance);
            return type.GetProperty(name, kAny).GetValue(instance, null);
        }

        static void Set(object target, string name, object value)
        {
            FieldInfo field = target.GetType().GetField(name, kAny);
            if (field != null)
                field.SetValue(target, value);
            else
                target.GetType().GetProperty(name, kAny).SetValue(target, value, null);
        }

        static float F(object target, string name)
        {
            return (float)Get(target, name);
        }

        static object Option(int kind, object value)
        {
            Type optionType = s_Engine.GetType("ArdynEngine.GUILayoutOption+Type");
            return Make("GUILayoutOption", Enum.ToObject(optionType, kind), value);
        }

        static Array Options(params object[] options)
        {
            Array array = Array.CreateInstance(s_Engine.GetType("ArdynEngine.GUILayoutOption"), options.Length);
            for (int i = 0; i < options.Length; ++i)
                array.SetValue(options[i], i);
            return array;
        }

        static GUIStyle Padded(int left, int right, int top, int bottom)
        {
            GUIStyle style = new GUIStyle();
            style.padding.left = left;
            style.padding.right = right;
            style.padding.top = top;
            style.padding.bottom = bottom;
            return style;
        }

        static void Add(object group, object entry)
        {
            ((IList)Get(group, "entries")).Add(entry);
        }

        public static void AGroupWithoutChildrenIsItsPadding()
        {
            object[][] cases = {
                new object[] { Padded(3, 5, 7, 11), 8f, 18f },
                new object[] { GUIStyle.none, 0f, 0f },
            };
            foreach (object[] c in cases)
            {
                object group = Make("GUILayoutGroup");
                Set(group, "style", c[0]);
                Call(group, "CalcWidth");
                Call(group, "CalcHeight");
                Check.Equal(c[1], F(group, "minWidth"), "min width");
                Check.Equal(c[1], F(group, "maxWidth"), "max width");
                Check.Equal(c[2], F(group, "minHeight"), "min height");
                Check.Equal(c[2], F(group, "maxHeight"), "max height");
            }
        }

        public static void OptionsOverrideSizes()
        {
            object entry = Make("GUILayoutEntry", 50f, 80f, 10f, 20f, null);
            Call(entry, "ApplyOptions", Options(Option(3, 30f)));
            Check.Equal(30f, F(entry, "maxWidth"), "the maximum");
            Check.Equal(30f, F(entry, "minWidth"), "lowers the minimum");

            Call(entry, "ApplyOptions", Options(Option(4, 25f)));
            Check.Equal(25f, F(entry, "maxHeight"), "a minimum height raises the maximum");

            Call(entry, "ApplyOptions", Options(Option(13, 4)));
            Check.Equal(30f, F(entry, "minWidth"), "spacing leaves an entry alone");
            object group = Make("GUILayoutGroup");
            Call(group, "ApplyOptions", Options(Option(13, 4)));
            Check.Equal(4f, F(group, "spacing"), "spacing on a group");

            Check.Throws<InvalidCastException>(() => Call(entry, "ApplyOptions", Options(Option(0, 12))), "an int where a float belongs");
        }

        static object Sized(float width, float height, int left, int right)
        {
            GUIStyle style = new GUIStyle();
            style.margin.left = left;
            style.margin.right = right;
            return Make("GUILayoutEntry", width, width, height, height, style);
        }

        public static void NeighbouringMarginsCollapse()
        {
            object group = Make("GUILayoutGroup");
            Set(group, "isVertical", false);
            object first = Sized(20, 10, 0, 4);
            object second = Sized(20, 10, 10, 0);
            Add(group, first);
            Add(group, second);
            Call(group, "CalcWidth");
            Check.Equal(50f, F(group, "minWidth"), "the larger margin between");
            Call(group, "SetHorizontal", 0f, 50f);
            Check.Equal(30f, ((Rect)Get(second, "rect")).x, "a gap of 10, not 14");
        }

        static void UseLayoutEvent(EventType type)
        {
            typeof(Event).GetMethod("Internal_MakeMasterEventCurrent", kAny).Invoke(null, null);
            Event.current.type = type;
        }

        static Type Utility()
        {
            return typeof(GUILayoutUtility);
        }

        static object Current()
        {
            return Get(Utility(), "current");
        }

        public static void AWindowGroupTakesItsOptions()
        {
            UseLayoutEvent(EventType.Layout);
            Call(Utility(), "BeginWindow", 9191, Padded(6, 6, 20, 6),
                 Options(GUILayout.Width(320), GUILayout.Height(240)));
            Call(Utility(), "Layout");
            object topLevel = Get(Current(), "topLevel");
            Check.Equal(new Rect(0, 0, 320, 240), Get(topLevel, "rect"), "the options' size");
        }

        public static void EachLayoutEventBuildsFreshRecords()
        {
            const int owner = 31337;
            UseLayoutEvent(EventType.Layout);
            Call(Utility(), "Begin", owner);
            object first = Get(Current(), "topLevel");
            UseLayoutEvent(EventType.Repaint);
            Call(Utility(), "Begin", owner);
            Check.True(ReferenceEquals(first, Get(Current(), "topLevel")), "a repaint sees the layout's records");
            UseLayoutEvent(EventType.Layout);
            Call(Utility(), "Begin", owner);
            Check.True(!ReferenceEquals(first, Get(Current(), "topLevel")), "the next layout event builds new ones");
            Call(Utility(), "Begin", owner + 1);
            object other = Get(Current(), "topLevel");
            Call(Utility(), "SelectIDList", owner, false);
            Check.True(!ReferenceEquals(other, Get(Current(), "topLevel")), "each owner has its own");
        }

        static object ScrollGroupAround(float width, float height)
        {
            object group = Make("GUIScrollGroup");
            GUIStyle bar = new GUIStyle();
            bar.fixedHeight = 15;
            bar.fixedWidth = 15;
            Set(group, "horizontalScrollbar", bar);
            Set(group, "verticalScrollbar", bar);
            Add(group, Make("GUILayoutEntry", width, width, height, height, null));
            return group;
        }

        static void Place(object group, float width, float height)
        {
            Call(group, "CalcWidth");
            Call(group, "SetHorizontal", 0f, width);
            Call(group, "CalcHeight");
            Call(group, "SetVertical", 0f, height);
        }

        public static void AScrollGroupScrollsWhatDoesNotFit()
        {
            object wide = ScrollGroupAround(300, 200);
            Place(wide, 100, 100);
            Check.True((bool)Get(wide, "needsHorizontalScrollbar"), "too wide");
            Check.Equal(300f, F(wide, "clientWidth"), "the contents' width");
            Check.Equal(200f, F(wide, "clientHeight"), "the contents' height");
            Check.Equal(new Rect(0, 0, 100, 100), Get(wide, "rect"), "the group keeps its place");

            object fits = ScrollGroupAround(50, 50);
            Place(fits, 100, 100);
            Check.True(!(bool)Get(fits, "needsHorizontalScrollbar"), "no scrollbar");
            Check.Equal(100f, F(fits, "clientWidth"), "the whole width");
            Check.Equal(100f, F(fits, "clientHeight"), "the whole height");

            object tall = ScrollGroupAround(50, 300);
            Place(tall, 100, 100);
            Check.Equal(85f, F(tall, "clientWidth"), "room for the vertical scrollbar");
            Check.Equal(300f, F(tall, "clientHeight"), "the contents' height");
        }
    }
}
