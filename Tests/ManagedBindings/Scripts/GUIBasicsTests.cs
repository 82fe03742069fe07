using System;
using System.Collections;
using System.Reflection;
using ArdynEngine;

namespace BindingTests
{
    // The managed GUI's events, contents, styles and skins, and the host's
    // calls of script methods by name.
    static class GUIBasicsTests
    {
        const BindingFlags kAny = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static | BindingFlags.Instance;

        static object Call(Type type, object target, string name, Type[] signature, params object[] arguments)
        {
            MethodInfo method = signature != null ? type.GetMethod(name, kAny, null, signature, null) : type.GetMethod(name, kAny);
            try
            {
                return method.Invoke(target, arguments);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        struct KeyCase
        {
            public string description;
            public EventModifiers modifiers;
            public int keyCode;
            public char character;
            public KeyCase(string description, EventModifiers modifiers, int keyCode, char character)
            {
                this.description = description;
                this.modifiers = modifiers;
                this.keyCode = keyCode;
                this.character = character;
            }
        }

        public static void KeyEventsFromDescriptions()
        {
            KeyCase[] cases = {
                new KeyCase("&^q", EventModifiers.Alt | EventModifiers.Control, 113, '\0'),
                new KeyCase("%x", EventModifiers.Command, 120, '\0'),
                new KeyCase("#[enter]", EventModifiers.Shift, (int)KeyCode.KeypadEnter, '\n'),
                new KeyCase("up", EventModifiers.FunctionKey, 273, '\0'),
                new KeyCase("^PGDOWN", EventModifiers.Control | EventModifiers.FunctionKey, (int)KeyCode.PageDown, '\0'),
                new KeyCase("f12", EventModifiers.FunctionKey, (int)KeyCode.F12, '\0'),
                new KeyCase("[7]", EventModifiers.None, (int)KeyCode.Keypad7, '7'),
                new KeyCase("space", EventModifiers.None, 32, ' '),
                new KeyCase("a", EventModifiers.None, 97, 'a'),
                new KeyCase("leftshift", EventModifiers.None, (int)KeyCode.LeftShift, '\0'),
                new KeyCase("nosuchkeyanywhere", EventModifiers.None, 0, '\0'),
            };
            foreach (KeyCase c in cases)
            {
                Event e = Event.KeyboardEvent(c.description);
                Check.Equal(EventType.KeyDown, e.rawType, c.description + " type");
                Check.Equal(c.modifiers, e.modifiers, c.description + " modifiers");
                Check.Equal(c.keyCode, (int)e.keyCode, c.description + " key code");
                Check.Equal(c.character, e.character, c.description + " character");
            }
            // The space clears a function-key flag the event already had.
            Event space = new Event();
            space.modifiers = EventModifiers.FunctionKey | EventModifiers.Shift;
            Call(typeof(Event), space, "SetKey", null, ' ', KeyCode.Space, EventModifiers.None, EventModifiers.FunctionKey);
            Check.Equal(EventModifiers.Shift, space.modifiers, "function key removed");
        }

        public static void EventsCompareByKeyOrPosition()
        {
            Call(typeof(Event), null, "Internal_MakeMasterEventCurrent", null);
            Event master = Event.current;
            Check.True(master != null, "a master event exists");
            Event.current = new Event();
            Check.True(!ReferenceEquals(master, Event.current), "another event");
            Event.current = null;
            Check.True(ReferenceEquals(master, Event.current), "the master event again");

            Event numeric = new Event();
            numeric.modifiers = EventModifiers.Shift | EventModifiers.FunctionKey;
            numeric.numeric = true;
            Check.Equal(16 | 1 | 64, (int)numeric.modifiers, "numeric sets the bit of 16 and nothing else");
            Check.True(numeric.numeric && numeric.shift && !numeric.capsLock, "read back");
            numeric.numeric = false;
            Check.Equal(EventModifiers.Shift | EventModifiers.FunctionKey, numeric.modifiers, "and clears it only");

            Event repaint = new Event();
            repaint.type = EventType.Repaint;
            Event another = new Event();
            another.type = EventType.Repaint;
            Check.True(!repaint.Equals(another), "two repaints are never equal");

            Event first = Event.KeyboardEvent("^q");
            Event second = Event.KeyboardEvent("^q");
            second.character = 'z';
            Check.True(first.Equals(second), "equal key code and modifiers, other characters");
            Check.Equal(first.GetHashCode(), second.GetHashCode(), "equal hashes");
            Check.Equal(113 * 37 | (int)EventModifiers.Control, first.GetHashCode(), "key code times 37 or the modifiers");
            Check.True(!first.Equals(Event.KeyboardEvent("&q")), "other modifiers");

            Event used = Event.KeyboardEvent("a");
            Check.True(used.isKey, "a key event");
            used.Use();
            Check.True(!used.isKey, "a used event is no key event");
            Check.Equal(EventType.Used, used.type, "used");
        }

        public static void ADisabledGUIIgnoresKeysAndMice()
        {
            EventType[] types = { EventType.KeyDown, EventType.KeyUp, EventType.MouseDown, EventType.MouseDrag };
            bool enabled = GUI.enabled;
            GUI.enabled = false;
            try
            {
                foreach (EventType type in types)
                {
                    Event e = new Event();
                    e.type = type;
                    Check.Equal(EventType.Ignore, e.type, type + " reads ignore");
                    Check.Equal(type, e.rawType, type + " keeps its stored type");
                }
                Event repaint = new Event();
                repaint.type = EventType.Repaint;
                Check.Equal(EventType.Repaint, repaint.type, "a repaint stays");
            }
            finally
            {
                GUI.enabled = enabled;
            }
        }

        public static void ContentsHashAndShare()
        {
            Check.Equal(0, Call(typeof(GUIContent), new GUIContent((string)null), "get_hash", null), "null text");
            Check.Equal(0, Call(typeof(GUIContent), new GUIContent(""), "get_hash", null), "empty text");
            Check.Equal(unchecked("OK".GetHashCode() * 37), Call(typeof(GUIContent), new GUIContent("OK"), "get_hash", null), "a text");
            Check.Equal(Call(typeof(GUIContent), new GUIContent("same"), "get_hash", null),
                        Call(typeof(GUIContent), new GUIContent("same", "tip"), "get_hash", null), "equal texts");

            Type[] byText = { typeof(string) };
            object a = Call(typeof(GUIContent), null, "Temp", byText, "first");
            object b = Call(typeof(GUIContent), null, "Temp", byText, "second");
            Check.True(ReferenceEquals(a, b), "one shared content");
            Check.Equal("second", ((GUIContent)b).text, "holding the second text");
            GUIContent[] many = (GUIContent[])Call(typeof(GUIContent), null, "Temp", new Type[] { typeof(string[]) },
                                                   new object[] { new string[] { "x", "y" } });
            Check.Equal("y", many[1].text, "a new content per text");
            Check.True(!ReferenceEquals(many[0], a), "not the shared one");
            Check.Throws<NullReferenceException>(
                () => Call(typeof(GUIContent), null, "Temp", new Type[] { typeof(string[]) }, new object[] { null }),
                "a null array");
            Call(typeof(GUIContent), null, "ClearStaticCache", null);
            Check.Equal(null, ((GUIContent)a).text, "cleared");
        }

        static GUISkin NewSkin()
        {
            return ScriptableObject.CreateInstance<GUISkin>();
        }

        public static void SkinsFindStylesByNameInAnyCase()
        {
            GUISkin skin = NewSkin();
            GUIStyle custom = new GUIStyle();
            custom.name = "Fancy Label";
            skin.customStyles = new GUIStyle[] { null, custom };
            Check.True(ReferenceEquals(custom, skin.FindStyle("fancy label")), "custom, lower case");
            Check.True(ReferenceEquals(custom, skin.GetStyle("FANCY LABEL")), "custom, upper case");
            Check.True(ReferenceEquals(skin.button, skin.FindStyle("Button")), "built-in by its name");
            Check.True(ReferenceEquals(skin.verticalScrollbarUpButton, skin.GetStyle("VERTICALSCROLLBARUPBUTTON")),
                       "built-in in upper case");
            Check.Equal("button", skin.button.name, "a built-in style takes its name");
            Check.Equal(null, skin.FindStyle("nothing like it"), "an unknown name");
            int count = 0;
            foreach (object style in skin)
                ++count;
            Check.Equal(21, count, "the built-in styles and the custom one");
            // Every built-in name is distinct from the others ignoring case.
            ArrayList seen = new ArrayList();
            foreach (GUIStyle style in skin)
            {
                Check.True(!seen.Contains(style.name.ToLowerInvariant()), "distinct " + style.name);
                seen.Add(style.name.ToLowerInvariant());
            }
        }

        // The native test counts the warnings and reads the error style.
        public static void UnknownStylesGiveTheErrorStyle()
        {
            GUISkin skin = NewSkin();
            GUIStyle first = skin.GetStyle("missing");
            GUIStyle second = skin.GetStyle("also missing");
            Check.True(ReferenceEquals(first, second), "one error style");
            Check.True(first.stretchHeight, "it stretches in height");
        }

        // The native test counts the message.
        public static void ApplyWithoutCustomStyles()
        {
            GUISkin skin = NewSkin();
            skin.customStyles = null;
            Check.True(ReferenceEquals(skin.label, skin.FindStyle("label")), "the built-in styles are mapped");
        }

        public static void DrawCursorOnlyWhenRepainting()
        {
            GUIStyle style = new GUIStyle();
            Event saved = Event.current;
            try
            {
                Event layout = new Event();
                layout.type = EventType.Layout;
                Event.current = layout;
                // Outside repaint it returns before it needs a GUI pass.
                style.DrawCursor(new Rect(0, 0, 50, 20), new GUIContent("text"), 1, 2);
                Event repaint = new Event();
                repaint.type = EventType.Repaint;
                Event.current = repaint;
                Check.Throws<ArgumentException>(() => style.DrawCursor(new Rect(0, 0, 50, 20), new GUIContent("text"), 1, 2),
                                                "a repaint reads the skin, only inside a GUI pass");
            }
            finally
            {
                Event.current = saved;
            }
        }

        class Target
        {
            public int calls;
            public object last;
            void Private() { ++calls; }
            void WithArgument(int value) { ++calls; last = value; }
            static int s_StaticCalls;
            static void Static() { ++s_StaticCalls; }
            public static int StaticCalls { get { return s_StaticCalls; } }
        }

        static Type SetupCoroutineType()
        {
            return typeof(MonoBehaviour).Assembly.GetType("ArdynEngine.SetupCoroutine");
        }

        public static void MethodsByName()
        {
            Type setup = SetupCoroutineType();
            Check.True(setup != null && !setup.IsPublic, "internal to the engine");
            Target target = new Target();
            Call(setup, null, "InvokeMember", null, target, "Private", null);
            Check.Equal(1, target.calls, "a private instance method");
            Check.Throws<MissingMethodException>(() => Call(setup, null, "InvokeMember", null, target, "Static", null),
                                                 "a static method by InvokeMember");
            Check.Throws<MissingMethodException>(() => Call(setup, null, "InvokeStatic", null, typeof(Target), "Private", null),
                                                 "an instance method by InvokeStatic");
            int before = Target.StaticCalls;
            Call(setup, null, "InvokeStatic", null, typeof(Target), "Static", null);
            Check.Equal(before + 1, Target.StaticCalls, "a static method");
            Call(setup, null, "InvokeMember", null, target, "WithArgument", 5);
            Check.Equal(5, target.last, "with its argument");
            Check.Throws<MissingMethodException>(() => Call(setup, null, "InvokeMember", null, target, "WithArgument", null),
                                                 "a null argument calls without arguments");
        }
    }
}
