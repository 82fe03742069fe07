using System;

namespace ArdynEngine
{
// A running coroutine; the field holds the native record.
public sealed class Coroutine : YieldInstruction
{
    internal IntPtr m_Ptr;
}
}
