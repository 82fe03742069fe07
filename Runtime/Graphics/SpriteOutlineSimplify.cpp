// The reduction of straightened outlines: removal of the cheapest point
// (never letting the outline cross itself) or the farthest-point split,
// and the clipping of solid outlines to their bounds.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Graphics/SpriteOutline.h"

namespace
{
// Outlines with fewer points skip the reduction altogether, and the removal loop takes no target
// below this.
const int kMinimumReductionCount = 5;
const float kEpsilon = 1e-5f;
const int kUlpTolerance = 10;

// A stretch of the closed outline running forward in index order, possibly past the end, from one
// kept point to the next. split is the index of the point farthest from the chord, and stays -1
// when from equals to. span counts the index steps between the ends.
struct Segment
{
    int from;
    int to;
    int split;
    int span;
};

Vector2f PointPosition(const OutlinePoint& p)
{
    return Vector2f(p.x, p.y);
}

Vector2f NormalOf(const OutlinePoint& p)
{
    return Vector2f(p.normalX, p.normalY);
}

// The z of the 3D cross product: twice the signed area of the triangle spanned by a and b,
// positive when b lies counterclockwise of a.
float CrossZ(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.y - a.y * b.x;
}

float Dot(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.x + a.y * b.y;
}

int Wrap(int index, int n)
{
    // The remainder keeps the sign of index, so a negative one needs n added: Wrap(-1, 7) gives -1
    // and then 6. n must not be 0.
    index %= n;
    return index < 0 ? index + n : index;
}

OutlinePoint& At(dynamic_array<OutlinePoint>& points, int index)
{
    return points[size_t(Wrap(index, int(points.size())))];
}

// Float comparison by representation distance (within 10 units in the
// last place).
bool AlmostEqualUlps(float a, float b)
{
    int32_t ia, ib;
    std::memcpy(&ia, &a, 4);
    std::memcpy(&ib, &b, 4);
    // Negative floats count downwards when their bits are read as integers. The subtraction puts
    // them on one rising scale with the positive ones, and -0 and +0 both land on 0.
    if (ia < 0)
        ia = int32_t(0x80000000u - uint32_t(ia));
    if (ib < 0)
        ib = int32_t(0x80000000u - uint32_t(ib));
    // Widened to 64 bits because two floats of opposite sign can lie farther apart than 32 bits
    // hold.
    return std::llabs(int64_t(ia) - int64_t(ib)) <= kUlpTolerance;
}

// Tells on which side of the line from the previous point P to the next point N the point C lies.
// s is the cross product of N - P and C - P: P (0,0), N (2,0), C (1,1) gives 2 and side 1, while C
// (1,-1) gives -2 and side -1. The side later selects the cost function and the way the point is
// removed.
void ComputeSide(dynamic_array<OutlinePoint>& points, int i)
{
    const Vector2f p = PointPosition(At(points, i - 1));
    const Vector2f c = PointPosition(At(points, i));
    const Vector2f n = PointPosition(At(points, i + 1));
    const float s = (c.x - p.x) * (p.y - n.y) + (c.y - p.y) * (n.x - p.x);
    // Collinear points need a fixed answer too: a chord going up, or a level one going towards
    // smaller x, counts as left. With P and N in the same place the result is -1.
    const bool left = s > 0.0f || (s == 0.0f && (p.y - n.y) < 0.0f) ||
                      (s == 0.0f && p.y == n.y && (n.x - p.x) < 0.0f);
    At(points, i).side = left ? 1 : -1;
}

// The cost of dropping C and joining its neighbours directly is twice the area of the triangle P,
// C, N. The neighbours stay where they are, so the move distance is 0. A negative cost marks a
// point that may not be removed.
void ComputeChordCost(dynamic_array<OutlinePoint>& points, int i)
{
    if (points.size() < 3)
        return;
    const Vector2f p = PointPosition(At(points, i - 1));
    const Vector2f c = PointPosition(At(points, i));
    const Vector2f n = PointPosition(At(points, i + 1));
    const float d = (n.x - p.x) * (c.y - p.y) - (p.x - c.x) * (p.y - n.y);
    OutlinePoint& point = At(points, i);
    point.removalCost = d >= 0.0f ? d : -1.0f;
    point.moveDistance = 0.0f;
}

void NotRemovable(OutlinePoint& point)
{
    point.removalCost = -1.0f;
    point.moveDistance = 0.0f;
}

// The cost of dropping C while both neighbours slide along their normals by the same distance t,
// chosen so that the new edge still passes through C. It reads two neighbours on either side, so
// five points are the least with which those are all distinct. The neighbours' normals must be up
// to date.
void ComputeMoveCost(dynamic_array<OutlinePoint>& points, int i)
{
    if (points.size() < 5)
        return;
    OutlinePoint& point = At(points, i);
    const Vector2f p = PointPosition(At(points, i - 1)), c = PointPosition(point), n = PointPosition(At(points, i + 1));
    const Vector2f p2 = PointPosition(At(points, i - 2)), n2 = PointPosition(At(points, i + 2));
    const Vector2f nP = NormalOf(At(points, i - 1)), nN = NormalOf(At(points, i + 1));
    const float dot = Dot(nP, nN);
    // Normals more than a right angle apart, perpendicular or parallel are refused. Ten units in
    // the last place around 0 cover only denormal values, so that test is close to an exact one,
    // whereas around 1 it absorbs rounding.
    if (dot < 0.0f || AlmostEqualUlps(dot, 0.0f) || AlmostEqualUlps(dot, 1.0f))
    {
        NotRemovable(point);
        return;
    }
    // t puts C on the line through P + t nP and N + t nN.
    const Vector2f d = n - p, m = nN - nP, cp = c - p;
    // Setting the cross product of the moved edge and C - Pm to zero gives a t² - b t + e = 0.
    // With P (0,0), N (2,0), C (1,-1) and normals (-0.6,-0.8) and (0.6,-0.8), a is -0.96, b is 0.4
    // and e is 2. The roots are about -1.67 and 1.25, and t = 1.25 puts both neighbours at y = -1,
    // level with C.
    const float a = CrossZ(nN, nP);
    const float b = CrossZ(m, cp) - CrossZ(d, nP);
    const float e = -CrossZ(d, cp);
    float root1, root2;
    // Without a square term the equation is b t = e. The unused second root is set to -1 so that
    // the choice below falls on the first, or on a negative value that is refused.
    if (std::fabs(a) < kEpsilon)
    {
        if (std::fabs(b) <= kEpsilon)
        {
            NotRemovable(point);
            return;
        }
        root1 = e / b;
        root2 = -1.0f;
    }
    else
    {
        const float discriminant = b * b - 4.0f * a * e;
        if (discriminant < 0.0f)
        {
            NotRemovable(point);
            return;
        }
        const float s = std::sqrt(discriminant);
        root1 = (b + s) / (2.0f * a);
        root2 = (b - s) / (2.0f * a);
    }
    // Two positive roots give the shorter move. Otherwise the larger root is the only one that can
    // be non-negative, and if it is negative as well there is no outward solution.
    const float t = root1 > 0.0f && root2 > 0.0f ? std::min(root1, root2) : std::max(root1, root2);
    if (t < 0.0f)
    {
        NotRemovable(point);
        return;
    }
    const Vector2f pm = p + nP * t, nm = n + nN * t;
    // Twice the signed areas of the four triangles between the old and the new outline, so the
    // figure has the same unit as the chord cost and the two can be ranked together. A negative
    // sum also rules the point out.
    point.removalCost = CrossZ(c - pm, p - pm) + CrossZ(pm - p2, p - p2) + CrossZ(nm - c, n - c) + CrossZ(n2 - nm, n - nm);
    point.moveDistance = t;
}

// Ranks by the point's own cost plus what earlier removals nearby have left on it, so that losses
// do not pile up in one place. Only the point's own cost decides whether it may go. Ties go to the
// lower index, and -1 means no point is left to remove.
int FindCheapestPoint(const dynamic_array<OutlinePoint>& points)
{
    float best = FLT_MAX;
    int found = -1;
    for (size_t i = 0; i < points.size(); ++i)
    {
        if (points[i].removalCost < 0.0f)
            continue;
        const float cost = points[i].removalCost + points[i].inheritedCost;
        if (cost < best)
        {
            best = cost;
            found = int(i);
        }
    }
    return found;
}

// Tests a candidate edge a-b against each edge of the closed outline as it stands before the
// removal.
bool SegmentCrossesPath(const dynamic_array<OutlinePoint>& points, const Vector2f& a, const Vector2f& b)
{
    const size_t n = points.size();
    for (size_t k = 0; k < n; ++k)
    {
        const Vector2f e0 = PointPosition(points[k]), e1 = PointPosition(points[(k + 1) % n]);
        // Edges that share an end with the candidate would touch it there and be reported, so they
        // are passed over. The comparison is by position and not by index.
        if (e0 == a || e1 == b || e0 == b || e1 == a)
            continue;
        const float den = (b.x - a.x) * (e1.y - e0.y) - (b.y - a.y) * (e1.x - e0.x);
        if (std::fabs(den) < kEpsilon)
            continue;
        const float numA = (a.y - e0.y) * (e1.x - e0.x) - (a.x - e0.x) * (e1.y - e0.y);
        const float numB = (b.x - a.x) * (a.y - e0.y) - (b.y - a.y) * (a.x - e0.x);
        // u is the place of the intersection along a-b and v the place along the outline edge. For
        // a (0,0), b (2,2) and the edge (0,2) to (2,0), den is -8 and both numerators are -4, so
        // both are 0.5 and the edges cross. The ends 0 and 1 count as crossing.
        const double u = double(numA) / double(den);
        const double v = double(numB) / double(den);
        if (u >= 0.0 && u <= 1.0 && v >= 0.0 && v <= 1.0)
            return true;
    }
    return false;
}

// Removes one point and notes in dirtyIndices which points need new normals, sides and costs. It
// returns false, with no point removed, when there are fewer than five points or no candidate
// passes the crossing test.
bool RemoveCheapestPoint(OutlinePath& path)
{
    dynamic_array<OutlinePoint>& points = path.points;
    const int n = int(points.size());
    if (n < 5)
        return false;
    // A rejected candidate gets cost -1 and is not found again until its cost is recomputed. After
    // at most n rejections the search therefore returns -1, which the extra round picks up.
    for (int attempt = 0; attempt <= n; ++attempt)
    {
        const int i = FindCheapestPoint(points);
        if (i < 0)
            return false;
        OutlinePoint& point = points[size_t(i)];
        OutlinePoint& previous = At(points, i - 1);
        OutlinePoint& next = At(points, i + 1);
        if (point.side >= 1)
        {
            if (SegmentCrossesPath(points, PointPosition(previous), PointPosition(next)))
            {
                point.removalCost = -1.0f;
                continue;
            }
            // Both neighbours take on the removed point's own cost, which makes them dearer in
            // later rounds. These references point into the array, so they must not be used after
            // the erase below.
            previous.inheritedCost += point.removalCost;
            next.inheritedCost += point.removalCost;
            path.dirtyIndices.push_back(i);
            path.dirtyIndices.push_back(Wrap(i + 1, n));
        }
        else
        {
            const float t = point.moveDistance;
            const Vector2f pm = PointPosition(previous) + NormalOf(previous) * t;
            const Vector2f nm = PointPosition(next) + NormalOf(next) * t;
            const Vector2f p2 = PointPosition(At(points, i - 2)), n2 = PointPosition(At(points, i + 2));
            // The three edges that would replace the old ones are tested before any coordinate is
            // written, so a rejected candidate leaves the positions untouched.
            if (SegmentCrossesPath(points, p2, pm) || SegmentCrossesPath(points, pm, nm) ||
                SegmentCrossesPath(points, nm, n2))
            {
                point.removalCost = -1.0f;
                continue;
            }
            previous.x = pm.x, previous.y = pm.y;
            next.x = nm.x, next.y = nm.y;
            previous.inheritedCost += point.removalCost;
            next.inheritedCost += point.removalCost;
            for (int offset : {-2, -1, 1, 2})
                path.dirtyIndices.push_back(Wrap(i + offset, n));
        }
        points.erase(points.begin() + i);
        // The erase moves later points down by one. With i = 4, the entries 2, 3, 5 and 6 become
        // 2, 3, 4 and 5.
        for (int& dirty : path.dirtyIndices)
            if (dirty > i)
                --dirty;
        return true;
    }
    return false;
}

// The point farthest from point `from`; equal distances take the later.
int FarthestPoint(const dynamic_array<OutlinePoint>& points, int from)
{
    const Vector2f origin = PointPosition(points[size_t(from)]);
    // Starts below 0 so that distance 0 is accepted. If all points coincide, the last index is
    // returned.
    float best = -1.0f;
    int found = from;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const Vector2f d = PointPosition(points[i]) - origin;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y);
        if (distance >= best)
        {
            best = distance;
            found = int(i);
        }
    }
    return found;
}

// Distance to the nearest place on the segment and not on the endless line: for p (5,4), a (0,0),
// b (2,0), t is clamped from 2.5 to 1 and the result is 5. A segment of no length measures to a.
float DistanceToSegment(const Vector2f& p, const Vector2f& a, const Vector2f& b)
{
    const Vector2f ab = b - a;
    const float lengthSquared = Dot(ab, ab);
    float t = 0.0f;
    if (lengthSquared > 0.0f)
        t = std::clamp(Dot(p - a, ab) / lengthSquared, 0.0f, 1.0f);
    const Vector2f d = p - (a + ab * t);
    return std::sqrt(Dot(d, d));
}

// Walks from `from` up to but not including `to`. With one step only the start is seen and becomes
// the split; with more, an inner point wins, since later points win ties.
Segment MakeSegment(const dynamic_array<OutlinePoint>& points, int from, int to)
{
    Segment segment = {from, to, -1, 0};
    const int n = int(points.size());
    const Vector2f a = PointPosition(points[size_t(from)]), b = PointPosition(points[size_t(to)]);
    float best = -1.0f;
    for (int i = from; i != to; i = (i + 1) % n)
    {
        const float distance = DistanceToSegment(PointPosition(points[size_t(i)]), a, b);
        if (distance >= best)
        {
            best = distance;
            segment.split = i;
        }
        ++segment.span;
    }
    return segment;
}

// Puts the segment with the most index steps on top of the heap, however far its points stray from
// the chord.
bool SpanLess(const Segment& a, const Segment& b)
{
    return a.span < b.span;
}

// Keeps two far-apart points and then repeatedly the farthest point of the longest remaining
// stretch. Points are only selected here, never moved.
void SimplifyBySplit(OutlinePath& path, float target)
{
    const dynamic_array<OutlinePoint>& points = path.points;
    const int a = FarthestPoint(points, 0);
    const int b = FarthestPoint(points, a);
    std::vector<Segment> heap;
    // If both anchors are the same point, both segments have split -1, the heap stays empty and
    // only that point is kept.
    for (const Segment& segment : {MakeSegment(points, a, b), MakeSegment(points, b, a)})
        if (segment.split >= 0)
        {
            heap.push_back(segment);
            std::push_heap(heap.begin(), heap.end(), SpanLess);
        }
    std::vector<bool> kept(points.size(), false);
    kept[size_t(a)] = kept[size_t(b)] = true;
    // The anchors use up two of the allowed points: a target of 6 leaves 4 splits. The budget also
    // guarantees an end, because a one-step segment splits at its own start and is pushed back
    // unchanged.
    int budget = std::max(int(target), 4) - 2;
    while (!heap.empty())
    {
        std::pop_heap(heap.begin(), heap.end(), SpanLess);
        const Segment top = heap.back();
        heap.pop_back();
        kept[size_t(top.split)] = true;
        if (--budget <= 0)
            break;
        for (const Segment& segment : {MakeSegment(points, top.from, top.split), MakeSegment(points, top.split, top.to)})
            if (segment.split >= 0)
            {
                heap.push_back(segment);
                std::push_heap(heap.begin(), heap.end(), SpanLess);
            }
    }
    dynamic_array<OutlinePoint> result(path.points.get_label());
    // The marks are indices into points, which SimplifyPath has just copied from referencePoints,
    // so they fit both arrays. Going through them in order keeps the outline's order.
    for (size_t i = 0; i < path.referencePoints.size(); ++i)
        if (kept[i])
            result.push_back(path.referencePoints[i]);
    path.points.swap(result);
}

// Alternates between refreshing the points listed in dirtyIndices and removing the cheapest one.
// All points are listed at first, later only those the last removal named.
void SimplifyByRemoval(OutlinePath& path, float target)
{
    dynamic_array<OutlinePoint>& points = path.points;
    const int n = int(points.size());
    const int targetCount = std::max(int(target), kMinimumReductionCount);
    path.dirtyIndices.clear();
    for (int i = 0; i < n; ++i)
        path.dirtyIndices.push_back(i);
    for (;;)
    {
        const int count = int(points.size());
        // Normals first: a side reads its neighbours' positions, a cost the
        // neighbours' normals.
        for (int index : path.dirtyIndices)
        {
            // After the last point is removed an entry can equal the new count, and wrapping turns
            // it into index 0.
            const int i = Wrap(index, count);
            SpriteOutline::ComputeNormal(points, size_t(i));
            ComputeSide(points, i);
        }
        for (int index : path.dirtyIndices)
        {
            const int i = Wrap(index, count);
            if (points[size_t(i)].side >= 1)
                ComputeChordCost(points, i);
            else
                ComputeMoveCost(points, i);
        }
        path.dirtyIndices.clear();
        // count was read before the removal, so the pass that starts at the target still takes a
        // point: a target of 6 ends with 5 points if no removal fails. The list has to be cleared
        // first because the removal refills it.
        if (!RemoveCheapestPoint(path) || count <= targetCount)
            break;
    }
}

// The x (axis 0) or y (axis 1) where the line through a and b meets the
// boundary at value on the other axis.
OutlinePoint Intersection(const OutlinePoint& a, const OutlinePoint& b, int axis, double value)
{
    // Infinite for a vertical edge. That matters only for the y bounds, where x is then simply
    // a.x; an edge that crosses an x bound has two different x values.
    const double slope = (double(b.y) - a.y) / (double(b.x) - a.x);
    OutlinePoint p = {};
    if (axis == 0)
    {
        p.x = float(value);
        p.y = float(a.y + slope * (value - a.x));
    }
    else
    {
        p.y = float(value);
        p.x = std::isfinite(slope) ? float(a.x + (value - a.y) / slope) : a.x;
    }
    return p;
}

// The side numbers follow the order of the bounds array in ClipPath: xMin, xMax, yMin, yMax. A
// point on the bound is inside.
bool Inside(const OutlinePoint& p, int side, float bound)
{
    switch (side)
    {
    case 0:
        return p.x >= bound;
    case 1:
        return p.x <= bound;
    case 2:
        return p.y >= bound;
    default:
        return p.y <= bound;
    }
}
} // namespace

// Derives a tolerance from area per unit of outline complexity, where a hole counts 2 and any
// other path its point count less 2. A ten-point solid path and a hole give k = 10; with factor
// 0.5 and area 4 the result is 0.8.
float SpriteOutline::ComputeAutoTolerance(const std::vector<OutlinePath>& paths, float factor, float signedAreaSum)
{
    float k = 0.0f;
    for (const OutlinePath& path : paths)
        k += path.type == kOutlineHole ? 2.0f : float(path.referencePoints.size()) - 2.0f;
    const float t = 1.0f - factor * signedAreaSum / k;
    // Written as a negation so that NaN, as from no paths and no area, also gives 0.
    if (!(t >= 0.0f))
        return 0.0f;
    return std::min(t, 1.0f);
}

// Starts again from referencePoints, so calls with different tolerances do not build on each
// other. Twenty points at tolerance 0.25 give a target of 15.
void SpriteOutline::SimplifyPath(OutlinePath& path, float tolerance, int simplifyMode)
{
    path.points = path.referencePoints;
    const float clamped = std::clamp(tolerance, 0.0f, 1.0f);
    const float target = float(path.points.size()) * (1.0f - clamped);
    if (path.points.size() >= size_t(kMinimumReductionCount))
    {
        if (simplifyMode == kSimplifyVertexRemoval)
            SimplifyByRemoval(path, target);
        else
            SimplifyBySplit(path, target);
    }
    // Removal may place points at new positions outside the bounds, while the split only selects
    // existing ones. Short outlines that were not reduced are clipped as well.
    if (path.type == kOutlineSolid && simplifyMode == kSimplifyVertexRemoval)
        ClipPath(path);
}

// Cuts the closed outline against one bound after another, each pass working on the result of the
// previous one. Only positions survive; normals, sides and costs are reset to 0.
void SpriteOutline::ClipPath(OutlinePath& path)
{
    const float bounds[4] = {path.xMin, path.xMax, path.yMin, path.yMax};
    dynamic_array<OutlinePoint> input(path.points.get_label());
    dynamic_array<OutlinePoint> output(path.points.get_label());
    for (const OutlinePoint& p : path.points)
        output.push_back(OutlinePoint{p.x, p.y, 0.0f, 0.0f, 0, 0.0f, 0.0f, 0.0f});
    for (int side = 0; side < 4; ++side)
    {
        input.swap(output);
        output.clear();
        const size_t n = input.size();
        const int axis = side < 2 ? 0 : 1;
        for (size_t i = 0; i < n; ++i)
        {
            const OutlinePoint& current = input[i];
            const OutlinePoint& next = input[(i + 1) % n];
            const bool currentInside = Inside(current, side, bounds[side]);
            // An edge emits its end point if that is inside, preceded by the crossing point when
            // it enters, and the crossing point alone when it leaves. With xMax = 4, the edge
            // (2,0) to (6,2) emits (4,1). Since ends are emitted, an uncut outline A B C D leaves
            // a pass as B C D A.
            if (Inside(next, side, bounds[side]))
            {
                if (!currentInside)
                    output.push_back(Intersection(current, next, axis, bounds[side]));
                output.push_back(next);
            }
            else if (currentInside)
                output.push_back(Intersection(current, next, axis, bounds[side]));
        }
    }
    path.points.swap(output);
}
