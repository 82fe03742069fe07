using System.Runtime.InteropServices;

namespace ArdynEngine
{
    // What Graphics.DrawTexture draws: the screen rectangle, the texture, the
    // part of it in normalised coordinates, the nine-slice borders in pixels,
    // the colour and the material (null for the GUI texture material). The
    // native side reads it field for field.
    [StructLayout(LayoutKind.Sequential)]
    public struct InternalDrawTextureArguments
    {
        public Rect screenRect;
        public Texture texture;
        public Rect sourceRect;
        public int leftBorder;
        public int rightBorder;
        public int topBorder;
        public int bottomBorder;
        public Color32 color;
        public Material mat;
    }
}
