namespace ArdynEngine
{
    // What texture coordinates outside 0..1 read.
    public enum TextureWrapMode
    {
        Repeat = 0,
        Clamp = 1
    }
}
