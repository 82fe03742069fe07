using System;
using Object = ArdynEngine.Object;
using ArdynEngine;

namespace SpriteKitTests
{
    static class SystemCases
    {
        public static void VariantRuleFallsBackToTheFirstGuid()
        {
            string[] names = { "1x", "2x", "4x" };
            string[] guids = { "g1", "", "g4" };
            try
            {
                var cases = new[] {
                    new { current = "", guid = "g1" },
                    new { current = "2x", guid = "g1" },
                    new { current = "4x", guid = "g4" },
                    new { current = "4X", guid = "g1" },
                    new { current = "8x", guid = "g1" },
                };
                foreach (var c in cases)
                {
                    lumoSystem.CurrentPlatform = c.current;
                    Check.Equal(c.current, lumoSystem.CurrentPlatform, "current platform");
                    Check.Equal(c.guid, lumoSystem.VariantGuid(names, guids), "variant of '" + c.current + "'");
                }
            }
            finally
            {
                lumoSystem.CurrentPlatform = "";
            }
        }

        public static void TableLookupsTakeTheFirstRowAndSkipNullRows()
        {
            lumoSystem system = ScriptableObject.CreateInstance<lumoSystem>();
            try
            {
                system.resourceTable = new lumoResourceTableEntry[] { null, Row("font", "first"), Row("font", "second"), Row("other", "third") };
                Check.Equal("first", system.FindGuidByName("font"), "two rows of one name");
                Check.Equal("third", system.FindGuidByName("other"), "after a null row");
                Check.Equal(null, system.FindGuidByName("Font"), "names compare case-sensitively");
                // No holder for the GUID in the resources folder: nothing, and
                // no message.
                using (KitLog log = new KitLog())
                {
                    Check.Equal(null, system.LoadResourceByNameInternal<Texture2D>("font"), "a missing holder");
                    Check.Equal(null, system.LoadResourceByNameInternal<Texture2D>("nothing"), "a missing name");
                    Check.Equal(0, log.Errors.Count + log.Messages.Count, "messages");
                }
            }
            finally
            {
                Object.DestroyImmediate(system);
            }
        }

        static lumoResourceTableEntry Row(string name, string guid)
        {
            lumoResourceTableEntry row = new lumoResourceTableEntry();
            row.name = name;
            row.guid = guid;
            return row;
        }

        // The test data has no system asset: asking whether one is present
        // makes none, asking for the instance makes one with the defaults.
        public static void SystemAssetIsMadeOnlyWhenAskedFor()
        {
            // One an earlier case asked for goes first: the question is
            // what a process without one does.
            lumoSystem earlier = lumoSystem.InstanceIfPresent;
            if (earlier != null)
                Object.DestroyImmediate(earlier);
            int before = Object.FindObjectsOfType(typeof(lumoSystem)).Length;
            Check.Equal(null, lumoSystem.InstanceIfPresent, "present");
            Check.Equal(null, lumoSystem.GetAssetPlatform("1x"), "platform without a system asset");
            Check.Equal(before, Object.FindObjectsOfType(typeof(lumoSystem)).Length, "assets after asking");

            lumoSystem system = lumoSystem.Instance;
            Check.True(system != null, "made");
            Check.True(ReferenceEquals(system, lumoSystem.Instance), "made once");
            Check.Equal(3, system.platforms.Length, "platforms");
            float[] scales = { 1f, 2f, 4f };
            for (int i = 0; i < 3; ++i)
            {
                Check.Equal(scales[i], system.platforms[i].scale, "scale " + i);
                Check.Equal(2, system.platforms[i].name.Length, "name length " + i);
            }
            Check.Equal(0, system.resourceTable.Length, "table");
            Check.True(ReferenceEquals(system.platforms[1], lumoSystem.GetAssetPlatform(system.platforms[1].name)), "platform by name");
            Check.Equal(null, lumoSystem.GetAssetPlatform("nope"), "unknown platform");
            Check.Equal(null, lumoSystem.LoadResourceByGUID<Texture2D>("0123"), "load without a holder");
        }
    }
}
