using System;
using Object = ArdynEngine.Object;
using ArdynEngine;

namespace SpriteKitTests
{
    static class AtlasTextCases
    {
        const string kAtlas =
            "i atlas of two sprites\n" +
            "w 128\n" +
            "h 64\n" +
            "\n" +
            "~\n" +
            "n ball one\r\n" +
            "s 8 4 16 8\n" +
            "~\n" +
            "n turned\n" +
            "s 30 2 7 11\n" +
            "r 1\n" +
            "x ignored\n" +
            "~\n" +
            "n trimmed\n" +
            "s 40 0 10 10\n" +
            "o 2 3 15 13\n" +
            "~\n" +
            "s 1 1 2 2\n" +
            "~\n";

        public static void EntriesOfAnAtlasText()
        {
            Vector2 dimensions;
            string[] names;
            Rect[] regions, trims;
            Vector2[] anchors;
            bool[] rotated;
            lumoRuntimeSpriteCollection.ParseAtlasText(kAtlas, out dimensions, out names, out regions, out trims, out anchors, out rotated);
            Check.Equal(new Vector2(128f, 64f), dimensions, "dimensions");
            Check.Equal(4, names.Length, "entries");
            Check.Equal("ball one", names[0], "name with a blank");
            Check.True(regions[0] == new Rect(8f, 4f, 16f, 8f), "region " + regions[0]);
            Check.True(trims[0] == new Rect(0f, 0f, 16f, 8f), "default trim " + trims[0]);
            Check.Equal(new Vector2(8f, 4f), anchors[0], "anchor at the centre");
            Check.Equal(false, rotated[0], "not rotated");
            // A rotated entry's default trim has width and height exchanged;
            // the anchor is rounded down.
            Check.Equal(true, rotated[1], "rotated");
            Check.True(trims[1] == new Rect(0f, 0f, 11f, 7f), "rotated trim " + trims[1]);
            Check.Equal(new Vector2(5f, 3f), anchors[1], "rotated anchor");
            Check.True(trims[2] == new Rect(2f, 3f, 15f, 13f), "given trim " + trims[2]);
            Check.Equal(new Vector2(7f, 6f), anchors[2], "anchor of a given trim");
            // Name and flags are cleared by each "~".
            Check.Equal("", names[3], "name after a closed entry");
            Check.Equal(false, rotated[3], "rotation after a closed entry");
            Check.True(trims[3] == new Rect(0f, 0f, 2f, 2f), "trim after a closed entry " + trims[3]);
        }

        static void Parse(string text)
        {
            Vector2 dimensions;
            string[] names;
            Rect[] regions, trims;
            Vector2[] anchors;
            bool[] rotated;
            lumoRuntimeSpriteCollection.ParseAtlasText(text, out dimensions, out names, out regions, out trims, out anchors, out rotated);
        }

        public static void MalformedTextFailsWithFormatOrIndexErrors()
        {
            Check.Throws<FormatException>(() => Parse("w wide\n"), "a width that is no number");
            Check.Throws<FormatException>(() => Parse("~\ns 1 2 3 99999999999\n~\n"), "a number beyond an int");
            Check.Throws<IndexOutOfRangeException>(() => Parse("h\n"), "a height without a number");
            Check.Throws<IndexOutOfRangeException>(() => Parse("~\ns 1 2 3\n"), "a region of three numbers");
            Check.Throws<IndexOutOfRangeException>(() => Parse("~\nr\n"), "a rotation without a number");
            // Lines of one character, text without a header end, and no text.
            Parse("~\nn\n~\n");
            Parse("w 4\nh 4\n");
            Parse("");
        }
    }
}
