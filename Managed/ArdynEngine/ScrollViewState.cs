using System;

namespace ArdynEngine
{
// An open or remembered scroll view: kept as its control's state object
// and on the GUI's scroll-view stack while it is open.
internal class ScrollViewState
{
    public Rect position;
    public Rect visibleRect;
    public Rect viewRect;
    public Vector2 scrollPosition;
    public bool apply;

    public ScrollViewState()
    {
    }

    public void ScrollTo(Rect position)
    {
        ScrollTowards(position, float.PositiveInfinity);
    }

    // Moves at most maxDelta towards showing the rectangle; with maxDelta 0
    // only tells whether scrolling is needed.
    public bool ScrollTowards(Rect position, float maxDelta)
    {
        Vector2 needed = ScrollNeeded(position);
        if (needed.x * needed.x + needed.y * needed.y < 0.0001f)
            return false;
        if (maxDelta == 0f)
            return true;
        float length = (float)Math.Sqrt(needed.x * needed.x + needed.y * needed.y);
        if (length > maxDelta)
            needed = needed / length * maxDelta;
        scrollPosition += needed;
        apply = true;
        return true;
    }

    // How far the scroll position has to move for the rectangle (in content
    // coordinates) to show; one larger than the view is centred.
    public Vector2 ScrollNeeded(Rect position)
    {
        Rect visible = visibleRect;
        visible.x += scrollPosition.x;
        visible.y += scrollPosition.y;
        float excess = position.width - visibleRect.width;
        if (excess > 0f)
        {
            position.width -= excess;
            position.x += excess * 0.5f;
        }
        excess = position.height - visibleRect.height;
        if (excess > 0f)
        {
            position.height -= excess;
            position.y += excess * 0.5f;
        }
        Vector2 needed = Vector2.Zero;
        if (position.xMax > visible.xMax)
            needed.x += position.xMax - visible.xMax;
        else if (position.x < visible.x)
            needed.x -= visible.x - position.x;
        if (position.yMax > visible.yMax)
            needed.y += position.yMax - visible.yMax;
        else if (position.y < visible.y)
            needed.y -= visible.y - position.y;
        Rect contents = viewRect;
        contents.width = Math.Max(contents.width, visibleRect.width);
        contents.height = Math.Max(contents.height, visibleRect.height);
        needed.x = Mathf.Clamp(needed.x, contents.x - scrollPosition.x, contents.xMax - visibleRect.width - scrollPosition.x);
        needed.y = Mathf.Clamp(needed.y, contents.y - scrollPosition.y, contents.yMax - visibleRect.height - scrollPosition.y);
        return needed;
    }
}
}
