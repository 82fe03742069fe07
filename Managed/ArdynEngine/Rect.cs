using System;

namespace ArdynEngine
{
public struct Rect
{
    float m_XMin;
    float m_YMin;
    float m_Width;
    float m_Height;
}
}
