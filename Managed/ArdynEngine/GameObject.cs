using System;

namespace ArdynEngine
{
public sealed class GameObject : Object
{
}
}
