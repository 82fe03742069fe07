using System;

namespace ArdynEngine
{
public sealed class Font : Object
{
    public static event Action<Font> textureRebuilt;
    event Action m_FontTextureRebuildCallback;

    // Called by the engine after it rebuilt a font's texture.
    static void InvokeFontTextureRebuildCallback_Internal(Font font)
    {
        if (textureRebuilt != null)
            textureRebuilt(font);
        if (font.m_FontTextureRebuildCallback != null)
            font.m_FontTextureRebuildCallback();
    }
}
}
