using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // The size of the main screen in pixels, as the host reports it, and its
    // orientation.
    public sealed class Screen
    {
        public static extern int width { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int height { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int orientation { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}
