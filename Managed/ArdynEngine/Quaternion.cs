using System;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // Same layout as the native Quaternionf. The constructors that need
    // trigonometry or a basis are computed natively, so scripts and the
    // engine agree to the bit.
    public struct Quaternion
    {
        public float x;
        public float y;
        public float z;
        public float w;

        public Quaternion(float x, float y, float z, float w) { this.x = x; this.y = y; this.z = z; this.w = w; }

        public static Quaternion Identity { get { return new Quaternion(0f, 0f, 0f, 1f); } }

        // Degrees; the axis need not be of unit length.
        public static Quaternion AngleAxis(float angle, Vector3 axis)
        {
            Quaternion result;
            INTERNAL_CALL_AngleAxis(out result, angle, ref axis);
            return result;
        }

        public static Quaternion FromToRotation(Vector3 fromDirection, Vector3 toDirection)
        {
            Quaternion result;
            INTERNAL_CALL_FromToRotation(out result, ref fromDirection, ref toDirection);
            return result;
        }

        public static Quaternion LookRotation(Vector3 forward)
        {
            Vector3 up = Vector3.AxisY;
            Quaternion result;
            INTERNAL_CALL_LookRotation(out result, ref forward, ref up);
            return result;
        }

        // The conjugate: the inverse only of a unit quaternion.
        public static Quaternion Inverse(Quaternion rotation)
        {
            Quaternion result;
            INTERNAL_CALL_Inverse(out result, ref rotation);
            return result;
        }

        public override string ToString() { return String.Format("({0:F1}, {1:F1}, {2:F1}, {3:F1})", x, y, z, w); }

        // Degrees in [0, 360), give or take rounding just below 0.
        public Vector3 EulerAngles
        {
            get
            {
                Quaternion rotation = this;
                Vector3 radians;
                INTERNAL_CALL_Internal_ToEulerRad(out radians, ref rotation);
                return radians * 57.2957802f;
            }
        }

        // Degrees, applied about z, then x, then y.
        public static Quaternion Euler(float x, float y, float z)
        {
            Vector3 radians = new Vector3(x, y, z) * 0.0174532924f;
            Quaternion result;
            INTERNAL_CALL_Internal_FromEulerRad(out result, ref radians);
            return result;
        }
        public static Quaternion Euler(Vector3 euler) { return Internal_FromEulerRad(euler * 0.0174532924f); }

        public static Vector3 Internal_ToEulerRad(Quaternion rotation)
        {
            Vector3 result;
            INTERNAL_CALL_Internal_ToEulerRad(out result, ref rotation);
            return result;
        }

        public static Quaternion Internal_FromEulerRad(Vector3 euler)
        {
            Quaternion result;
            INTERNAL_CALL_Internal_FromEulerRad(out result, ref euler);
            return result;
        }

        public override int GetHashCode()
        {
            return FloatBits.Hash(x) ^ (FloatBits.Hash(y) << 2) ^ (FloatBits.Hash(z) >> 2) ^ (FloatBits.Hash(w) >> 1);
        }

        public override bool Equals(object other)
        {
            if (!(other is Quaternion))
                return false;
            Quaternion q = (Quaternion)other;
            return x.Equals(q.x) && y.Equals(q.y) && z.Equals(q.z) && w.Equals(q.w);
        }

        // Applies rhs first, then lhs. Not renormalised.
        public static Quaternion operator *(Quaternion lhs, Quaternion rhs)
        {
            return new Quaternion(
                lhs.w * rhs.x + lhs.x * rhs.w + lhs.y * rhs.z - lhs.z * rhs.y,
                lhs.w * rhs.y + lhs.y * rhs.w + lhs.z * rhs.x - lhs.x * rhs.z,
                lhs.w * rhs.z + lhs.z * rhs.w + lhs.x * rhs.y - lhs.y * rhs.x,
                lhs.w * rhs.w - lhs.x * rhs.x - lhs.y * rhs.y - lhs.z * rhs.z);
        }

        // Through the rotation matrix: a quaternion that is not of unit length
        // scales as well as rotates.
        public static Vector3 operator *(Quaternion rotation, Vector3 point)
        {
            float X = rotation.x * 2f;
            float Y = rotation.y * 2f;
            float Z = rotation.z * 2f;
            float xx = rotation.x * X;
            float yy = rotation.y * Y;
            float zz = rotation.z * Z;
            float xy = rotation.x * Y;
            float xz = rotation.x * Z;
            float yz = rotation.y * Z;
            float wx = rotation.w * X;
            float wy = rotation.w * Y;
            float wz = rotation.w * Z;
            Vector3 result;
            result.x = (1f - (yy + zz)) * point.x + (xy - wz) * point.y + (xz + wy) * point.z;
            result.y = (xy + wz) * point.x + (1f - (xx + zz)) * point.y + (yz - wx) * point.z;
            result.z = (xz - wy) * point.x + (yz + wx) * point.y + (1f - (xx + yy)) * point.z;
            return result;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_AngleAxis(out Quaternion value, float angle, ref Vector3 axis);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_FromToRotation(out Quaternion value, ref Vector3 fromDirection, ref Vector3 toDirection);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_LookRotation(out Quaternion value, ref Vector3 forward, ref Vector3 upwards);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Inverse(out Quaternion value, ref Quaternion rotation);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_ToEulerRad(out Vector3 value, ref Quaternion rotation);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_FromEulerRad(out Quaternion value, ref Vector3 euler);
    }
}
