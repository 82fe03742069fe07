using System;

namespace ArdynEngine
{
// Four integer offsets held by a native record.
public sealed class RectOffset
{
    IntPtr m_Ptr;
    object m_SourceStyle;
}
}
