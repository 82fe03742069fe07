using System;
using ArdynEngine;

namespace TextScripts
{
    // Counts the rebuild notices of fonts: the static event every font
    // raises, once per rebuilt texture.
    static class FontCases
    {
        static int s_Rebuilds;
        static Font s_Last;

        public static void Listen()
        {
            s_Rebuilds = 0;
            s_Last = null;
            Font.textureRebuilt += OnRebuilt;
        }

        public static void StopListening()
        {
            Font.textureRebuilt -= OnRebuilt;
        }

        static void OnRebuilt(Font font)
        {
            s_Rebuilds++;
            s_Last = font;
        }

        public static int Rebuilds()
        {
            return s_Rebuilds;
        }

        public static Font LastRebuilt()
        {
            return s_Last;
        }
    }
}
