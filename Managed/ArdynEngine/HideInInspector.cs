using System;

namespace ArdynEngine
{
// A script field with this attribute is saved and loaded like any other;
// only the tools that edit a script's values do not offer it.
[AttributeUsage(AttributeTargets.Field)]
public sealed class HideInInspector : Attribute
{
}
}
