using System;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
// A curve of keyframes held by a native curve, made by the constructor and
// freed when the curve is finalised.
public sealed class AnimationCurve
{
    internal IntPtr m_Ptr;

    public AnimationCurve(params Keyframe[] keys)
    {
        Init(keys);
    }

    public AnimationCurve()
    {
        Init(null);
    }

    ~AnimationCurve()
    {
        Cleanup();
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern float Evaluate(float time);

    public Keyframe[] keys
    {
        get { return GetKeys(); }
        set { SetKeys(value); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern int AddKey(float time, float value);

    public int AddKey(Keyframe key)
    {
        return AddKeyInternal(key);
    }

    int AddKeyInternal(Keyframe key)
    {
        return INTERNAL_CALL_AddKey_Internal(this, ref key);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int INTERNAL_CALL_AddKey_Internal(AnimationCurve self, ref Keyframe key);

    public int MoveKey(int index, Keyframe key)
    {
        return INTERNAL_CALL_MoveKey(this, index, ref key);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int INTERNAL_CALL_MoveKey(AnimationCurve self, int index, ref Keyframe key);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void RemoveKey(int index);

    public Keyframe this[int index]
    {
        get { return GetKey_Internal(index); }
    }

    public extern int length
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void SetKeys(Keyframe[] keys);
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern Keyframe GetKey_Internal(int index);
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern Keyframe[] GetKeys();

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void SmoothTangents(int index, float weight);

    public static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd)
    {
        float slope = (float)(((double)valueEnd - valueStart) / ((double)timeEnd - timeStart));
        Keyframe[] keys = new Keyframe[2];
        keys[0] = new Keyframe(timeStart, valueStart, 0.0f, slope);
        keys[1] = new Keyframe(timeEnd, valueEnd, slope, 0.0f);
        return new AnimationCurve(keys);
    }

    public static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd)
    {
        Keyframe[] keys = new Keyframe[2];
        keys[0] = new Keyframe(timeStart, valueStart, 0.0f, 0.0f);
        keys[1] = new Keyframe(timeEnd, valueEnd, 0.0f, 0.0f);
        return new AnimationCurve(keys);
    }

    public extern int preWrapMode
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern int postWrapMode
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Init(Keyframe[] keys);
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Cleanup();
}
}
