using System.Runtime.CompilerServices;

namespace ArdynEngine
{
// The native clip stack of the GUI pass: each clip is a screen rectangle
// with its scroll and render offsets, under the GUI matrix.
internal sealed class GUIClip
{
    internal static void Push(Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset)
    {
        INTERNAL_CALL_Push(ref screenRect, ref scrollOffset, ref renderOffset, resetOffset);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void Pop();

    // From the innermost clip's coordinates to the screen's.
    internal static Vector2 Unclip(Vector2 pos)
    {
        INTERNAL_CALL_Unclip_Vector2(ref pos);
        return pos;
    }

    // From the screen's coordinates to the innermost clip's.
    internal static Vector2 Clip(Vector2 absolutePos)
    {
        INTERNAL_CALL_Clip_Vector2(ref absolutePos);
        return absolutePos;
    }

    internal static Matrix4x4 GetMatrix()
    {
        Matrix4x4 matrix;
        GetMatrix(out matrix);
        return matrix;
    }

    internal static void SetMatrix(Matrix4x4 m)
    {
        INTERNAL_CALL_SetMatrix(ref m);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_Push(ref Rect screenRect, ref Vector2 scrollOffset, ref Vector2 renderOffset, bool resetOffset);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_Unclip_Vector2(ref Vector2 pos);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_Clip_Vector2(ref Vector2 absolutePos);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void GetMatrix(out Matrix4x4 matrix);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_SetMatrix(ref Matrix4x4 m);
}
}
