using System;

namespace ArdynEngine
{
public sealed class AnimationCurve
{
    internal IntPtr m_Ptr;
}
}
