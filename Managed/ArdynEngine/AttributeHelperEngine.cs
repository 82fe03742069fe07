using System;
using System.Collections.Generic;

namespace ArdynEngine
{
// Reads the script attributes the engine needs when it adds a component.
// Each walks the class and its bases up to MonoBehaviour, excluded.
static class AttributeHelperEngine
{
    static Type[] GetRequiredComponents(Type klass)
    {
        List<Type> collected = null;
        while (klass != null && klass != typeof(MonoBehaviour))
        {
            object[] attributes = klass.GetCustomAttributes(typeof(ComponentRequirementAttribute), false);
            if (collected == null && attributes.Length == 1 && klass.BaseType == typeof(MonoBehaviour))
            {
                ComponentRequirementAttribute only = (ComponentRequirementAttribute)attributes[0];
                return new Type[] { only.m_Type0, only.m_Type1, only.m_Type2 };
            }
            foreach (ComponentRequirementAttribute attribute in attributes)
            {
                if (collected == null)
                    collected = new List<Type>();
                if (attribute.m_Type0 != null)
                    collected.Add(attribute.m_Type0);
                if (attribute.m_Type1 != null)
                    collected.Add(attribute.m_Type1);
                if (attribute.m_Type2 != null)
                    collected.Add(attribute.m_Type2);
            }
            klass = klass.BaseType;
        }
        return collected == null ? null : collected.ToArray();
    }

    static Type GetParentTypeDisallowingMultipleInclusion(Type klass)
    {
        Stack<Type> classes = new Stack<Type>();
        while (klass != null && klass != typeof(MonoBehaviour))
        {
            classes.Push(klass);
            klass = klass.BaseType;
        }
        while (classes.Count > 0)
        {
            Type candidate = classes.Pop();
            if (candidate.GetCustomAttributes(typeof(SingleInstanceAttribute), false).Length != 0)
                return candidate;
        }
        return null;
    }

    static bool CheckIsEditorScript(Type klass)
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
}
