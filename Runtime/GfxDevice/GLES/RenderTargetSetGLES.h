#pragma once

// Whether a set of render targets of either device (up to four colour
// surfaces, the first colorCount of them in use, and a depth surface) has
// the surface in it.
template <class TargetSet, class Surface> bool TargetSetUses(const TargetSet& set, const Surface* surface)
{
    if (set.depth == surface)
        return true;
    for (int i = 0; i < set.colorCount && i < 4; ++i)
        if (set.colors[i] == surface)
            return true;
    return false;
}
