using System;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // A running coroutine; the field holds the native record, which this
    // object keeps from being freed until it is finalised.
    public sealed class Coroutine : YieldInstruction
    {
        internal IntPtr m_Ptr;

        Coroutine()
        {
        }

        ~Coroutine()
        {
            ReleaseCoroutine();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void ReleaseCoroutine();
    }
}
