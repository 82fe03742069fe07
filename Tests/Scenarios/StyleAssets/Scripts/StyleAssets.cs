using System;
using System.Collections.Generic;
using ArdynEngine;

namespace Scenarios
{
    // What the first level leaves behind: the skin in a static field, and
    // only weak references to the textures and the font.
    public static class Held
    {
        public static GUISkin skin;
        public static WeakReference skinTexture, fieldTexture, arrayTexture, font, dropped;

        public static string Describe(WeakReference reference)
        {
            Texture2D texture = reference.Target as Texture2D;
            if (texture != null)
                return texture.width + "x" + texture.height;
            Font font = reference.Target as Font;
            return font != null ? "'" + font.name + "'" : "unloaded";
        }
    }

    // The first level: gives the skin's texture an image made at run time
    // (3 x 5 magenta over the 2 x 2 green it was loaded with), keeps the skin
    // and lets go of everything else, then changes the level.
    public class Probe : MonoBehaviour
    {
        public GUISkin skin;
        public Texture2D skinTexture;
        public Texture2D fieldTexture;
        public Texture2D arrayTexture;
        public Texture2D dropped;
        public Font font;
        int m_Frames;

        void Start()
        {
            byte[] rows = new byte[5 * (1 + 3 * 4)];
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 3; ++x)
                {
                    int at = y * (1 + 3 * 4) + 1 + x * 4;
                    rows[at] = 255;
                    rows[at + 2] = 255;
                    rows[at + 3] = 255;
                }
            skinTexture.LoadImage(PngBytes.Encode(3, 5, rows));
            Held.skin = skin;
            Held.skinTexture = new WeakReference(skinTexture);
            Held.fieldTexture = new WeakReference(fieldTexture);
            Held.arrayTexture = new WeakReference(arrayTexture);
            Held.font = new WeakReference(font);
            Held.dropped = new WeakReference(dropped);
            Console.WriteLine("level 0 skin texture " + Held.Describe(Held.skinTexture));
        }

        void Update()
        {
            if (++m_Frames == 3)
                Application.LoadLevel(1);
        }
    }

    // Lives across the level changes; only its style field and style array
    // hold their textures and the font.
    public class StyleHolder : MonoBehaviour
    {
        public GUIStyle style;
        public GUIStyle[] styles;

        void Awake()
        {
            DontDestroyOnLoad(gameObject);
        }
    }

    // The second level: what nothing held went with the first change.
    public class Changer : MonoBehaviour
    {
        int m_Frames;

        void Start()
        {
            Console.WriteLine("level 1 dropped texture " + Held.Describe(Held.dropped));
        }

        void Update()
        {
            if (++m_Frames == 3)
                Application.LoadLevel(2);
        }
    }

    // The third level: after two changes the held objects are the ones the
    // first level had, the skin's texture with its run-time image, which the
    // skin's box draws.
    public class Checker : MonoBehaviour
    {
        void Start()
        {
            Console.WriteLine("level 2 skin texture " + Held.Describe(Held.skinTexture));
            Console.WriteLine("level 2 field texture " + Held.Describe(Held.fieldTexture));
            Console.WriteLine("level 2 array texture " + Held.Describe(Held.arrayTexture));
            Console.WriteLine("level 2 font " + Held.Describe(Held.font));
            Console.WriteLine("level 2 dropped texture " + Held.Describe(Held.dropped));
        }

        void OnGUI()
        {
            if (Event.current.type == EventType.Repaint)
                GUI.Box(new Rect(20, 20, 60, 100), "", Held.skin.box);
        }
    }
}
