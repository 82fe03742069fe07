using System;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // Assets of the "Resources" container, by path.
    public sealed class Resources
    {
        public static Object Load(string path) { return Load(path, typeof(Object)); }

        // The path is matched in lower case.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object Load(string path, Type systemTypeInstance);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void UnloadAsset(Object assetToUnload);
    }
}
