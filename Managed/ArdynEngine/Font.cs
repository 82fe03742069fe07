using System;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
public sealed class Font : Object
{
    public static event Action<Font> textureRebuilt;
    event Action m_FontTextureRebuildCallback;

    public Font()
    {
        Internal_CreateFont(this, null);
    }

    public Font(string name)
    {
        Internal_CreateFont(this, name);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_CreateFont(Font self, string name);

    // The font's default material (null when it has none).
    public extern Material material
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern bool HasCharacter(char c);

    public extern string[] fontNames
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern CharacterInfo[] characterInfo
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public void RequestCharactersInTexture(string characters)
    {
        RequestCharactersInTexture(characters, 0, 0);
    }

    public void RequestCharactersInTexture(string characters, int size)
    {
        RequestCharactersInTexture(characters, size, 0);
    }

    // style: 0 normal, 1 bold, 2 italic, 3 both.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void RequestCharactersInTexture(string characters, int size, int style);

    public bool GetCharacterInfo(char ch, out CharacterInfo info)
    {
        info = new CharacterInfo();
        return GetCharacterInfo(ch, out info, 0, 0);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern bool GetCharacterInfo(char ch, out CharacterInfo info, int size, int style);

    public extern bool dynamic
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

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
