using System;
using System.Reflection;
using ArdynEngine;

namespace BindingTests
{
    // The text editor's word functions, edits, selection moves, key table
    // and drawing.
    static class TextEditorTests
    {
        const BindingFlags kAny = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static | BindingFlags.Instance;

        static TextEditor Editor(string text, int pos, int selectPos)
        {
            TextEditor editor = new TextEditor();
            editor.content.text = text;
            editor.pos = pos;
            editor.selectPos = selectPos;
            editor.position = new Rect(0, 0, 200, 40);
            return editor;
        }

        static object Call(object target, string name, params object[] arguments)
        {
            try
            {
                return target.GetType().GetMethod(name, kAny).Invoke(target, arguments);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        public static void WordFunctions()
        {
            object[][] cases = {
                new object[] { "go, now\tok", "FindStartOfNextWord", new int[] { 0, 2, 3, 4, 7, 10 }, new int[] { 2, 4, 4, 7, 8, 10 } },
                new object[] { "go, now\tok", "FindEndOfPreviousWord", new int[] { 10, 8, 4, 2, 0 }, new int[] { 8, 7, 2, 0, 0 } },
                new object[] { "don't go", "FindStartOfNextWord", new int[] { 0 }, new int[] { 6 } },
                new object[] { "a\nb", "FindStartOfNextWord", new int[] { 1 }, new int[] { 2 } },
                new object[] { "ab   cd", "FindEndOfPreviousWord", new int[] { 5 }, new int[] { 0 } },
            };
            foreach (object[] c in cases)
            {
                TextEditor editor = Editor((string)c[0], 0, 0);
                int[] from = (int[])c[2];
                int[] to = (int[])c[3];
                for (int i = 0; i < from.Length; ++i)
                    Check.Equal(to[i], Call(editor, (string)c[1], from[i]), c[1] + " of '" + c[0] + "' at " + from[i]);
            }
        }

        public static void EditsAtTheEdges()
        {
            TextEditor atEnd = Editor("abc", 3, 3);
            Check.True(!atEnd.Delete(), "delete at the end");
            Check.Equal("abc", atEnd.content.text, "keeps the text");
            TextEditor atStart = Editor("abc", 0, 0);
            Check.True(!atStart.Backspace(), "backspace at the start");
            TextEditor selected = Editor("abcdef", 4, 1);
            Check.True(selected.Delete(), "a selection is deleted");
            Check.Equal("aef", selected.content.text, "the selected part");
            Check.Equal(1, selected.pos, "at the lower index");
            TextEditor words = Editor("one two", 7, 7);
            Check.True(words.DeleteWordBack(), "a word back");
            Check.Equal("one ", words.content.text, "the last word");
            TextEditor lines = Editor("one\ntwo", 6, 6);
            Check.True(lines.DeleteLineBack(), "the line back");
            Check.Equal("one\no", lines.content.text, "to the line feed");
        }

        public static void SelectionMoves()
        {
            int[] starts = { 0, 1 };
            foreach (int start in starts)
            {
                TextEditor editor = Editor("a\nbc\nd", start, 4);
                editor.SelectParagraphBackward();
                Check.Equal(0, editor.pos, "from " + start);
                Check.Equal(4, editor.selectPos, "the anchor stays, from " + start);
            }
            TextEditor beyond = Editor("abc", 7, 1);
            Check.Equal("bc", beyond.SelectedText, "indexes beyond the text are lowered");
            Check.Equal(3, beyond.pos, "lowered");
            TextEditor apostrophe = Editor("don't go", 1, 1);
            apostrophe.SelectCurrentWord();
            Check.Equal("don't", apostrophe.SelectedText, "one word with its apostrophe");
        }

        static string Buffer
        {
            get { return (string)typeof(GUIUtility).GetProperty("systemCopyBuffer", kAny).GetValue(null, null); }
            set { typeof(GUIUtility).GetProperty("systemCopyBuffer", kAny).SetValue(null, value, null); }
        }

        public static void PasteAndCopy()
        {
            string saved = Buffer;
            try
            {
                Buffer = "";
                TextEditor editor = Editor("hello", 1, 3);
                Check.True(!editor.Paste(), "an empty buffer");
                Check.Equal(1, editor.pos, "the selection stays");
                Check.Equal(3, editor.selectPos, "the selection stays");
                editor.Copy();
                Check.Equal("el", Buffer, "copied");
                TextEditor secret = Editor("hidden", 0, 6);
                secret.isPasswordField = true;
                Check.True(!secret.Cut(), "no cut from a password");
                Check.Equal("el", Buffer, "nor a copy");
                TextEditor target = Editor("xy", 1, 1);
                Check.True(target.Paste(), "pasted");
                Check.Equal("xely", target.content.text, "at the cursor");
                Check.Equal(3, target.pos, "after the pasted text");
            }
            finally
            {
                Buffer = saved;
            }
        }

        // This player reports platform 8: the home key is the graphical line
        // start whatever caps lock says.
        public static void TheKeyTableOfThisPlatform()
        {
            Check.Equal(8, Application.platform, "the platform code");
            EventModifiers[] locks = { EventModifiers.None, EventModifiers.CapsLock };
            foreach (EventModifiers capsLock in locks)
            {
                TextEditor editor = Editor("first line", 6, 6);
                Event home = Event.KeyboardEvent("home");
                home.modifiers |= capsLock;
                EventModifiers before = home.modifiers;
                Check.True(editor.HandleKeyEvent(home), "home is known, " + capsLock);
                Check.Equal(before, home.modifiers, "the modifiers are left alone, " + capsLock);
            }
            TextEditor words = Editor("one two", 0, 0);
            Check.True(words.HandleKeyEvent(Event.KeyboardEvent("&right")), "alt right");
            Check.Equal(4, words.pos, "to the start of the next word");
            Check.True(!words.HandleKeyEvent(Event.KeyboardEvent("f5")), "an unknown key");
        }

        static GUIStyle s_Monospace;

        static TextEditor OnMonospace(string text, int pos, int selectPos)
        {
            TextEditor editor = Editor(text, pos, selectPos);
            editor.style = s_Monospace;
            editor.position = new Rect(0, 0, 200, 100);
            return editor;
        }

        static void SetDefaultFont(Font font)
        {
            typeof(GUIStyle).GetMethod("SetDefaultFont", kAny).Invoke(null, new object[] { font });
        }

        // A style without a font of its own over the test's font as the
        // default, and the geometry the moves rely on.
        public static void TheMonospaceGeometry(Font font)
        {
            SetDefaultFont(font);
            s_Monospace = new GUIStyle();
            Rect rect = new Rect(0, 0, 200, 100);
            GUIContent content = new GUIContent("abc\ndef\nghi");
            Check.Equal(new Vector2(10, 40), s_Monospace.GetCursorPixelPosition(rect, content, 9), "the third line");
            Check.Equal(5, s_Monospace.GetCursorStringIndex(rect, content, new Vector2(10, 25)), "the second line");
        }

        public static void ForgetTheMonospaceFont()
        {
            SetDefaultFont(null);
        }

        public static void MovesUpFromTheHigherIndexAndDownFromTheLower()
        {
            // Each case: pos, select pos, the index after the move.
            int[][] ups = { new int[] { 1, 9, 5 }, new int[] { 9, 1, 5 }, new int[] { 6, 6, 2 }, new int[] { 2, 2, 0 } };
            foreach (int[] c in ups)
            {
                TextEditor editor = OnMonospace("abc\ndef\nghi", c[0], c[1]);
                editor.MoveUp();
                Check.Equal(c[2], editor.pos, "up from " + c[0] + ", " + c[1]);
                Check.Equal(c[2], editor.selectPos, "no selection after up from " + c[0] + ", " + c[1]);
            }
            int[][] downs = { new int[] { 1, 9, 5 }, new int[] { 9, 1, 5 }, new int[] { 6, 6, 10 }, new int[] { 10, 10, 11 } };
            foreach (int[] c in downs)
            {
                TextEditor editor = OnMonospace("abc\ndef\nghi", c[0], c[1]);
                editor.MoveDown();
                Check.Equal(c[2], editor.pos, "down from " + c[0] + ", " + c[1]);
                Check.Equal(c[2], editor.selectPos, "no selection after down from " + c[0] + ", " + c[1]);
            }
        }

        // The home key moves to the start of the line shown, not of the text.
        public static void HomeGoesToTheGraphicalLineStart()
        {
            EventModifiers[] locks = { EventModifiers.None, EventModifiers.CapsLock };
            foreach (EventModifiers capsLock in locks)
            {
                TextEditor editor = OnMonospace("first\nsecond", 9, 9);
                Event home = Event.KeyboardEvent("home");
                home.modifiers |= capsLock;
                Check.True(editor.HandleKeyEvent(home), "home is known, " + capsLock);
                Check.Equal(6, editor.pos, "the second line's start, " + capsLock);
                Check.Equal(6, editor.selectPos, "no selection, " + capsLock);
            }
        }

        // A paragraph drag that reaches index 0 or 1 selects from the start;
        // the drag began just after a line feed, where the anchor goes back to.
        public static void ParagraphDragsNearTheStart()
        {
            float[] xs = { 0, 10 };
            foreach (float x in xs)
            {
                TextEditor editor = OnMonospace("abc\ndef\nghi", 4, 4);
                editor.MouseDragSelectsWholeWords(true);
                editor.DblClickSnap(TextEditor.DblClickSnapping.PARAGRAPHS);
                editor.SelectToPosition(new Vector2(x, 5));
                Check.Equal(0, editor.pos, "to the start from x " + x);
                Check.Equal(3, editor.selectPos, "the line feed before the paragraph pressed, from x " + x);
            }
        }

        public static void DrawingLeavesTheEditorAsItWas()
        {
            Event saved = Event.current;
            try
            {
                Event layout = new Event();
                layout.type = EventType.Layout;
                Event.current = layout;
                TextEditor editor = Editor("kept", 1, 3);
                editor.style = new GUIStyle();
                editor.style.contentOffset = new Vector2(3, 4);
                editor.scrollOffset = new Vector2(10, 0);
                editor.DrawCursor("shown");
                Check.Equal("kept", editor.content.text, "the text");
                Check.Equal(new Vector2(3, 4), editor.style.contentOffset, "the content offset");
            }
            finally
            {
                Event.current = saved;
            }
        }
    }
}
