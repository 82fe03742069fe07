using System;
using System.Collections.Generic;
using System.Reflection;
using ArdynEngine;

namespace Scenarios
{
    // The game's sprite collections as the data folder carries them: every
    // sprite name the game's code can set resolves in the collection it is
    // set from, every sprite of the art's list is in its collection at its
    // listed size, anchored at its centre, the collections the game loads
    // by path are at those paths, and the scene's sprites draw (the check
    // compares the screenshot with the art).
    public class GameSpritesProbe : MonoBehaviour
    {
        public lumoSpriteCollectionData players;
        public lumoSpriteCollectionData ui;
        public lumoSpriteCollectionData menu;
        public lumoSpriteCollectionData end;
        public lumoSpriteCollectionData tablet;
        public lumoSpriteCollectionData field;
        public lumoSpriteCollectionData scenery;
        public lumoFontData font;
        public TextAsset spriteList;

        static string Resolve(string what, SortedSet<string> names, lumoSpriteCollectionData collection, List<string> missing)
        {
            int found = 0;
            foreach (string name in names)
            {
                if (collection.GetSpriteIdByName(name, -1) >= 0)
                    ++found;
                else
                    missing.Add(name);
            }
            return what + " " + found + " of " + names.Count;
        }

        // Every name the outfit tables give, over more values and groups
        // than they hold.
        static SortedSet<string> OutfitSpriteNames()
        {
            SortedSet<string> names = new SortedSet<string>();
            foreach (bool sideA in new bool[] { true, false })
                for (int value = -1; value <= 8; ++value)
                    for (int group = -2; group <= 4; ++group)
                    {
                        string outfit = OutfitNames.Outfit(sideA, value, group);
                        string style = OutfitNames.Style(sideA, value, group);
                        if (outfit != null)
                            names.Add(outfit);
                        if (style != null)
                            names.Add(style);
                    }
            return names;
        }

        // The hair of many drawn looks, with and without the modifier that
        // widens the look classes.
        static SortedSet<string> HairSpriteNames()
        {
            SortedSet<string> names = new SortedSet<string>();
            for (int i = 0; i < 3000; ++i)
                names.Add(PlayerLook.Draw(i % 2 == 0, i % 3 == 0, RandomStream.Engine).HairSpriteName);
            return names;
        }

        // The button pictures for every name the game's code holds as a
        // text (the button names among them), and for none: a tablet's or a
        // phone's.
        static SortedSet<string> ButtonSpriteNames(bool onTablet)
        {
            List<string> parents = new List<string> { "" };
            foreach (Type type in typeof(DeviceSpriteSelector).Assembly.GetTypes())
                foreach (FieldInfo constant in type.GetFields(BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static))
                    if (constant.IsLiteral && constant.FieldType == typeof(string))
                        parents.Add((string)constant.GetRawConstantValue());
            SortedSet<string> names = new SortedSet<string>();
            foreach (string parent in parents)
                foreach (bool normal in new bool[] { true, false })
                    names.Add(DeviceSpriteSelector.SpriteName(parent, onTablet, normal));
            return names;
        }

        // The first sprite of the list that is not in place, or null; counts
        // the listed sprites of each collection.
        string CheckListed(Dictionary<string, int> counts)
        {
            string problem = null;
            Dictionary<string, lumoSpriteCollectionData> collections = new Dictionary<string, lumoSpriteCollectionData>
            {
                { "players", players }, { "ui", ui }, { "menu", menu }, { "field", field }, { "scenery", scenery },
                { "end", end }, { "tablet", tablet }
            };
            foreach (string line in spriteList.text.Split('\n'))
            {
                string trimmed = line.Trim();
                if (trimmed.Length == 0 || trimmed[0] == '#')
                    continue;
                string[] words = trimmed.Split(new char[] { ' ', '\t' }, StringSplitOptions.RemoveEmptyEntries);
                string name = words[0];
                lumoSpriteCollectionData collection;
                counts[words[1]] = counts.ContainsKey(words[1]) ? counts[words[1]] + 1 : 1;
                if (problem != null)
                    continue;
                if (!collections.TryGetValue(words[1], out collection))
                {
                    problem = name + ": no collection " + words[1];
                    continue;
                }
                int id = collection.GetSpriteIdByName(name, -1);
                if (id < 0)
                {
                    problem = name + ": not in " + words[1];
                    continue;
                }
                // Bounds are a centre and a size; the kit's y runs down the texture.
                lumoSpriteDefinition definition = collection.definitions[id];
                Vector3 centre = definition.fullBounds[0];
                Vector3 size = definition.fullBounds[1];
                int width = Mathf.RoundToInt(Mathf.Abs(size.x) * 100f), height = Mathf.RoundToInt(Mathf.Abs(size.y) * 100f);
                if (width.ToString() != words[2] || height.ToString() != words[3])
                    problem = name + ": " + width + "x" + height + " pixels, listed " + words[2] + "x" + words[3];
                else if (Mathf.Abs(centre.x) > 0.0001f || Mathf.Abs(centre.y) > 0.0001f)
                    problem = name + ": anchored " + centre + " off its centre";
            }
            return problem;
        }

        int frames;

        // The scene's sprites, drawn one texel a pixel, are photographed.
        void Update()
        {
            if (++frames == 3)
                Application.CaptureScreenshot("sprites.png");
        }

        void Start()
        {
            List<string> missing = new List<string>();
            string line = "game sprites " + Resolve("outfits", OutfitSpriteNames(), players, missing) + " " +
                          Resolve("hair", HairSpriteNames(), players, missing) + " " +
                          Resolve("buttons", ButtonSpriteNames(false), ui, missing) + " " +
                          Resolve("tablet buttons", ButtonSpriteNames(true), tablet, missing);
            Console.WriteLine(line + (missing.Count > 0 ? " missing " + string.Join(" ", missing.ToArray()) : ""));

            Dictionary<string, int> counts = new Dictionary<string, int>();
            string problem = CheckListed(counts);
            Console.WriteLine("game sprites listed in place " + (problem == null) + (problem != null ? " (" + problem + ")" : ""));
            bool exact = true;
            foreach (KeyValuePair<string, lumoSpriteCollectionData> pair in new Dictionary<string, lumoSpriteCollectionData>
                     { { "players", players }, { "ui", ui }, { "menu", menu }, { "field", field }, { "scenery", scenery },
                       { "end", end }, { "tablet", tablet } })
            {
                int listed = counts.ContainsKey(pair.Key) ? counts[pair.Key] : 0;
                Texture texture = pair.Value.textures[0];
                exact &= pair.Value.definitions.Length == listed && texture.width <= 2048 && texture.height <= 2048;
                Console.WriteLine("game sprites collection " + pair.Key + " " + pair.Value.definitions.Length + " sprites, " +
                                  listed + " listed, texture " + texture.width + "x" + texture.height);
            }
            Console.WriteLine("game sprites collections hold the list within 2048 pixels " + exact);
            // The collections the game reads when it first shows them load
            // from the resources by the paths its code names.
            Console.WriteLine("game sprites loaded when shown " +
                              (Resources.Load(OnDemandSprites.endOfMatchPath, typeof(lumoSpriteCollectionData)) == end) + " " +
                              (Resources.Load(OnDemandSprites.tabletButtonsPath, typeof(lumoSpriteCollectionData)) == tablet));

            bool drawn = true;
            for (char c = ' '; c <= '~'; ++c)
                drawn &= c == ' ' || font.chars[c].uv1.x > font.chars[c].uv0.x;
            Console.WriteLine("game font chars " + font.chars.Length + " printable drawn " + drawn + " line height " +
                              font.lineHeight.ToString("0.00"));
        }
    }
}
