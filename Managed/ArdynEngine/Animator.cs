using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // Plays an animator controller on its game object; scripts play states
    // by name and set the playback speed.
    public sealed class Animator : Behaviour
    {
        public extern float speed
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Layer -1 finds the layer that holds the state; minus infinity
        // keeps a state that already plays and starts another at 0.
        public void Play(string stateName)
        {
            Play(stateName, -1, float.NegativeInfinity);
        }

        public void Play(string stateName, int layer, float normalizedTime)
        {
            Play(StringToHash(stateName), layer, normalizedTime);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Play(int stateNameHash, int layer, float normalizedTime);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int StringToHash(string name);
    }
}
