/*
 * Rescales a touch's stored points to another view by the ratio of the two bounds, read afresh at
 * each call.
 */
#include "Platform/Shell/ShellTouch.h"

#include "Platform/Shell/ShellView.h"

namespace
{
ShellPoint Convert(ShellPoint point, const ShellView* from, const ShellView* to)
{
    // An empty source would divide by zero, so the point comes back unchanged.
    if (from == nullptr || to == nullptr || from == to || from->GetBoundsWidth() <= 0.0f ||
        from->GetBoundsHeight() <= 0.0f)
        return point;
    // For example, x 100 in a view 200 wide becomes 200 in one 400 wide.
    return {point.x * to->GetBoundsWidth() / from->GetBoundsWidth(),
            point.y * to->GetBoundsHeight() / from->GetBoundsHeight()};
}
} // namespace

ShellPoint ShellTouch::LocationInView(const ShellView* other) const
{
    return Convert(location, view, other);
}

ShellPoint ShellTouch::PreviousLocationInView(const ShellView* other) const
{
    return Convert(previousLocation, view, other);
}
