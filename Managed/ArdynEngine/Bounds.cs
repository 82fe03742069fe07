using System;

namespace ArdynEngine
{
public struct Bounds
{
    Vector3 m_Center;
    Vector3 m_Extents;
}
}
