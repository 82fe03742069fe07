using System;

namespace ArdynEngine
{
public struct Resolution
{
    int m_Width;
    int m_Height;
    int m_RefreshRate;
}
}
