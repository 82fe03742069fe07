using System;

namespace ArdynEngine
{
// Saving and loading ignore this attribute: the field it marks is stored
// like any other. Value editors read it to keep the field off their list.
[AttributeUsage(AttributeTargets.Field)]
public sealed class HideInInspector : Attribute
{
}
}
