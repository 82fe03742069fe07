using System;

namespace ArdynEngine
{
public struct LayerMask
{
    int m_Mask;
}
}
