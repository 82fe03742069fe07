using System;
using ArdynEngine;

namespace KitFuzz
{
    // Reads fuzzed text as a kit atlas description. The only refusals the
    // reader may give are the runtime's format and index-out-of-range
    // errors; anything else it throws escapes to the fuzzer. What it accepts
    // gives one entry per sprite in every list.
    public static class AtlasText
    {
        public static int Read(string text)
        {
            Vector2 size;
            string[] names;
            Rect[] regions, trims;
            Vector2[] anchors;
            bool[] rotated;
            try
            {
                lumoRuntimeSpriteCollection.ParseAtlasText(text, out size, out names, out regions, out trims, out anchors, out rotated);
            }
            catch (FormatException)
            {
                return 1;
            }
            catch (IndexOutOfRangeException)
            {
                return 1;
            }
            int count = names.Length;
            if (regions.Length != count || trims.Length != count || anchors.Length != count || rotated.Length != count)
                throw new InvalidOperationException("the lists of an accepted atlas text differ in length");
            return 0;
        }
    }
}
