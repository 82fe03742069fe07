using System;

namespace ArdynEngine
{
// One bit per layer; converts to and from int unchanged.
public struct LayerMask
{
    int m_Mask;

    public int value { get { return m_Mask; } set { m_Mask = value; } }

    public static implicit operator int(LayerMask mask) { return mask.m_Mask; }
    public static implicit operator LayerMask(int mask) { LayerMask result; result.m_Mask = mask; return result; }
}
}
