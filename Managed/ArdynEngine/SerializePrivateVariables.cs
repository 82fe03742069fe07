using System;

namespace ArdynEngine
{
// Serializes every private field of the class it marks.
[AttributeUsage(AttributeTargets.Class)]
public sealed class SerializePrivateVariables : Attribute
{
}
}
