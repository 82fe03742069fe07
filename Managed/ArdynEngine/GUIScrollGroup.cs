using System;

namespace ArdynEngine
{
// A layout group that scrolls: it may be narrower or lower than its
// contents, and then needs scrollbars, whose room it takes from its size.
internal sealed class GUIScrollGroup : GUILayoutGroup
{
    public float calcMinWidth;
    public float calcMaxWidth;
    public float calcMinHeight;
    public float calcMaxHeight;
    public float clientWidth;
    public float clientHeight;
    public bool allowHorizontalScroll = true;
    public bool allowVerticalScroll = true;
    public bool needsHorizontalScrollbar;
    public bool needsVerticalScrollbar;
    public GUIStyle horizontalScrollbar;
    public GUIStyle verticalScrollbar;

    public GUIScrollGroup()
    {
    }

    public override void CalcWidth()
    {
        float rememberedMin = minWidth;
        float rememberedMax = maxWidth;
        if (allowHorizontalScroll)
        {
            minWidth = 0f;
            maxWidth = 0f;
        }
        base.CalcWidth();
        calcMinWidth = minWidth;
        calcMaxWidth = maxWidth;
        if (!allowHorizontalScroll)
            return;
        if (minWidth > 32f)
            minWidth = 32f;
        if (rememberedMin != 0f)
            minWidth = rememberedMin;
        if (rememberedMax != 0f)
        {
            maxWidth = rememberedMax;
            stretchWidth = 0;
        }
    }

    public override void SetHorizontal(float x, float width)
    {
        if (allowHorizontalScroll && width < calcMinWidth)
        {
            needsHorizontalScrollbar = true;
            minWidth = calcMinWidth;
            maxWidth = calcMaxWidth;
            base.SetHorizontal(x, calcMinWidth);
            rect.width = width;
            clientWidth = calcMinWidth;
            return;
        }
        needsHorizontalScrollbar = false;
        if (allowHorizontalScroll)
        {
            minWidth = calcMinWidth;
            maxWidth = calcMaxWidth;
        }
        base.SetHorizontal(x, width);
        rect.width = width;
        clientWidth = width;
    }

    public override void CalcHeight()
    {
        float rememberedMin = minHeight;
        float rememberedMax = maxHeight;
        if (allowVerticalScroll)
        {
            minHeight = 0f;
            maxHeight = 0f;
        }
        base.CalcHeight();
        calcMinHeight = minHeight;
        calcMaxHeight = maxHeight;
        if (needsHorizontalScrollbar)
        {
            float room = horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
            minHeight += room;
            maxHeight += room;
        }
        if (!allowVerticalScroll)
            return;
        if (minHeight > 32f)
            minHeight = 32f;
        if (rememberedMin != 0f)
            minHeight = rememberedMin;
        if (rememberedMax != 0f)
        {
            maxHeight = rememberedMax;
            stretchHeight = 0;
        }
    }

    public override void SetVertical(float y, float height)
    {
        float usable = height;
        if (needsHorizontalScrollbar)
            usable -= horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
        if (allowVerticalScroll && usable < calcMinHeight)
        {
            if (!needsHorizontalScrollbar)
            {
                clientWidth = Math.Max(rect.width - verticalScrollbar.fixedWidth - verticalScrollbar.margin.left, calcMinWidth);
                float keptWidth = rect.width;
                SetHorizontal(rect.x, clientWidth);
                CalcHeight();
                rect.width = keptWidth;
            }
            float keptMin = minHeight;
            float keptMax = maxHeight;
            minHeight = calcMinHeight;
            maxHeight = calcMaxHeight;
            base.SetVertical(y, calcMinHeight);
            minHeight = keptMin;
            maxHeight = keptMax;
            rect.height = height;
            clientHeight = calcMinHeight;
            return;
        }
        if (allowVerticalScroll)
        {
            minHeight = calcMinHeight;
            maxHeight = calcMaxHeight;
        }
        base.SetVertical(y, usable);
        rect.height = height;
        clientHeight = usable;
    }
}
}
