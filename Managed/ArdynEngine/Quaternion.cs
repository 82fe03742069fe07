using System;

namespace ArdynEngine
{
public struct Quaternion
{
    public float x;
    public float y;
    public float z;
    public float w;
}
}
