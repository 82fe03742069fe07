using System;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
// How a GUI element looks, held by a native record the style owns.
public sealed class GUIStyle
{
    internal IntPtr m_Ptr;
    RectOffset m_Padding;

    public GUIStyle()
    {
        Init();
    }

    ~GUIStyle()
    {
        Cleanup();
    }

    public extern float fixedWidth { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    public extern float fixedHeight { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

    // The style's own padding: changes through it change the style.
    public RectOffset padding
    {
        get
        {
            if (m_Padding == null)
                m_Padding = new RectOffset(this, GetRectOffsetPtr(1));
            return m_Padding;
        }
    }

    public void Draw(Rect position, GUIContent content, int controlID)
    {
        INTERNAL_CALL_Internal_Draw(this, ref position, content, controlID);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Init();
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Cleanup();
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern IntPtr GetRectOffsetPtr(int which);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_Internal_Draw(GUIStyle self, ref Rect position, GUIContent content, int controlID);
}
}
