using System;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
// Four integer offsets held by a native record: the object's own (made by
// the public constructor, freed when finalised), or a style's, which the
// offset keeps alive and never frees.
public sealed class RectOffset
{
    IntPtr m_Ptr;
    object m_SourceStyle;

    public RectOffset()
    {
        Init();
    }

    internal RectOffset(GUIStyle sourceStyle, IntPtr source)
    {
        m_SourceStyle = sourceStyle;
        m_Ptr = source;
    }

    ~RectOffset()
    {
        if (m_SourceStyle == null)
            Cleanup();
    }

    public extern int left { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    public extern int right { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    public extern int top { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    public extern int bottom { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    public extern int horizontal { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    public extern int vertical { [MethodImpl(MethodImplOptions.InternalCall)] get; }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Init();
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Cleanup();
}
}
