using System;

namespace ArdynEngine
{
// Serializes a field that is not public.
[AttributeUsage(AttributeTargets.Field)]
public sealed class SerializeField : Attribute
{
}
}
