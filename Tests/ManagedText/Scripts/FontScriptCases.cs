using System;
using ArdynEngine;

namespace TextScripts
{
    // Fonts from C#, over the fixed font the test hands in (characters 33 to
    // 126, each 10 wide). Each case returns "" or what went wrong.
    static class FontScriptCases
    {
        static Font s_Font;

        public static void Use(Font font)
        {
            s_Font = font;
        }

        public static string CharactersReadBack()
        {
            if (s_Font.dynamic)
                return "a fixed font reads as dynamic";
            if (!s_Font.HasCharacter('A') || s_Font.HasCharacter('\u4e00'))
                return "HasCharacter";
            CharacterInfo[] characters = s_Font.characterInfo;
            if (characters.Length != 94 || characters[0].index != 33 || characters[0].width != 10 ||
                characters[0].vert.height != -12)
                return "characterInfo: " + characters.Length;
            CharacterInfo info;
            if (!s_Font.GetCharacterInfo('B', out info, 0, 0) || info.index != 'B' || info.width != 10 ||
                info.vert.width != 10)
                return "GetCharacterInfo of B";
            return "";
        }

        public static string AnAbsentCharacterLeavesTheOutValue()
        {
            CharacterInfo info = new CharacterInfo();
            info.index = 77;
            info.width = 3;
            if (s_Font.GetCharacterInfo('\u4e00', out info, 0, 0))
                return "found an absent character";
            return info.index == 77 && info.width == 3 ? "" : "the out value changed to " + info.index;
        }

        public static string AnEmptyCharacterListEmptiesTheLookup()
        {
            s_Font.characterInfo = new CharacterInfo[0];
            if (s_Font.characterInfo.Length != 0)
                return "characters left: " + s_Font.characterInfo.Length;
            return s_Font.HasCharacter('A') ? "A is still found" : "";
        }

        public static string NewFontsHaveANameAndNoFontNames()
        {
            Font font = new Font("Made");
            if (font.name != "Made")
                return "name " + font.name;
            if (font.fontNames.Length != 0)
                return "font names: " + font.fontNames.Length;
            if (font.material != null)
                return "a material";
            return "";
        }
    }
}
