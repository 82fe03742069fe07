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
    readonly object m_SourceStyle;

    public RectOffset()
    {
        Init();
    }

    internal RectOffset(object sourceStyle, IntPtr source)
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

    // The rectangle grown by the offsets.
    public Rect Add(Rect rect)
    {
        return INTERNAL_CALL_Add(this, ref rect);
    }

    // The rectangle shrunk by the offsets.
    public Rect Remove(Rect rect)
    {
        return INTERNAL_CALL_Remove(this, ref rect);
    }

    public override string ToString()
    {
        return string.Format("RectOffset (l:{0} r:{1} t:{2} b:{3})", left, right, top, bottom);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Init();
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Cleanup();
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Rect INTERNAL_CALL_Add(RectOffset self, ref Rect rect);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Rect INTERNAL_CALL_Remove(RectOffset self, ref Rect rect);
}
}
