using System;

namespace ArdynEngine
{
[AttributeUsage(AttributeTargets.Class)]
public sealed class RunInEditorAttribute : Attribute
{
}
}
