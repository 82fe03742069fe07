using System;

namespace ArdynEngine
{
public sealed class Gradient
{
    internal IntPtr m_Ptr;
}
}
