using System;

namespace ArdynEngine
{
[AttributeUsage(AttributeTargets.Field)]
public sealed class HideInInspector : Attribute
{
}
}
