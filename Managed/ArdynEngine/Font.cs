using System;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
// The style of a glyph request; Normal is what the overloads without a style
// pass.
public enum FontStyle
{
    Normal = 0,
    Bold = 1,
    Italic = 2,
    BoldAndItalic = 3,
}

public sealed class Font : Object
{
    // What a dynamic font calls after it rebuilt its glyph texture.
    public delegate void FontTextureRebuildCallback();

    public static event Action<Font> textureRebuilt;
    FontTextureRebuildCallback m_FontTextureRebuildCallback;

    // Handlers added here and a value set through textureRebuildCallback
    // share one slot.
    public event FontTextureRebuildCallback textureRebuildHandler
    {
        add { m_FontTextureRebuildCallback = (FontTextureRebuildCallback)Delegate.Combine(m_FontTextureRebuildCallback, value); }
        remove { m_FontTextureRebuildCallback = (FontTextureRebuildCallback)Delegate.Remove(m_FontTextureRebuildCallback, value); }
    }

    public FontTextureRebuildCallback textureRebuildCallback
    {
        get { return m_FontTextureRebuildCallback; }
        set { m_FontTextureRebuildCallback = value; }
    }

    // An upper bound of the vertices a text of the string's length needs.
    public static int GetMaxVertsForString(string str)
    {
        return str.Length * 4 + 4;
    }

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

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void RequestCharactersInTexture(string characters, int size, FontStyle style);

    public bool GetCharacterInfo(char ch, out CharacterInfo info)
    {
        return GetCharacterInfo(ch, out info, 0, 0);
    }

    public bool GetCharacterInfo(char ch, out CharacterInfo info, int size)
    {
        return GetCharacterInfo(ch, out info, size, 0);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern bool GetCharacterInfo(char ch, out CharacterInfo info, int size, FontStyle style);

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
