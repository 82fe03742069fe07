using System;

namespace ArdynEngine
{
public struct Vector2
{
    public float x;
    public float y;
}
}
