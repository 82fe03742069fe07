using System.Runtime.CompilerServices;

namespace ArdynEngine
{
// One playable instance of a clip in an Animation component; the engine owns
// the state and clears the pointer when it goes.
public sealed class AnimationState : NativeRecordReference
{
    public extern AnimationClip clip
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}
}
