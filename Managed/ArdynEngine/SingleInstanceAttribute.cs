using System;

namespace ArdynEngine
{
// A game object may carry one instance of the script.
[AttributeUsage(AttributeTargets.Class)]
public sealed class SingleInstanceAttribute : Attribute
{
}
}
