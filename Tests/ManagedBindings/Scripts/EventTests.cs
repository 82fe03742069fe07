using System;
using System.Reflection;
using ArdynEngine;

namespace BindingTests
{
    // Events and rectangle offsets over their native records.
    static class EventTests
    {
        public static void ANewEventHoldsAnIgnoreRecord()
        {
            Event e = new Event();
            Check.Equal(EventType.Ignore, e.rawType, "type 11");
            Check.Equal(new Vector2(0, 0), e.mousePosition, "position");
            Check.Equal(0, e.button, "button");
            Check.Equal(0, e.clickCount, "click count");
            Check.Equal('\0', e.character, "character");
            Check.Equal(KeyCode.None, e.keyCode, "key code");
            Check.Equal("", e.commandName, "no command name");
            e.Use();
            Check.Equal(EventType.Used, e.rawType, "Use makes it used");
        }

        public static void FieldsRoundTrip()
        {
            Event e = new Event();
            e.type = EventType.KeyDown;
            e.mousePosition = new Vector2(3.5f, -2f);
            e.delta = new Vector2(0.25f, 8f);
            e.button = 1;
            e.modifiers = EventModifiers.Shift | EventModifiers.Alt;
            e.pressure = 0.75f;
            e.clickCount = 2;
            e.character = 'é';
            e.keyCode = KeyCode.Space;
            e.commandName = "Copy";
            Check.Equal(EventType.KeyDown, e.rawType, "type");
            Check.Equal(new Vector2(3.5f, -2f), e.mousePosition, "position");
            Check.Equal(new Vector2(0.25f, 8f), e.delta, "delta");
            Check.Equal(1, e.button, "button");
            Check.Equal(EventModifiers.Shift | EventModifiers.Alt, e.modifiers, "modifiers");
            Check.Equal(0.75f, e.pressure, "pressure");
            Check.Equal(2, e.clickCount, "click count");
            Check.Equal('é', e.character, "character");
            Check.Equal(KeyCode.Space, e.keyCode, "key code");
            Check.Equal("Copy", e.commandName, "command name");
        }

        public static void ACopyKeepsItsOwnRecord()
        {
            Event source = new Event();
            source.commandName = "Paste";
            source.button = 3;
            Event copy = new Event(source);
            Check.Equal("Paste", copy.commandName, "the command name is copied");
            copy.commandName = "Cut";
            copy.button = 4;
            copy.Use();
            Check.Equal("Paste", source.commandName, "the source keeps its name");
            Check.Equal(3, source.button, "and its button");
            Check.Equal(EventType.Ignore, source.rawType, "and its type");
            Check.Throws<ArgumentException>(() => new Event((Event)null), "a null source");
        }

        // The native test set the GUI state enabled, with the mouse outside the clip area and
        // without a hot control.
        public static void TheTypeIsFilteredByTheGUIState()
        {
            Event e = new Event();
            e.type = EventType.MouseDown;
            Check.Equal(EventType.MouseDown, e.rawType, "stored");
            Check.Equal(EventType.Ignore, e.type, "pointer events outside the clip area are filtered");
            e.type = EventType.KeyDown;
            Check.Equal(EventType.KeyDown, e.type, "keys pass");
            Check.Equal(EventType.KeyDown, e.GetTypeForControl(7), "no hot control");
        }

        public static void TheTypeOfADisabledGUI()
        {
            Event e = new Event();
            e.type = EventType.MouseDown;
            Check.Equal(EventType.Ignore, e.type, "type 0 reads as 11");
            e.type = EventType.Repaint;
            Check.Equal(EventType.Repaint, e.type, "type 7 passes");
        }

        public static void PopEventOnAnEmptyQueueLeavesTheEventAlone()
        {
            Event e = new Event();
            e.button = 9;
            Check.Equal(false, Event.PopEvent(e), "nothing queued");
            Check.Equal(9, e.button, "unchanged");
            Check.Equal(EventType.Ignore, e.rawType, "still ignore");
            Check.Throws<NullReferenceException>(() => Event.PopEvent(null), "a null event");
        }

        // The native test queued a key-down event with a command name.
        public static void PopEventTakesTheOldestQueuedEvent()
        {
            Event e = new Event();
            Check.Equal(true, Event.PopEvent(e), "one queued");
            Check.Equal(EventType.KeyDown, e.rawType, "its type");
            Check.Equal(KeyCode.Return, e.keyCode, "its key");
            Check.Equal("Submit", e.commandName, "its command name");
            Check.Equal(false, Event.PopEvent(e), "then empty");
        }

        // A record address that the engine did not hand out is never used.
        public static void AnAddressFromAScriptIsRefused()
        {
            ConstructorInfo byPointer = typeof(Event).GetConstructor(BindingFlags.NonPublic | BindingFlags.Instance, null,
                                                                     new Type[] { typeof(IntPtr) }, null);
            Check.True(byPointer != null, "the engine's constructor");
            Event forged = (Event)byPointer.Invoke(new object[] { new IntPtr(0x12345678) });
            NullReferenceException e = Check.Throws<NullReferenceException>(() => { EventType t = forged.rawType; }, "no record");
            Check.Equal("GetRef", e.Message, "the record's message");
            MethodInfo setNative = typeof(Event).GetMethod("Internal_SetNativeEvent", BindingFlags.NonPublic | BindingFlags.Static);
            setNative.Invoke(null, new object[] { new IntPtr(0x12345678) });
        }

        public static void RectOffsetsStartAtZero()
        {
            RectOffset offset = new RectOffset();
            Check.Equal(0, offset.left, "left");
            Check.Equal(0, offset.right, "right");
            Check.Equal(0, offset.top, "top");
            Check.Equal(0, offset.bottom, "bottom");
            offset.left = 3;
            offset.right = 4;
            offset.top = -1;
            offset.bottom = 6;
            Check.Equal(7, offset.horizontal, "left + right");
            Check.Equal(5, offset.vertical, "top + bottom");
        }
    }
}
