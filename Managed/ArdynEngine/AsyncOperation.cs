using System;

namespace ArdynEngine
{
// A native operation that completes over several frames.
public class AsyncOperation : YieldInstruction
{
    internal IntPtr m_Ptr;
}
}
