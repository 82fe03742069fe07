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
    }
}
