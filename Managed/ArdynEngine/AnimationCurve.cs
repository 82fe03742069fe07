using System;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
// A curve of keyframes held by a native curve, made by the constructor and
// freed when the curve is finalised.
public sealed class AnimationCurve
{
    internal IntPtr m_Ptr;

    public AnimationCurve()
    {
        Init(null);
    }

    ~AnimationCurve()
    {
        Cleanup();
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Init(Keyframe[] keys);
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Cleanup();
}
}
