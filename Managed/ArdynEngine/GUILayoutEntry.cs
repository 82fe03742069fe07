using System;
using System.Collections.Generic;
using System.Text;

namespace ArdynEngine
{
// One record of automatic layout: its size range, stretch weights and the
// rectangle the layout pass gives it.
internal class GUILayoutEntry
{
    public float minWidth;
    public float maxWidth;
    public float minHeight;
    public float maxHeight;
    public Rect rect = new Rect(0f, 0f, 0f, 0f);
    public int stretchWidth;
    public int stretchHeight;
    GUIStyle m_Style = GUIStyle.none;

    protected static int indent;

    public GUILayoutEntry(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style)
    {
        this.minWidth = minWidth;
        this.maxWidth = maxWidth;
        this.minHeight = minHeight;
        this.maxHeight = maxHeight;
        if (style == null)
            style = GUIStyle.none;
        this.style = style;
    }

    public GUIStyle style
    {
        get { return m_Style; }
        set
        {
            m_Style = value;
            ApplyStyleSettings(value);
        }
    }

    public virtual RectOffset margin { get { return style.margin; } }

    public virtual void CalcWidth()
    {
    }

    public virtual void CalcHeight()
    {
    }

    public virtual void SetHorizontal(float x, float width)
    {
        rect.x = x;
        rect.width = width;
    }

    public virtual void SetVertical(float y, float height)
    {
        rect.y = y;
        rect.height = height;
    }

    protected virtual void ApplyStyleSettings(GUIStyle style)
    {
        stretchWidth = style.fixedWidth == 0f && style.stretchWidth ? 1 : 0;
        stretchHeight = style.fixedHeight == 0f && style.stretchHeight ? 1 : 0;
        m_Style = style;
    }

    public virtual void ApplyOptions(GUILayoutOption[] options)
    {
        if (options == null)
            return;
        foreach (GUILayoutOption option in options)
        {
            switch (option.type)
            {
            case GUILayoutOption.Type.fixedWidth:
                minWidth = maxWidth = (float)option.value;
                stretchWidth = 0;
                break;
            case GUILayoutOption.Type.fixedHeight:
                minHeight = maxHeight = (float)option.value;
                stretchHeight = 0;
                break;
            case GUILayoutOption.Type.minWidth:
                minWidth = (float)option.value;
                if (maxWidth < minWidth)
                    maxWidth = minWidth;
                break;
            case GUILayoutOption.Type.maxWidth:
                maxWidth = (float)option.value;
                if (minWidth > maxWidth)
                    minWidth = maxWidth;
                stretchWidth = 0;
                break;
            case GUILayoutOption.Type.minHeight:
                minHeight = (float)option.value;
                if (maxHeight < minHeight)
                    maxHeight = minHeight;
                break;
            case GUILayoutOption.Type.maxHeight:
                maxHeight = (float)option.value;
                if (minHeight > maxHeight)
                    minHeight = maxHeight;
                stretchHeight = 0;
                break;
            case GUILayoutOption.Type.stretchWidth:
                stretchWidth = (int)option.value;
                break;
            case GUILayoutOption.Type.stretchHeight:
                stretchHeight = (int)option.value;
                break;
            }
        }
        if (maxWidth != 0f && maxWidth < minWidth)
            maxWidth = minWidth;
        if (maxHeight != 0f && maxHeight < minHeight)
            maxHeight = minHeight;
    }

    public override string ToString()
    {
        string spaces = new string(' ', indent);
        return spaces + string.Format("{1}-{0} (x:{2}-{3}, y:{4}-{5})", style != null ? "GUIStyle: " + style.name : "GUIStyle: null",
                                      GetType(), rect.x, rect.xMax, rect.y, rect.yMax) +
               "   -   W: " + minWidth + "-" + maxWidth + (stretchWidth != 0 ? "+" : "") +
               ", H: " + minHeight + "-" + maxHeight + (stretchHeight != 0 ? "+" : "");
    }
}

// A vertical or horizontal group of entries; the layout pass measures its
// children and places them inside its padding, collapsing neighbouring
// margins.
internal class GUILayoutGroup : GUILayoutEntry
{
    public List<GUILayoutEntry> entries = new List<GUILayoutEntry>();
    public bool isVertical = true;
    public float spacing;
    public int windowID = -1;
    int m_Cursor;
    protected int m_StretchableCountX = 100;
    protected int m_StretchableCountY = 100;
    protected bool m_UserSpecifiedWidth;
    protected bool m_UserSpecifiedHeight;
    protected float m_ChildMinWidth = 100f;
    protected float m_ChildMaxWidth = 100f;
    protected float m_ChildMinHeight = 100f;
    protected float m_ChildMaxHeight = 100f;
    readonly RectOffset m_Margin = new RectOffset();

    public GUILayoutGroup() : base(0f, 0f, 0f, 0f, GUIStyle.none)
    {
    }

    public override RectOffset margin { get { return m_Margin; } }

    public void ResetCursor()
    {
        m_Cursor = 0;
    }

    public override void ApplyOptions(GUILayoutOption[] options)
    {
        if (options == null)
            return;
        base.ApplyOptions(options);
        foreach (GUILayoutOption option in options)
        {
            switch (option.type)
            {
            case GUILayoutOption.Type.fixedWidth:
            case GUILayoutOption.Type.minWidth:
            case GUILayoutOption.Type.maxWidth:
                m_UserSpecifiedHeight = true;
                break;
            case GUILayoutOption.Type.fixedHeight:
            case GUILayoutOption.Type.minHeight:
            case GUILayoutOption.Type.maxHeight:
                m_UserSpecifiedWidth = true;
                break;
            case GUILayoutOption.Type.spacing:
                spacing = (int)option.value;
                break;
            }
        }
    }

    protected override void ApplyStyleSettings(GUIStyle style)
    {
        base.ApplyStyleSettings(style);
        RectOffset from = style.margin;
        m_Margin.left = from.left;
        m_Margin.right = from.right;
        m_Margin.top = from.top;
        m_Margin.bottom = from.bottom;
    }

    static bool IsSpace(GUILayoutEntry entry)
    {
        return ReferenceEquals(entry.style, GUILayoutUtility.spaceStyle);
    }

    public override void CalcWidth()
    {
        if (entries.Count == 0)
        {
            maxWidth = minWidth = style.padding.horizontal;
            return;
        }
        int left = 0;
        int right = 0;
        m_ChildMinWidth = 0f;
        m_ChildMaxWidth = 0f;
        m_StretchableCountX = 0;
        bool first = true;
        if (isVertical)
        {
            foreach (GUILayoutEntry entry in entries)
            {
                entry.CalcWidth();
                RectOffset m = entry.margin;
                if (!IsSpace(entry))
                {
                    if (first)
                    {
                        left = m.left;
                        right = m.right;
                        first = false;
                    }
                    else
                    {
                        left = Math.Min(m.left, left);
                        right = Math.Min(m.right, right);
                    }
                    m_ChildMinWidth = Math.Max(entry.minWidth + m.horizontal, m_ChildMinWidth);
                    m_ChildMaxWidth = Math.Max(entry.maxWidth + m.horizontal, m_ChildMaxWidth);
                }
                m_StretchableCountX += entry.stretchWidth;
            }
            m_ChildMinWidth -= left + right;
            m_ChildMaxWidth -= left + right;
        }
        else
        {
            int last = 0;
            foreach (GUILayoutEntry entry in entries)
            {
                entry.CalcWidth();
                RectOffset m = entry.margin;
                if (IsSpace(entry))
                {
                    m_ChildMinWidth += entry.minWidth;
                    m_ChildMaxWidth += entry.maxWidth;
                }
                else
                {
                    int gap;
                    if (first)
                    {
                        gap = 0;
                        first = false;
                    }
                    else
                        gap = Math.Max(last, m.left);
                    m_ChildMinWidth += entry.minWidth + spacing + gap;
                    m_ChildMaxWidth += entry.maxWidth + spacing + gap;
                    last = m.right;
                }
                m_StretchableCountX += entry.stretchWidth;
            }
            m_ChildMinWidth -= spacing;
            m_ChildMaxWidth -= spacing;
            left = entries[0].margin.left;
            right = last;
        }
        float padLeft;
        float padRight;
        if (!ReferenceEquals(style, GUIStyle.none) || m_UserSpecifiedHeight)
        {
            padLeft = Math.Max(style.padding.left, left);
            padRight = Math.Max(style.padding.right, right);
        }
        else
        {
            m_Margin.left = left;
            m_Margin.right = right;
            padLeft = padRight = 0f;
        }
        minWidth = Math.Max(minWidth, m_ChildMinWidth + padLeft + padRight);
        if (maxWidth == 0f)
        {
            stretchWidth += m_StretchableCountX + (style.stretchWidth ? 1 : 0);
            maxWidth = m_ChildMaxWidth + padLeft + padRight;
        }
        else
            stretchWidth = 0;
        maxWidth = Math.Max(maxWidth, minWidth);
        if (style.fixedWidth != 0f)
        {
            maxWidth = minWidth = style.fixedWidth;
            stretchWidth = 0;
        }
    }

    public override void SetHorizontal(float x, float width)
    {
        base.SetHorizontal(x, width);
        RectOffset padding = style.padding;
        if (isVertical)
        {
            if (!ReferenceEquals(style, GUIStyle.none))
            {
                foreach (GUILayoutEntry entry in entries)
                {
                    RectOffset m = entry.margin;
                    float l = Math.Max(m.left, padding.left);
                    float r = Math.Max(m.right, padding.right);
                    entry.SetHorizontal(x + l, Fit(width - r - l, entry.minWidth, entry.maxWidth, entry.stretchWidth));
                }
            }
            else
            {
                float baseX = x - margin.left;
                float baseWidth = width + margin.horizontal;
                foreach (GUILayoutEntry entry in entries)
                {
                    RectOffset m = entry.margin;
                    entry.SetHorizontal(baseX + m.left, Fit(baseWidth - m.left - m.right, entry.minWidth, entry.maxWidth, entry.stretchWidth));
                }
            }
            return;
        }
        if (!ReferenceEquals(style, GUIStyle.none))
        {
            float l = padding.left;
            float r = padding.right;
            if (entries.Count != 0)
            {
                l = Math.Max(l, entries[0].margin.left);
                r = Math.Max(r, entries[entries.Count - 1].margin.right);
            }
            x += l;
            width -= l + r;
        }
        float available = width - spacing * (entries.Count - 1);
        float t = 0f;
        if (m_ChildMinWidth != m_ChildMaxWidth)
            t = Mathf.Clamp((available - m_ChildMinWidth) / (m_ChildMaxWidth - m_ChildMinWidth), 0f, 1f);
        float extra = 0f;
        if (available > m_ChildMaxWidth && m_StretchableCountX > 0)
            extra = (available - m_ChildMaxWidth) / m_StretchableCountX;
        int last = 0;
        bool first = true;
        foreach (GUILayoutEntry entry in entries)
        {
            float w = Mathf.Lerp(entry.minWidth, entry.maxWidth, t) + extra * entry.stretchWidth;
            if (!IsSpace(entry))
            {
                int gap;
                if (first)
                {
                    gap = 0;
                    first = false;
                }
                else
                    gap = Math.Max(last, entry.margin.left);
                x += gap;
                last = entry.margin.right;
            }
            entry.SetHorizontal((float)Math.Round(x), (float)Math.Round(w));
            x += w + spacing;
        }
    }

    // A size clamped into the entry's range unless the entry stretches.
    static float Fit(float size, float min, float max, int stretch)
    {
        return stretch != 0 ? size : Mathf.Clamp(size, min, max);
    }

    public override void CalcHeight()
    {
        if (entries.Count == 0)
        {
            maxHeight = minHeight = style.padding.vertical;
            return;
        }
        int top = 0;
        int bottom = 0;
        m_ChildMinHeight = 0f;
        m_ChildMaxHeight = 0f;
        m_StretchableCountY = 0;
        bool first = true;
        if (isVertical)
        {
            int last = 0;
            foreach (GUILayoutEntry entry in entries)
            {
                entry.CalcHeight();
                RectOffset m = entry.margin;
                if (IsSpace(entry))
                {
                    m_ChildMinHeight += entry.minHeight;
                    m_ChildMaxHeight += entry.maxHeight;
                }
                else
                {
                    int gap;
                    if (first)
                    {
                        gap = 0;
                        first = false;
                    }
                    else
                        gap = Math.Max(last, m.top);
                    m_ChildMinHeight += entry.minHeight + spacing + gap;
                    m_ChildMaxHeight += entry.maxHeight + spacing + gap;
                    last = m.bottom;
                }
                m_StretchableCountY += entry.stretchHeight;
            }
            m_ChildMinHeight -= spacing;
            m_ChildMaxHeight -= spacing;
            top = entries[0].margin.top;
            bottom = last;
        }
        else
        {
            foreach (GUILayoutEntry entry in entries)
            {
                entry.CalcHeight();
                RectOffset m = entry.margin;
                if (!IsSpace(entry))
                {
                    if (first)
                    {
                        top = m.top;
                        bottom = m.bottom;
                        first = false;
                    }
                    else
                    {
                        top = Math.Min(m.top, top);
                        bottom = Math.Min(m.bottom, bottom);
                    }
                    m_ChildMinHeight = Math.Max(entry.minHeight, m_ChildMinHeight);
                    m_ChildMaxHeight = Math.Max(entry.maxHeight, m_ChildMaxHeight);
                }
                m_StretchableCountY += entry.stretchHeight;
            }
        }
        float padTop;
        float padBottom;
        if (!ReferenceEquals(style, GUIStyle.none) || m_UserSpecifiedWidth)
        {
            padTop = Math.Max(style.padding.top, top);
            padBottom = Math.Max(style.padding.bottom, bottom);
        }
        else
        {
            m_Margin.top = top;
            m_Margin.bottom = bottom;
            padTop = padBottom = 0f;
        }
        minHeight = Math.Max(minHeight, m_ChildMinHeight + padTop + padBottom);
        if (maxHeight == 0f)
        {
            stretchHeight += m_StretchableCountY + (style.stretchHeight ? 1 : 0);
            maxHeight = m_ChildMaxHeight + padTop + padBottom;
        }
        else
            stretchHeight = 0;
        maxHeight = Math.Max(maxHeight, minHeight);
        if (style.fixedHeight != 0f)
        {
            maxHeight = minHeight = style.fixedHeight;
            stretchHeight = 0;
        }
    }

    public override void SetVertical(float y, float height)
    {
        base.SetVertical(y, height);
        if (entries.Count == 0)
            return;
        RectOffset padding = style.padding;
        if (!isVertical)
        {
            if (!ReferenceEquals(style, GUIStyle.none))
            {
                foreach (GUILayoutEntry entry in entries)
                {
                    RectOffset m = entry.margin;
                    float t = Math.Max(m.top, padding.top);
                    float b = Math.Max(m.bottom, padding.bottom);
                    entry.SetVertical(y + t, Fit(height - b - t, entry.minHeight, entry.maxHeight, entry.stretchHeight));
                }
            }
            else
            {
                float baseY = y - margin.top;
                float baseHeight = height + margin.vertical;
                foreach (GUILayoutEntry entry in entries)
                {
                    RectOffset m = entry.margin;
                    entry.SetVertical(baseY + m.top, Fit(baseHeight - m.top - m.bottom, entry.minHeight, entry.maxHeight, entry.stretchHeight));
                }
            }
            return;
        }
        if (!ReferenceEquals(style, GUIStyle.none))
        {
            float t = padding.top;
            float b = padding.bottom;
            t = Math.Max(t, entries[0].margin.top);
            b = Math.Max(b, entries[entries.Count - 1].margin.bottom);
            y += t;
            height -= t + b;
        }
        float available = height - spacing * (entries.Count - 1);
        float lerp = 0f;
        if (m_ChildMinHeight != m_ChildMaxHeight)
            lerp = Mathf.Clamp((available - m_ChildMinHeight) / (m_ChildMaxHeight - m_ChildMinHeight), 0f, 1f);
        float extra = 0f;
        if (available > m_ChildMaxHeight && m_StretchableCountY > 0)
            extra = (available - m_ChildMaxHeight) / m_StretchableCountY;
        int last = 0;
        bool first = true;
        foreach (GUILayoutEntry entry in entries)
        {
            float h = Mathf.Lerp(entry.minHeight, entry.maxHeight, lerp) + extra * entry.stretchHeight;
            if (!IsSpace(entry))
            {
                int gap;
                if (first)
                {
                    gap = 0;
                    first = false;
                }
                else
                    gap = Math.Max(last, entry.margin.top);
                y += gap;
                last = entry.margin.bottom;
            }
            entry.SetVertical((float)Math.Round(y), (float)Math.Round(h));
            y += h + spacing;
        }
    }

    public override string ToString()
    {
        StringBuilder text = new StringBuilder();
        text.Append(base.ToString()).Append(" [").Append(m_ChildMinHeight).Append("] {\n");
        indent += 4;
        foreach (GUILayoutEntry entry in entries)
            text.Append(entry.ToString()).Append('\n');
        indent -= 4;
        text.Append(new string(' ', indent)).Append('}');
        return text.ToString();
    }
}
}
