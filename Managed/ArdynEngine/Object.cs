using System;

namespace ArdynEngine
{
// The managed face of an engine object. The runtime reads the first two
// fields from native code: the instance ID and the cached native pointer.
public class Object
{
    internal int m_InstanceID;
    internal IntPtr m_CachedPtr;

    public int GetInstanceID()
    {
        return m_InstanceID;
    }

    public override int GetHashCode()
    {
        return m_InstanceID;
    }

    public override bool Equals(object other)
    {
        return CompareBaseObjects(this, other as Object);
    }

    // A wrapper whose native object is gone compares equal to null.
    static bool CompareBaseObjects(Object lhs, Object rhs)
    {
        bool lhsNull = (object)lhs == null || lhs.m_CachedPtr == IntPtr.Zero;
        bool rhsNull = (object)rhs == null || rhs.m_CachedPtr == IntPtr.Zero;
        if (lhsNull && rhsNull)
            return true;
        if (lhsNull || rhsNull)
            return false;
        return lhs.m_InstanceID == rhs.m_InstanceID;
    }

    public static implicit operator bool(Object exists)
    {
        return !CompareBaseObjects(exists, null);
    }

    public static bool operator==(Object x, Object y)
    {
        return CompareBaseObjects(x, y);
    }

    public static bool operator!=(Object x, Object y)
    {
        return !CompareBaseObjects(x, y);
    }
}
}
