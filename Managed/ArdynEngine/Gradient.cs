using System;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
// A colour gradient held by a native gradient, made by the constructor (two
// white, opaque keys at 0 and 1) and freed when the gradient is finalised.
// At most eight colour keys and eight alpha keys.
public sealed class Gradient
{
    internal IntPtr m_Ptr;

    public Gradient()
    {
        Init();
    }

    ~Gradient()
    {
        Cleanup();
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Init();
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Cleanup();

    // The time is clamped to 0..1.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern Color Evaluate(float time);

    public extern GradientColorKey[] colorKeys
    {
        [MethodImpl(MethodImplOptions.InternalCall)] get;
        [MethodImpl(MethodImplOptions.InternalCall)] set;
    }

    public extern GradientAlphaKey[] alphaKeys
    {
        [MethodImpl(MethodImplOptions.InternalCall)] get;
        [MethodImpl(MethodImplOptions.InternalCall)] set;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void SetKeys(GradientColorKey[] colorKeys, GradientAlphaKey[] alphaKeys);
}
}
