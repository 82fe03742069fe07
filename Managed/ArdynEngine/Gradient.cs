using System;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
// A colour gradient held by a native gradient, made by the constructor (two
// white, opaque keys at 0 and 1) and freed when the gradient is finalised.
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
}
}
