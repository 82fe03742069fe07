using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // A shader asset; materials draw with one.
    public sealed class Shader : Object
    {
        // Null when no shader has the name.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Shader Find(string name);

        // The ID materials know a property by; -1 for null.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int PropertyToID(string name);
    }
}
