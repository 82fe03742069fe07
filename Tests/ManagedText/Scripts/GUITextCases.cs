using ArdynEngine;

namespace TextScripts
{
    // A GUI text's setters from C#. Each case returns "" or what went wrong.
    static class GUITextCases
    {
        static GUIText s_Text;

        public static void Use(GUIText text)
        {
            s_Text = text;
        }

        public static void SetAll()
        {
            s_Text.text = "Gol\u00e9!";
            s_Text.alignment = 2;
            s_Text.anchor = 7;
        }

        public static string ANullTextRaises()
        {
            GUIText none = null;
            try
            {
                none.text = "x";
            }
            catch (System.NullReferenceException)
            {
                return "";
            }
            return "no NullReferenceException";
        }
    }
}
