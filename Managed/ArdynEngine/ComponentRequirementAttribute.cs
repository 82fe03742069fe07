using System;

namespace ArdynEngine
{
// The components a script needs on its game object; the engine adds them.
[AttributeUsage(AttributeTargets.Class, AllowMultiple = true)]
public sealed class ComponentRequirementAttribute : Attribute
{
    public Type m_Type0;
    public Type m_Type1;
    public Type m_Type2;

    public ComponentRequirementAttribute(Type requiredComponent)
    {
        m_Type0 = requiredComponent;
    }

    public ComponentRequirementAttribute(Type requiredComponent, Type requiredComponent2)
    {
        m_Type0 = requiredComponent;
        m_Type1 = requiredComponent2;
    }

    public ComponentRequirementAttribute(Type requiredComponent, Type requiredComponent2, Type requiredComponent3)
    {
        m_Type0 = requiredComponent;
        m_Type1 = requiredComponent2;
        m_Type2 = requiredComponent3;
    }
}
}
