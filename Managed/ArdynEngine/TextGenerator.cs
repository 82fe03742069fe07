using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
// How a text is to be laid out: two settings are equal when the generator
// would lay the text out the same way.
public struct TextGenerationSettings
{
    public Color color;
    public int fontSize;
    public FontStyle fontStyle;
    public bool layoutFlag;
    public int textAnchor;
    public int layoutMode;
    public Vector2 extents;
    public Vector2 pivot;
    public Font font;

    static bool CompareColors(Color left, Color right)
    {
        Color32 a = left;
        Color32 b = right;
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    }

    static bool CompareVector2(Vector2 left, Vector2 right)
    {
        return Mathf.NearlyEqual(left.x, right.x) && Mathf.NearlyEqual(left.y, right.y);
    }

    public bool Equals(TextGenerationSettings other)
    {
        return CompareColors(color, other.color) && fontSize == other.fontSize && fontStyle == other.fontStyle &&
               layoutFlag == other.layoutFlag && textAnchor == other.textAnchor && layoutMode == other.layoutMode &&
               CompareVector2(extents, other.extents) && CompareVector2(pivot, other.pivot) && font == other.font;
    }
}

// Lays text out without a mesh: a native generator owned by this object
// keeps the last result's vertices, carets and lines, which the queries copy
// out.
public sealed class TextGenerator : IDisposable
{
    internal IntPtr m_Ptr;

    string m_LastString;
    TextGenerationSettings m_LastSettings;
    bool m_HasGenerated;
    readonly EngineList<UIVertex> m_Verts;
    readonly EngineList<UICharInfo> m_Characters;
    readonly EngineList<UILineInfo> m_Lines;
    bool m_CachedVerts;
    bool m_CachedCharacters;
    bool m_CachedLines;

    public TextGenerator() : this(50)
    {
    }

    public TextGenerator(int initialCapacity)
    {
        m_Verts = new EngineList<UIVertex>((initialCapacity + 1) * 4);
        m_Characters = new EngineList<UICharInfo>(initialCapacity + 1);
        m_Lines = new EngineList<UILineInfo>(20);
        Init();
    }

    // The next Populate generates again whatever it is asked.
    public void Invalidate()
    {
        m_HasGenerated = false;
    }

    // Generates only when the text or the settings changed since the last
    // generation; false when nothing was generated.
    public bool Populate(string str, TextGenerationSettings settings)
    {
        if (m_HasGenerated && str == m_LastString && settings.Equals(m_LastSettings))
            return false;
        return PopulateAlways(str, settings);
    }

    public bool PopulateAlways(string str, TextGenerationSettings settings)
    {
        m_LastString = str;
        m_HasGenerated = true;
        m_CachedVerts = false;
        m_CachedCharacters = false;
        m_CachedLines = false;
        m_LastSettings = settings;
        TextGenerationSettings valid = ValidatedSettings(settings);
        return Populate_Internal(str, valid.font, valid.color, valid.fontSize, (int)valid.fontStyle, valid.layoutFlag,
                                 valid.layoutMode, valid.textAnchor, valid.extents, valid.pivot);
    }

    // A bitmap font has one size and style and no fitting modes: what it
    // cannot honour is reset and reported.
    TextGenerationSettings ValidatedSettings(TextGenerationSettings settings)
    {
        if (settings.font != null && settings.font.dynamic)
            return settings;
        if (settings.fontSize != 0 || settings.fontStyle != FontStyle.Normal)
        {
            Debug.LogWarning("Font size and style overrides are only supported for dynamic fonts.");
            settings.fontSize = 0;
            settings.fontStyle = FontStyle.Normal;
        }
        if (settings.layoutMode >= 2 && settings.layoutMode <= 4)
        {
            Debug.LogWarning("Fitting text to its bounds is only supported for dynamic fonts.");
            settings.layoutMode = 0;
        }
        return settings;
    }

    public IList<UIVertex> verts
    {
        get
        {
            if (!m_CachedVerts)
            {
                m_Verts.Resize(vertexCount, false);
                GetVerts(m_Verts.GetBuffer());
                m_CachedVerts = true;
            }
            return m_Verts;
        }
    }

    public IList<UICharInfo> characters
    {
        get
        {
            if (!m_CachedCharacters)
            {
                m_Characters.Resize(characterCount, false);
                GetCharacters(m_Characters.GetBuffer());
                m_CachedCharacters = true;
            }
            return m_Characters;
        }
    }

    public IList<UILineInfo> lines
    {
        get
        {
            if (!m_CachedLines)
            {
                m_Lines.Resize(lineCount, false);
                GetLines(m_Lines.GetBuffer());
                m_CachedLines = true;
            }
            return m_Lines;
        }
    }

    public Vector2 GetPreferredSize()
    {
        Rect r = rectExtents;
        return new Vector2(r.width, r.height);
    }

    ~TextGenerator()
    {
        Dispose();
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Init();
    // A second call does nothing.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void Dispose();

    internal bool Populate_Internal(string str, Font font, Color color, int fontSize, int fontStyle, bool richText,
                                    int fitMode, int anchor, Vector2 extents, Vector2 pivot)
    {
        return INTERNAL_CALL_Populate_Internal(this, str, font, ref color, fontSize, fontStyle, richText, fitMode,
                                               anchor, ref extents, ref pivot);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern bool INTERNAL_CALL_Populate_Internal(TextGenerator self, string str, Font font, ref Color color,
                                                       int fontSize, int fontStyle, bool richText, int fitMode,
                                                       int anchor, ref Vector2 extents, ref Vector2 pivot);

    public Rect rectExtents
    {
        get { Rect value; INTERNAL_get_rectExtents(out value); return value; }
    }
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_get_rectExtents(out Rect value);

    public extern int vertexCount
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern int GetVerts(UIVertex[] vertices);

    public extern int characterCount
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern int GetCharacters(UICharInfo[] characters);

    public extern int lineCount
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern int GetLines(UILineInfo[] lines);
}
}
