using System;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
// Cursor and selection settings of a skin.
[Serializable]
public sealed class GUISettings
{
    [SerializeField] bool m_DoubleClickSelectsWord = true;
    [SerializeField] bool m_TripleClickSelectsLine = true;
    [SerializeField] Color m_CursorColor = new Color(1f, 1f, 1f, 1f);
    [SerializeField] float m_CursorFlashSpeed = -1f;
    [SerializeField] Color m_SelectionColor = new Color(0.5f, 0.5f, 1f, 1f);

    public bool doubleClickSelectsWord { get { return m_DoubleClickSelectsWord; } }
    public bool tripleClickSelectsLine { get { return m_TripleClickSelectsLine; } }
    public Color cursorColor { get { return m_CursorColor; } }
    public Color selectionColor { get { return m_SelectionColor; } }

    // Seconds per blink cycle: the stored value, or the platform's when it is
    // negative or not a number.
    public float cursorFlashSpeed
    {
        get { return m_CursorFlashSpeed >= 0f ? m_CursorFlashSpeed : Internal_GetCursorFlashSpeed(); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern float Internal_GetCursorFlashSpeed();
}
}
