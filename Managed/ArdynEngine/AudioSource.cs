using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // Plays a clip at its game object's position.
    public sealed class AudioSource : Behaviour
    {
        // Kept within [0, 1].
        public extern float volume
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Left (-1) to right (1) of a sound played flat, kept within [-1, 1].
        public extern float pan
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Infinite and NaN values are ignored with a warning.
        public extern float pitch
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern AudioClip clip
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public void Play() { Play(0); }

        // A delay in samples at 44100 Hz (use PlayDelayed).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Play(ulong delay);

        // A delay in seconds; a negative one plays at once.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void PlayDelayed(float delay);

        // Also the one-shots.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Stop();

        public extern bool isPlaying { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public void PlayOneShot(AudioClip clip) { PlayOneShot(clip, 1.0f); }

        // At the source's volume times volumeScale, never looping; a null
        // clip plays nothing.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void PlayOneShot(AudioClip clip, float volumeScale);

        public extern bool loop
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern bool playOnAwake
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
