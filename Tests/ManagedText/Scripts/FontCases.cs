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
        static int s_OwnRebuilds;
        static Font s_Own;

        // Also counts the notices of one font's own callback.
        public static void ListenOn(Font font)
        {
            s_OwnRebuilds = 0;
            s_Own = font;
            font.textureRebuildHandler += OnOwnRebuilt;
        }

        static void OnOwnRebuilt()
        {
            s_OwnRebuilds++;
        }

        public static int OwnRebuilds()
        {
            return s_OwnRebuilds;
        }

        public static void RequestWithTheTextOnly()
        {
            s_Own.RequestCharactersInTexture("QRS");
        }

        public static void Listen()
        {
            s_Rebuilds = 0;
            s_Last = null;
            Font.textureRebuilt += OnRebuilt;
        }

        public static void StopListening()
        {
            Font.textureRebuilt -= OnRebuilt;
            if (s_Own != null)
                s_Own.textureRebuildHandler -= OnOwnRebuilt;
            s_Own = null;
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
