using System;
using System.Collections.Generic;
using System.Reflection;
using ArdynEngine;

namespace TextScripts
{
    // The managed side of fonts and of the text generator: the vertex
    // estimate, the rebuild slot, the settings' equality and the generator's
    // cache, over the fixed bitmap font the test hands in. Each case returns
    // "" or what went wrong.
    static class CachedGenerationCases
    {
        const BindingFlags kAny = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance;
        static Font s_Font;

        public static void Use(Font font)
        {
            s_Font = font;
        }

        public static string VertexEstimates()
        {
            string[] texts = { "", "abc", "0123456789" };
            int[] expected = { 4, 16, 44 };
            for (int i = 0; i < texts.Length; ++i)
                if (Font.GetMaxVertsForString(texts[i]) != expected[i])
                    return "'" + texts[i] + "' gives " + Font.GetMaxVertsForString(texts[i]);
            try
            {
                Font.GetMaxVertsForString(null);
                return "no error for null";
            }
            catch (NullReferenceException)
            {
            }
            return "";
        }

        static void Notify(Font font)
        {
            MethodInfo invoke = typeof(Font).GetMethod("InvokeFontTextureRebuildCallback_Internal", kAny);
            invoke.Invoke(font, null);
        }

        public static string TheRebuildSlot()
        {
            List<string> calls = new List<string>();
            s_Font.textureRebuildHandler += () => calls.Add("first");
            s_Font.textureRebuildHandler += () => calls.Add("second");
            Notify(s_Font);
            if (string.Join(",", calls.ToArray()) != "first,second")
                return "handlers ran as " + string.Join(",", calls.ToArray());
            Font.FontTextureRebuildCallback third = () => calls.Add("third");
            s_Font.textureRebuildCallback = third;
            calls.Clear();
            Notify(s_Font);
            if (string.Join(",", calls.ToArray()) != "third")
                return "setting the slot kept " + string.Join(",", calls.ToArray());
            s_Font.textureRebuildHandler -= third;
            s_Font.textureRebuildHandler += () => calls.Add("fourth");
            s_Font.textureRebuildCallback = null;
            calls.Clear();
            Notify(s_Font);
            if (calls.Count != 0 || s_Font.textureRebuildCallback != null)
                return "null kept " + string.Join(",", calls.ToArray());
            return "";
        }

        static int Capacity<T>(TextGenerator generator, string field) where T : struct
        {
            EngineList<T> list = (EngineList<T>)typeof(TextGenerator).GetField(field, kAny).GetValue(generator);
            return list.GetBuffer().Length;
        }

        public static string ListCapacities()
        {
            TextGenerator[] generators = { new TextGenerator(10), new TextGenerator() };
            int[,] expected = { { 44, 11, 20 }, { 204, 51, 20 } };
            for (int i = 0; i < generators.Length; ++i)
            {
                int verts = Capacity<UIVertex>(generators[i], "m_Verts");
                int characters = Capacity<UICharInfo>(generators[i], "m_Characters");
                int lines = Capacity<UILineInfo>(generators[i], "m_Lines");
                if (verts != expected[i, 0] || characters != expected[i, 1] || lines != expected[i, 2])
                    return "generator " + i + ": " + verts + ", " + characters + ", " + lines;
                generators[i].Dispose();
            }
            return "";
        }

        static TextGenerationSettings Settings()
        {
            TextGenerationSettings settings = new TextGenerationSettings();
            settings.font = s_Font;
            settings.color = new Color(0.5f, 0.25f, 1f, 1f);
            settings.extents = new Vector2(1000, 100);
            settings.pivot = new Vector2(0, 1);
            return settings;
        }

        public static string SettingsEquality()
        {
            TextGenerationSettings a = Settings();
            TextGenerationSettings b = Settings();
            b.color = new Color(0.5f + 0.0005f, 0.25f, 1f, 1f);
            if (!a.Equals(b))
                return "colours equal as bytes differ";
            b.extents = new Vector2(1000.00001f, 100);
            if (!a.Equals(b))
                return "nearly equal extents differ";
            TextGenerationSettings[] changes = { Settings(), Settings(), Settings(), Settings(), Settings(), Settings() };
            changes[0].color = new Color(0.51f, 0.25f, 1f, 1f);
            changes[1].fontSize = 3;
            changes[2].textAnchor = 4;
            changes[3].layoutFlag = true;
            changes[4].pivot = new Vector2(0.5f, 1);
            changes[5].font = null;
            for (int i = 0; i < changes.Length; ++i)
                if (a.Equals(changes[i]))
                    return "change " + i + " compares equal";
            return "";
        }

        public static string UnchangedRequestsGenerateOnce()
        {
            TextGenerator generator = new TextGenerator();
            TextGenerationSettings settings = Settings();
            if (!generator.Populate("ABC", settings))
                return "the first request generated nothing";
            // A quad per character and one past the end.
            IList<UIVertex> verts = generator.verts;
            if (verts.Count != 16 || verts[4].position.x != 10)
                return "first vertices " + verts.Count;
            TextGenerationSettings same = Settings();
            same.color = new Color(0.5f + 0.0005f, 0.25f, 1f, 1f);
            if (generator.Populate("ABC", same))
                return "an unchanged request generated again";
            if (!generator.Populate("ABCD", settings))
                return "a new text did not generate";
            if (!ReferenceEquals(verts, generator.verts) || verts.Count != 20)
                return "the list after a new text: " + verts.Count;
            generator.Invalidate();
            if (!generator.Populate("ABCD", settings))
                return "an invalidated generator did not generate";
            if (generator.characters.Count != 5 || generator.lines.Count != 1)
                return "characters " + generator.characters.Count + ", lines " + generator.lines.Count;
            // Laid out without bounds, the text's own size.
            settings.layoutMode = 1;
            generator.Populate("ABCD", settings);
            Vector2 size = generator.GetPreferredSize();
            if (size.x != 40 || size.y != 12)
                return "preferred size " + size.x + " x " + size.y;
            generator.Dispose();
            return "";
        }

        // The native test counts the warnings.
        public static string ABitmapFontIgnoresSizeAndFitting()
        {
            TextGenerator asked = new TextGenerator();
            TextGenerator plain = new TextGenerator();
            TextGenerationSettings settings = Settings();
            settings.extents = new Vector2(25, 5);
            plain.Populate("ABCDEF", settings);
            settings.fontSize = 12;
            settings.layoutMode = 3;
            if (!asked.Populate("ABCDEF", settings))
                return "nothing generated";
            if (asked.verts.Count != plain.verts.Count)
                return "vertices " + asked.verts.Count + " and " + plain.verts.Count;
            for (int i = 0; i < plain.verts.Count; ++i)
                if (asked.verts[i].position != plain.verts[i].position)
                    return "vertex " + i + " moved";
            if (asked.Populate("ABCDEF", settings))
                return "the same request counted as changed";
            asked.Dispose();
            plain.Dispose();
            return "";
        }
    
        // The generation benchmark's label: the same 40 characters every
        // frame, in a copy of their own as a GUI pass would pass them.
        const string kLabel = "Kick-off in 3 seconds: blue team serves!";
        static TextGenerator s_Label;
        static TextGenerationSettings s_LabelSettings;
        static string s_LabelText;

        public static void PrepareUnchangedLabel(Font font)
        {
            s_LabelSettings = new TextGenerationSettings();
            s_LabelSettings.font = font;
            s_LabelSettings.color = new Color(1, 1, 1, 1);
            s_LabelSettings.layoutFlag = true;
            s_LabelSettings.textAnchor = 4;
            s_LabelSettings.extents = new Vector2(400, 40);
            s_LabelSettings.pivot = new Vector2(0.5f, 0.5f);
            s_LabelText = new string(kLabel.ToCharArray());
            s_Label = new TextGenerator();
            s_Label.Populate(kLabel, s_LabelSettings);
        }

        // A hundred frames' requests of the unchanged label; how many of them
        // generated.
        public static int PopulateUnchangedLabel()
        {
            int generated = 0;
            for (int i = 0; i < 100; ++i)
                if (s_Label.Populate(s_LabelText, s_LabelSettings))
                    ++generated;
            return generated;
        }
    }
}
