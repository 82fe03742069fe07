using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // What the device can do.
    public sealed class SystemInfo
    {
        // Non-power-of-two textures: 0 none (before the device is set up),
        // 1 restricted, 2 full.
        public static extern int npotSupport { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}
