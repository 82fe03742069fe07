using System;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // The managed face of an engine object. Native code reads the two fields:
    // the instance ID (0 when never bound) and the cached native pointer
    // (cleared when the native object is destroyed). A wrapper can outlive its
    // object: every null test here treats a dead wrapper as null.
    public class Object
    {
        internal int m_InstanceID;
        internal IntPtr m_CachedPtr;

        const string kInstantiateNullMessage = "The thing you want to instantiate is null.";

        public override bool Equals(object other)
        {
            return CompareBaseObjectsInternal(this, other as Object);
        }

        public override int GetHashCode() { return m_InstanceID; }

        public int GetInstanceID() { return m_InstanceID; }

        public static Object Instantiate(Object original, Vector3 position, Quaternion rotation)
        {
            CheckNullArgument(original, kInstantiateNullMessage);
            return INTERNAL_CALL_Internal_InstantiateSingle(original, ref position, ref rotation);
        }

        public static Object Instantiate(Object original)
        {
            CheckNullArgument(original, "The Object you want to instantiate is null.");
            return Internal_CloneSingle(original);
        }

        // A reference test: a destroyed object is not null here, so the
        // internal call raises for it instead.
        static void CheckNullArgument(object argument, string message)
        {
            if (argument == null)
                throw new ArgumentException(message);
        }

        public static void Destroy(Object obj) { Destroy(obj, 0f); }

        public static void DestroyImmediate(Object obj) { DestroyImmediate(obj, false); }

        public static Object FindObjectOfType(Type type)
        {
            Object[] objects = FindObjectsOfType(type);
            return objects != null && objects.Length > 0 ? objects[0] : null;
        }

        public static implicit operator bool(Object exists) { return !CompareBaseObjectsInternal(exists, null); }
        public static bool operator ==(Object x, Object y) { return CompareBaseObjectsInternal(x, y); }
        public static bool operator !=(Object x, Object y) { return !CompareBaseObjectsInternal(x, y); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool CompareBaseObjectsInternal(Object lhs, Object rhs);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Object Internal_CloneSingle(Object data);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Object INTERNAL_CALL_Internal_InstantiateSingle(Object data, ref Vector3 pos, ref Quaternion rot);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Destroy(Object obj, float t);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DestroyImmediate(Object obj, bool allowDestroyingAssets);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindObjectsOfType(Type type);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DontDestroyOnLoad(Object target);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public override extern string ToString();

        public extern string name
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern int hideFlags
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
