using System;

namespace ArdynEngine
{
// Marks a field that is still saved with its script but that editing tools
// leave out of the list of values they show.
[AttributeUsage(AttributeTargets.Field)]
public sealed class HideInInspector : Attribute
{
}
}
