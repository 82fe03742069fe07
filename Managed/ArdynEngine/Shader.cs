using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // A shader asset; materials draw with one.
    public sealed class Shader : Object
    {
        // The ID materials know a property by; -1 for null.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int PropertyToID(string name);
    }
}
