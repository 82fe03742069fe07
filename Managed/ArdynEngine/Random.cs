using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // The engine's one generator; scripts and native code draw from it alike.
    public static class Random
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float Range(float min, float max);

        public static int Range(int min, int max) { return RandomRangeInt(min, max); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int RandomRangeInt(int min, int max);

        public static extern float value
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
