using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // Immediate drawing from scripts.
    public sealed class Graphics
    {
        // Draws at once in screen space; a destroyed texture or material
        // draws with none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DrawTexture(ref InternalDrawTextureArguments arguments);

        // Copies the source into the destination (null: the screen).
        public static void Blit(Texture source, RenderTexture dest)
        {
            Internal_BlitCopy(source, dest);
        }

        // Draws the source through every pass of the material, or through
        // one pass, into the destination (null: the screen).
        public static void Blit(Texture source, RenderTexture dest, Material mat, int pass = -1)
        {
            Internal_BlitMaterial(source, dest, mat, pass, true);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_BlitMaterial(Texture source, RenderTexture dest, Material mat, int pass,
                                                 bool setRT);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_BlitCopy(Texture source, RenderTexture dest);
    }
}
