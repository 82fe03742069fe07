using System;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
// Lays text out without a mesh: a native generator owned by this object
// keeps the last result's vertices, carets and lines, which the queries copy
// out.
public sealed class TextGenerator : IDisposable
{
    internal IntPtr m_Ptr;

    public TextGenerator()
    {
        Init();
    }

    ~TextGenerator()
    {
        Dispose();
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Init();
    // A second call does nothing.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void Dispose();

    internal bool Populate_Internal(string str, Font font, Color color, int fontSize, int fontStyle, bool richText,
                                    int fitMode, int anchor, Vector2 extents, Vector2 pivot)
    {
        return INTERNAL_CALL_Populate_Internal(this, str, font, ref color, fontSize, fontStyle, richText, fitMode,
                                               anchor, ref extents, ref pivot);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern bool INTERNAL_CALL_Populate_Internal(TextGenerator self, string str, Font font, ref Color color,
                                                       int fontSize, int fontStyle, bool richText, int fitMode,
                                                       int anchor, ref Vector2 extents, ref Vector2 pivot);

    public Rect rectExtents
    {
        get { Rect value; INTERNAL_get_rectExtents(out value); return value; }
    }
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_get_rectExtents(out Rect value);

    public extern int vertexCount
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern int GetVerts(UIVertex[] vertices);

    public extern int characterCount
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern int GetCharacters(UICharInfo[] characters);

    public extern int lineCount
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern int GetLines(UILineInfo[] lines);
}
}
