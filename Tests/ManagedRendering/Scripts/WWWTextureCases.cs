using System;
using ArdynEngine;

namespace RenderingScripts
{
    // WWW.texture of requests the native test serves from a loopback server;
    // the native test looks at the named textures.
    static class WWWTextureCases
    {
        static WWW s_Request;

        public static void Request(string url)
        {
            s_Request = new WWW(url);
        }

        public static void NameTexture(string name)
        {
            Texture2D first = s_Request.texture;
            Texture2D second = s_Request.texture;
            Check.True(first != null && second != null, "a texture each read");
            Check.True(first.GetInstanceID() != second.GetInstanceID(), "each read makes a new texture");
            first.name = name;
        }

        public static void Finish()
        {
            if (s_Request != null)
                s_Request.Dispose();
            s_Request = null;
        }

        public static void ADisposedRequestRaises()
        {
            WWW www = new WWW("ftp://refused.test/image.png");
            www.Dispose();
            NullReferenceException disposed =
                Check.Throws<NullReferenceException>(() => { Texture2D unused = www.texture; }, "disposed");
            Check.Equal("WWW class has already been disposed.", disposed.Message, "message");
        }
    }
}
