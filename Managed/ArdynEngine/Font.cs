using System;

namespace ArdynEngine
{
public sealed class Font : Object
{
    public static event Action<Font> textureRebuilt;
    event Action m_FontTextureRebuildCallback;

    // Called by the engine after it rebuilt a font's texture.
    void InvokeFontTextureRebuildCallback_Internal()
    {
        if (textureRebuilt != null)
            textureRebuilt(this);
        if (m_FontTextureRebuildCallback != null)
            m_FontTextureRebuildCallback();
    }
}
}
