using System;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // A two-dimensional texture object of the engine; scripts create them and
    // load images into them.
    public class Texture2D : Texture
    {
        // 32-bit ARGB with mipmaps, in sRGB.
        public Texture2D(int width, int height)
        {
            Internal_Create(this, width, height, (int)TextureFormat.ARGB32, true, false, IntPtr.Zero);
        }

        public Texture2D(int width, int height, TextureFormat format, bool mipmap)
        {
            Internal_Create(this, width, height, (int)format, mipmap, false, IntPtr.Zero);
        }

        // Invalid parameters raise and leave this unbound.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_Create(Texture2D mono, int width, int height, int format, bool mipmap, bool linear,
                                           IntPtr nativeTex);

        // PNG or JPEG bytes; anything else leaves an 8x8 placeholder.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool LoadImage(byte[] data);

        // Raises for a texture that is not readable.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Apply(bool updateMipmaps, bool makeNoLongerReadable);

        public void Apply(bool updateMipmaps)
        {
            Apply(updateMipmaps, false);
        }

        public void Apply()
        {
            Apply(true, false);
        }
    }
}
