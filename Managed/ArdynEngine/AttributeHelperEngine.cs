using System;
using System.Collections.Generic;

namespace ArdynEngine
{
    // The script-class facts the engine asks when it adds a script component:
    // required components, a second instance forbidden, edit-mode execution.
    // The scripting host calls these by name. Each walks the class and its
    // bases up to, not including, MonoBehaviour, reading each class's own
    // attributes only.
    static class AttributeHelperEngine
    {
        public static Type GetParentTypeDisallowingMultipleInclusion(Type type)
        {
            Stack<Type> classes = new Stack<Type>();
            while (type != null && type != typeof(MonoBehaviour))
            {
                classes.Push(type);
                type = type.BaseType;
            }
            // The most basic class that forbids it wins.
            while (classes.Count > 0)
            {
                Type candidate = classes.Pop();
                if (candidate.GetCustomAttributes(typeof(SingleInstanceAttribute), false).Length != 0)
                    return candidate;
            }
            return null;
        }

        public static Type[] GetRequiredComponents(Type klass)
        {
            List<Type> required = null;
            while (klass != null && klass != typeof(MonoBehaviour))
            {
                object[] attributes = klass.GetCustomAttributes(typeof(ComponentRequirementAttribute), false);
                Type baseType = klass.BaseType;
                if (required == null && attributes.Length == 1 && baseType == typeof(MonoBehaviour))
                {
                    ComponentRequirementAttribute only = (ComponentRequirementAttribute)attributes[0];
                    return new Type[] { only.m_Type0, only.m_Type1, only.m_Type2 };
                }
                foreach (ComponentRequirementAttribute attribute in attributes)
                {
                    if (required == null)
                        required = new List<Type>();
                    if (attribute.m_Type0 != null)
                        required.Add(attribute.m_Type0);
                    if (attribute.m_Type1 != null)
                        required.Add(attribute.m_Type1);
                    if (attribute.m_Type2 != null)
                        required.Add(attribute.m_Type2);
                }
                klass = baseType;
            }
            return required == null ? null : required.ToArray();
        }

        public static bool CheckIsEditorScript(Type klass)
        {
            while (klass != null && klass != typeof(MonoBehaviour))
            {
                if (klass.GetCustomAttributes(typeof(RunInEditorAttribute), false).Length != 0)
                    return true;
                klass = klass.BaseType;
            }
            return false;
        }
    }

    // The components a script needs on its game object; added with it.
    [AttributeUsage(AttributeTargets.Class, AllowMultiple = true)]
    public sealed class ComponentRequirementAttribute : Attribute
    {
        public Type m_Type0;
        public Type m_Type1;
        public Type m_Type2;

        public ComponentRequirementAttribute(Type requiredComponent) { m_Type0 = requiredComponent; }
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

    // At most one instance of the script on a game object.
    [AttributeUsage(AttributeTargets.Class, Inherited = false)]
    public sealed class SingleInstanceAttribute : Attribute
    {
    }

    // The script also runs outside play mode.
    [AttributeUsage(AttributeTargets.Class, Inherited = false)]
    public sealed class RunInEditorAttribute : Attribute
    {
    }

    // Attributes the engine never reads; scripts may.
    public sealed class ValueAndNumberAttribute : Attribute
    {
        public object m_Value;
        public int m_Number;

        public ValueAndNumberAttribute() { }
        public ValueAndNumberAttribute(object value) { m_Value = value; m_Number = 0; }
    }

    public sealed class ValueAttribute : Attribute
    {
        readonly object m_Value;

        public ValueAttribute() { }
        public ValueAttribute(object value) { m_Value = value; }

        public object value { get { return m_Value; } }

        public override bool Equals(object other)
        {
            ValueAttribute attribute = other as ValueAttribute;
            if (attribute == null)
                return false;
            if (m_Value == null)
                return attribute.m_Value == null;
            return m_Value.Equals(attribute.m_Value);
        }

        // All attributes without a value are equal, so they share one hash.
        public override int GetHashCode()
        {
            return m_Value == null ? 0 : m_Value.GetHashCode();
        }
    }

    public sealed class MarkerAttribute : Attribute
    {
    }
}
