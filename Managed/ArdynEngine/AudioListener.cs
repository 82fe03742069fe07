using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // Where the scene is heard from.
    public sealed class AudioListener : Behaviour
    {
        // The master volume in effect.
        public static extern float volume { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}
