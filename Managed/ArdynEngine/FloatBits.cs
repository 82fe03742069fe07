using System.Runtime.InteropServices;

namespace ArdynEngine
{
    // The IEEE bit pattern of a float, the building block of the value types'
    // hash codes. Zero and NaN are canonicalised because Equals treats 0 and -0,
    // and every NaN, as equal: equal values must hash alike or hashed
    // collections lose them.
    [StructLayout(LayoutKind.Explicit)]
    internal struct FloatBits
    {
        [FieldOffset(0)] float m_Float;
        [FieldOffset(0)] int m_Int;

        internal static int Hash(float f)
        {
            if (f == 0f)
                return 0;
            if (float.IsNaN(f))
                f = float.NaN;
            FloatBits bits = new FloatBits();
            bits.m_Float = f;
            return bits.m_Int;
        }
    }
}
