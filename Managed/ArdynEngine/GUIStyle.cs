using System;

namespace ArdynEngine
{
public sealed class GUIStyle
{
    internal IntPtr m_Ptr;
}
}
