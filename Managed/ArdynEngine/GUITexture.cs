namespace ArdynEngine
{
    // A texture drawn as a GUI element. The player makes none, so
    // gameObject.guiTexture gives null.
    public sealed class GUITexture : GUIElement
    {
    }
}
