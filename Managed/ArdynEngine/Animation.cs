using System.Collections;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
// The legacy animation component: its states by name, played, cross-faded,
// blended and queued. Play modes: 0 stops the states of the same layer, 4
// all states; queue modes: 0 waits for the others to complete, any other
// value plays now.
public sealed class Animation : Behaviour, IEnumerable
{
    public extern AnimationClip clip
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern bool playAutomatically
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern int wrapMode
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public void Stop() { INTERNAL_CALL_Stop(this); }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_Stop(Animation self);

    public void Stop(string name) { Internal_StopByName(name); }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Internal_StopByName(string name);

    public void Rewind(string name) { Internal_RewindByName(name); }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Internal_RewindByName(string name);

    public void Rewind() { INTERNAL_CALL_Rewind(this); }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_Rewind(Animation self);

    public void Sample() { INTERNAL_CALL_Sample(this); }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_Sample(Animation self);

    public extern bool isPlaying
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern bool IsPlaying(string name);

    public AnimationState this[string name]
    {
        get { return GetState(name); }
    }

    public bool Play() { return Play(0); }

    public bool Play(int mode) { return PlayDefaultAnimation(mode); }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern bool Play(string animation, int mode);

    public bool Play(string animation) { return Play(animation, 0); }

    public bool PlayWithOlderMode(int mode) { return PlayDefaultAnimation(mode); }

    public bool PlayWithOlderMode(string animation, int mode) { return Play(animation, mode); }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void CrossFade(string animation, float fadeLength, int mode);

    public void CrossFade(string animation, float fadeLength) { CrossFade(animation, fadeLength, 0); }

    public void CrossFade(string animation) { CrossFade(animation, 0.3f, 0); }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void Blend(string animation, float targetWeight, float fadeLength);

    public void Blend(string animation, float targetWeight) { Blend(animation, targetWeight, 0.3f); }

    public void Blend(string animation) { Blend(animation, 1.0f, 0.3f); }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern AnimationState CrossFadeQueued(string animation, float fadeLength, int queue, int mode);

    public AnimationState CrossFadeQueued(string animation, float fadeLength, int queue)
    {
        return CrossFadeQueued(animation, fadeLength, queue, 0);
    }

    public AnimationState CrossFadeQueued(string animation, float fadeLength)
    {
        return CrossFadeQueued(animation, fadeLength, 0, 0);
    }

    public AnimationState CrossFadeQueued(string animation) { return CrossFadeQueued(animation, 0.3f, 0, 0); }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern AnimationState PlayQueued(string animation, int queue, int mode);

    public AnimationState PlayQueued(string animation, int queue) { return PlayQueued(animation, queue, 0); }

    public AnimationState PlayQueued(string animation) { return PlayQueued(animation, 0, 0); }

    public void AddClip(AnimationClip clip, string newName)
    {
        AddClip(clip, newName, -2147483648, 2147483647);
    }

    public void AddClip(AnimationClip clip, string newName, int firstFrame, int lastFrame)
    {
        AddClip(clip, newName, firstFrame, lastFrame, false);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void AddClip(AnimationClip clip, string newName, int firstFrame, int lastFrame, bool addLoopFrame);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void RemoveClip(AnimationClip clip);

    public void RemoveClip(string clipName) { RemoveClip2(clipName); }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void RemoveClip2(string clipName);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern int GetClipCount();

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern bool PlayDefaultAnimation(int mode);

    public void SyncLayer(int layer) { INTERNAL_CALL_SyncLayer(this, layer); }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_SyncLayer(Animation self, int layer);

    public IEnumerator GetEnumerator() { return new Enumerator(this); }

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal extern AnimationState GetState(string name);

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal extern AnimationState GetStateAtIndex(int index);

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal extern int GetStateCount();

    public AnimationClip GetClipOfState(string state)
    {
        AnimationState found = GetState(state);
        if (found)
            return found.clip;
        return null;
    }

    public extern bool animatePhysics
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern bool animateOnlyIfVisible
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern int cullingType
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public Bounds localBounds
    {
        get { Bounds value = new Bounds(); INTERNAL_get_localBounds(out value); return value; }
        set { INTERNAL_set_localBounds(ref value); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_get_localBounds(out Bounds value);
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_set_localBounds(ref Bounds value);

    // Steps over the states by index, reading the count anew at every step.
    sealed class Enumerator : IEnumerator
    {
        Animation m_Outer;
        int m_CurrentIndex = -1;

        internal Enumerator(Animation outer) { m_Outer = outer; }

        public object Current { get { return m_Outer.GetStateAtIndex(m_CurrentIndex); } }

        public bool MoveNext()
        {
            int count = m_Outer.GetStateCount();
            m_CurrentIndex++;
            return m_CurrentIndex < count;
        }

        public void Reset() { m_CurrentIndex = -1; }
    }
}
}
