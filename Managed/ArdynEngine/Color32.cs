using System;

namespace ArdynEngine
{
public struct Color32
{
    public byte r;
    public byte g;
    public byte b;
    public byte a;
}
}
