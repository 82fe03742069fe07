using System;

namespace ArdynEngine
{
public sealed class TextGenerator
{
    internal IntPtr m_Ptr;
}
}
