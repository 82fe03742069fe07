using System;
using System.Reflection;
using ArdynEngine;

namespace TextScripts
{
    // The text generator from C#, over the fixed font the test hands in (10
    // wide characters, lines 12 apart). Each case returns "" or what went
    // wrong.
    static class TextGeneratorCases
    {
        static Font s_Font;

        public static void Use(Font font)
        {
            s_Font = font;
        }

        static bool Populate(TextGenerator generator, string text, Font font, int mode, Vector2 extents)
        {
            MethodInfo populate =
                typeof(TextGenerator).GetMethod("Populate_Internal", BindingFlags.NonPublic | BindingFlags.Instance);
            object[] arguments = {text, font, new Color(1, 1, 1, 1), 0, 0, false, mode, 0, extents, new Vector2(0, 1)};
            return (bool)populate.Invoke(generator, arguments);
        }

        public static string FitToText()
        {
            TextGenerator generator = new TextGenerator();
            if (!Populate(generator, "AB\nCDE", s_Font, 1, new Vector2(5, 5)))
                return "no result";
            Rect extents = generator.rectExtents;
            if (extents.width != 30 || extents.height != 24)
                return "extents " + extents.width + " x " + extents.height;
            UICharInfo[] characters = new UICharInfo[generator.characterCount];
            if (generator.GetCharacters(characters) != 7)
                return "characters " + characters.Length;
            if (characters[0].cursorPos.x != 0 || characters[0].cursorPos.y != 0)
                return "first caret " + characters[0].cursorPos.x + ", " + characters[0].cursorPos.y;
            if (characters[3].cursorPos.y != -12)
                return "second line's caret at " + characters[3].cursorPos.y;
            UILineInfo[] lines = new UILineInfo[generator.lineCount];
            if (generator.GetLines(lines) != 2 || lines[1].startCharIdx != 3 || lines[1].height != 12)
                return "lines";
            generator.Dispose();
            generator.Dispose();
            return "";
        }

        public static string TenOfFortyVertices()
        {
            TextGenerator generator = new TextGenerator();
            if (!Populate(generator, "ABCDEFGHI", s_Font, 0, new Vector2(1000, 100)))
                return "no result";
            if (generator.vertexCount != 40)
                return "vertex count " + generator.vertexCount;
            UIVertex[] ten = new UIVertex[10];
            int copied = generator.GetVerts(ten);
            if (copied != 10)
                return "copied " + copied;
            if (ten[4].position.x != 10 || ten[6].position.y != -12 || ten[0].color.a != 255)
                return "second quad at " + ten[4].position.x + ", " + ten[6].position.y;
            generator.Dispose();
            return "";
        }

        public static string NoFontGivesNothing()
        {
            TextGenerator generator = new TextGenerator();
            if (Populate(generator, "text", null, 0, new Vector2(100, 100)))
                return "a result without a font";
            if (generator.vertexCount != 0 || generator.characterCount != 0 || generator.lineCount != 0)
                return "counts without a result";
            generator.Dispose();
            return "";
        }

        public static string DisposedGeneratorsRaise()
        {
            TextGenerator generator = new TextGenerator();
            generator.Dispose();
            try
            {
                int count = generator.vertexCount;
                return "no exception, count " + count;
            }
            catch (NullReferenceException e)
            {
                return e.Message == "GetRef" ? "" : "message " + e.Message;
            }
        }

        public static string EngineListsGrowByDoubling()
        {
            EngineList<UIVertex> list = new EngineList<UIVertex>(0);
            list.Resize(5, false);
            if (list.GetBuffer().Length != 8 || list.Count != 5)
                return "capacity " + list.GetBuffer().Length + ", count " + list.Count;
            return "";
        }
    }
}
