using System;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
// An event of a clip: a method to call at a time, with its argument. A new
// event owns its native record and frees it when finalised; an event handed
// to a method while a clip fires only borrows the clip's record, and refers
// to nothing once the method has returned.
public sealed class AnimationEvent
{
    internal IntPtr m_Ptr;
    int m_Owned;

    public AnimationEvent()
    {
        m_Owned = 1;
        Create();
    }

    ~AnimationEvent()
    {
        if (m_Owned != 0)
            Destroy();
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Create();

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Destroy();

    public extern float time
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern string functionName
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern string stringParameter
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern float floatParameter
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern int intParameter
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern Object objectReferenceParameter
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern int messageOptions
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }
}
}
