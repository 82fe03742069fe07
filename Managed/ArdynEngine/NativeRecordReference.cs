using System;

namespace ArdynEngine
{
// A reference to a record the engine owns; equal, hashed and true by the
// native pointer (zero when there is no record).
public class NativeRecordReference
{
    internal IntPtr m_Ptr;

    protected NativeRecordReference() {}

    public static bool operator==(NativeRecordReference a, NativeRecordReference b)
    {
        object left = a;
        object right = b;
        if (left == null && right == null)
            return true;
        if (left == null)
            return b.m_Ptr == IntPtr.Zero;
        if (right == null)
            return a.m_Ptr == IntPtr.Zero;
        return a.m_Ptr == b.m_Ptr;
    }

    public static bool operator!=(NativeRecordReference a, NativeRecordReference b)
    {
        return !(a == b);
    }

    public override bool Equals(object other)
    {
        return (other as NativeRecordReference) == this;
    }

    public override int GetHashCode()
    {
        return (int)m_Ptr;
    }

    public static implicit operator bool(NativeRecordReference reference)
    {
        return reference != null;
    }
}
}
