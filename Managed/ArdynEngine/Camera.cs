using System;

namespace ArdynEngine
{
public sealed class Camera : Behaviour
{
}
}
