/*
 * Turns an RGBA image into outline polygons, their bounds and a triangulation. Generate builds a
 * pixel mask from the alpha, marks the corners of its pixels in a bitmap and repeatedly walks the
 * first outline left in a scratch copy. Erasing a walked outline flips the area inside it, so
 * holes surface as later outlines. Paths are straightened as they are found, but simplified and
 * rounded only after the last one, because the automatic tolerance depends on them all. GetPath,
 * Triangulate and GetBounds read the stored paths, so Generate has to run first.
 */
#include "Runtime/Graphics/SpriteOutline.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Runtime/Core/Math/PolygonTessellator.h"

namespace
{
// The neighbour offsets of the eight directions: counter-clockwise from
// "left" with y up.
const int kOffsetX[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
// Opposite directions are 4 apart and neighbouring ones 1 apart, modulo 8; the tracing depends on
// this order.
const int kOffsetY[8] = {0, -1, -1, -1, 0, 1, 1, 1};

const float kCollinearDistance = 1e-4f;
const float kWeldDistance = 1e-5f;

int Sign(float v)
{
    return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0);
}

Vector2f PositionOf(const OutlinePoint& p)
{
    return Vector2f(p.x, p.y);
}

// Zeroing the rest matters: outlines too short for ComputeNormals keep a normal of (0, 0) and are
// not moved by the straightening offset.
OutlinePoint MakePoint(float x, float y)
{
    OutlinePoint p = {};
    p.x = x;
    p.y = y;
    return p;
}

// Positive when b lies counter-clockwise of a, 0 when they are parallel.
float Cross(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.y - a.y * b.x;
}

// The pixel mask: alpha above the tolerance, grown by a city-block distance.
std::vector<uint8_t> MakeMask(const uint8_t* pixels, int width, int height, unsigned alphaTolerance, unsigned growth)
{
    const size_t count = size_t(width) * size_t(height);
    std::vector<uint8_t> mask(count, 0);
    // The comparison is strict: tolerance 0 accepts alpha 1, and 255 accepts nothing.
    for (size_t i = 0; i < count; ++i)
        mask[i] = pixels[i * 4 + 3] > alphaTolerance ? 1 : 0;
    if (growth == 0 || count == 0)
        return mask;
    dynamic_array<uint32_t> distance(kMemDefaultId);
    distance.resize_uninitialized(count);
    // Exceeds the largest distance between two pixels of the image, which is width + height - 2.
    const uint32_t far = uint32_t(width) + uint32_t(height);
    // The first pass carries distances up from lower rows and rightward, the second carries them
    // back. Both are needed, since the nearest opaque pixel can lie on either side. The first pass
    // also writes each entry before reading it, so the array can start uninitialized.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const size_t i = size_t(y) * width + x;
            uint32_t d = mask[i] ? 0 : far;
            if (!mask[i])
            {
                if (y > 0)
                    d = std::min(d, distance[i - width] + 1);
                if (x > 0)
                    d = std::min(d, distance[i - 1] + 1);
            }
            distance[i] = d;
        }
    for (int y = height - 1; y >= 0; --y)
        for (int x = width - 1; x >= 0; --x)
        {
            const size_t i = size_t(y) * width + x;
            uint32_t d = distance[i];
            if (y + 1 < height)
                d = std::min(d, distance[i + width] + 1);
            if (x + 1 < width)
                d = std::min(d, distance[i + 1] + 1);
            distance[i] = d;
        }
    // With growth 1 the four side neighbours of an opaque pixel are added, but a diagonal one, at
    // distance 2, is not.
    for (size_t i = 0; i < count; ++i)
        mask[i] = distance[i] <= growth ? 1 : 0;
    return mask;
}

void MakeCorners(const std::vector<uint8_t>& mask, int width, int height, CornerBitmap& corners)
{
    // A row of width pixels has width + 1 corners. Pixels 0 and 2 mark corners 0, 1 and 2, 3; as 1
    // and 2 are neighbours, a gap one pixel wide does not separate two shapes.
    corners.Resize(width + 1, height + 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (mask[size_t(y) * width + x])
            {
                corners.Set(x, y);
                corners.Set(x + 1, y);
                corners.Set(x, y + 1);
                corners.Set(x + 1, y + 1);
            }
}

// The split fit of the straightening: keeps the points that bend the
// outline by more than half a pixel over the span.
void SplitFit(const dynamic_array<OutlinePoint>& points, int from, int to, std::vector<int>& kept)
{
    const int n = int(points.size());
    // Only the end point is ever added, never the start, so spans called one after another join
    // without duplicates.
    if (to == (from + 1) % n || to == from)
    {
        kept.push_back(to);
        return;
    }
    const Vector2f a = PositionOf(points[size_t(from)]);
    const Vector2f b = PositionOf(points[size_t(to)]);
    const Vector2f chord = b - a;
    float best = -1.0f;
    int found = from;
    for (int i = from;; i = (i + 1) % n)
    {
        // Both end points give 0, so a value above the threshold belongs to a point strictly
        // between them and both recursive spans are shorter.
        const float value = std::fabs(Cross(PositionOf(points[size_t(i)]) - a, chord));
        if (value > best)
        {
            best = value;
            found = i;
        }
        if (i == to)
            break;
    }
    // The cross product over the chord's longer component is the deviation along the shorter axis.
    // For a step at (1, 0) on a chord of (4, 2) it is 2, not above 0.5 * 4 = 2, so the stair is
    // dropped.
    if (best > 0.5f * std::max(std::fabs(chord.x), std::fabs(chord.y)))
    {
        SplitFit(points, from, found, kept);
        SplitFit(points, found, to, kept);
    }
    else
        kept.push_back(to);
}

void ComputeBounds(OutlinePath& path)
{
    float xMin = FLT_MAX, yMin = FLT_MAX, xMax = FLT_MIN, yMax = FLT_MIN;
    for (const OutlinePoint& p : path.points)
    {
        xMin = std::min(xMin, p.x);
        yMin = std::min(yMin, p.y);
        xMax = std::max(xMax, p.x);
        yMax = std::max(yMax, p.y);
    }
    const float w = float(path.imageWidth), h = float(path.imageHeight);
    // Straightening moves points outward and can push them past the image, so the box is cut to
    // it.
    path.xMin = std::clamp(xMin, 0.0f, w);
    path.xMax = std::clamp(xMax, 0.0f, w);
    path.yMin = std::clamp(yMin, 0.0f, h);
    path.yMax = std::clamp(yMax, 0.0f, h);
}

bool OnSegment(const OutlinePoint& point, const OutlinePoint& from, const OutlinePoint& to)
{
    const Vector2f p = PositionOf(point), a = PositionOf(from), b = PositionOf(to);
    const Vector2f ab = b - a;
    const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    float t = 0.0f;
    // Clamping t measures to the segment, not to its infinite line. The tip (5, 0) of a spur
    // between (0, 0) and (2, 0) is 3 away and is kept. With equal end points t stays 0 and the
    // distance is to that point.
    if (lengthSquared > 0.0f)
        t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared, 0.0f, 1.0f);
    const Vector2f closest = a + ab * t;
    const float dx = p.x - closest.x, dy = p.y - closest.y;
    return std::sqrt(dx * dx + dy * dy) <= kCollinearDistance;
}
} // namespace

// Returns the index, in the neighbour offsets, of the direction one place counter-clockwise after
// the one that leads from b back to a. A step to the right comes from the left, direction 0, and
// gives 1. The codes also serve as step directions: 1 is right, 3 up, 5 left and 7 down.
int OutlineDirectionCode(const Vector2f& a, const Vector2f& b)
{
    const int sx = Sign(a.x - b.x);
    const int sy = Sign(a.y - b.y);
    if (sx < 0)
        return sy > 0 ? 0 : (sy == 0 ? 1 : 2);
    if (sx == 0)
        return sy > 0 ? 7 : (sy == 0 ? -1 : 3);
    return sy > 0 ? 6 : (sy == 0 ? 5 : 4);
}

void CornerBitmap::Resize(int width, int height)
{
    m_Width = std::max(width, 0);
    m_Height = std::max(height, 0);
    // Rounded up to whole words, so 65 corners take 3. The assign also clears bits left from an
    // earlier size.
    m_Words.assign((size_t(m_Width) * size_t(m_Height) + 31) / 32, 0u);
}

bool CornerBitmap::Get(int x, int y) const
{
    if (!Inside(x, y))
        return false;
    // Rows follow each other without padding: (3, 4) in a bitmap 10 wide is bit 43, which is bit
    // 11 of word 1.
    const size_t bit = size_t(x) + size_t(y) * m_Width;
    return (m_Words[bit / 32] >> (bit % 32)) & 1u;
}

void CornerBitmap::Set(int x, int y)
{
    if (!Inside(x, y))
        return;
    const size_t bit = size_t(x) + size_t(y) * m_Width;
    m_Words[bit / 32] |= 1u << (bit % 32);
}

void CornerBitmap::Clear(int x, int y)
{
    if (!Inside(x, y))
        return;
    const size_t bit = size_t(x) + size_t(y) * m_Width;
    m_Words[bit / 32] &= ~(1u << (bit % 32));
}

void CornerBitmap::Toggle(int x, int y)
{
    if (!Inside(x, y))
        return;
    const size_t bit = size_t(x) + size_t(y) * m_Width;
    m_Words[bit / 32] ^= 1u << (bit % 32);
}

int CornerBitmap::FindFirstSet() const
{
    // Zero words have to be skipped, as __builtin_ctz is undefined for 0. The first bit found is
    // in the lowest occupied row, at its smallest x.
    for (size_t w = 0; w < m_Words.size(); ++w)
        if (m_Words[w] != 0)
            return int(w * 32 + size_t(__builtin_ctz(m_Words[w])));
    return -1;
}

int CornerBitmap::CountSet() const
{
    int count = 0;
    for (uint32_t word : m_Words)
        count += __builtin_popcount(word);
    return count;
}

bool SpriteOutline::TraceNextOutline(dynamic_array<OutlinePoint>& outPoints, int& outType, float& outArea)
{
    const int index = m_ScanCorners.FindFirstSet();
    if (index < 0)
        return false;
    const int width = m_ScanCorners.GetWidth();
    const Vector2f start(float(index % width), float(index / width));
    // A corner that is set in the scan but not in the solid bitmap was flipped on by
    // RemoveFromScan, so it lies in a hole.
    outType = m_SolidCorners.Get(index % width, index / width) ? kOutlineSolid : kOutlineHole;
    outPoints.clear();
    // The first set corner has nothing set to its left or in lower rows, so pretending to arrive
    // from the left starts the walk along the outer edge.
    Vector2f previous(start.x - 1.0f, start.y);
    Vector2f current = start;
    double area = 0.0;
    // Every corner is entered at most from each of its eight neighbours.
    const size_t stepLimit = size_t(m_ScanCorners.CountSet()) * 8 + 8;
    for (size_t step = 0; step < stepLimit; ++step)
    {
        outPoints.push_back(MakePoint(current.x, current.y));
        const int d = OutlineDirectionCode(previous, current);
        bool found = false;
        Vector2f next;
        // The search turns counter-clockwise from just past the corner it came from. That corner
        // is tried last, so the walk turns back only at a dead end.
        for (int i = 0; i < 8; ++i)
        {
            const int direction = (d + i) % 8;
            const int cx = int(current.x) + kOffsetX[direction];
            const int cy = int(current.y) + kOffsetY[direction];
            if (m_ScanCorners.Get(cx, cy))
            {
                next = Vector2f(float(cx), float(cy));
                found = true;
                break;
            }
        }
        if (!found)
            break;
        // Shoelace sum, positive for a counter-clockwise walk. The four corners of one pixel add
        // 0, 0.5, 0.5 and 0, giving an area of 1.
        area += (double(current.x) * next.y - double(current.y) * next.x) / 2.0;
        if (next == start)
            break;
        previous = current;
        current = next;
    }
    // Has to happen before returning, or the next call would find the same start corner again.
    RemoveFromScan(outPoints);
    outArea = float(area);
    return true;
}

// Flips the inside of the outline, row by row. Each crossing of a row toggles the span between the
// start column x0 and the crossing, and whatever is covered twice cancels. With x0 = 2 and
// crossings at 3 and 6, column 2 flips twice and columns 3 to 5 once. Solid corners inside become
// clear, and hole corners become set for a later trace.
void SpriteOutline::RemoveFromScan(const dynamic_array<OutlinePoint>& points)
{
    if (points.empty())
        return;
    const int x0 = int(points[0].x);
    // The outline is closed, so the last point comes before the first.
    int previousRow = int(points.back().y);
    const size_t n = points.size();
    size_t runStart = 0;
    while (runStart < n)
    {
        const int row = int(points[runStart].y);
        size_t reference = runStart;
        size_t end = runStart + 1;
        for (; end < n && int(points[end].y) == row; ++end)
        {
            // While the outline climbs, the crossing moves along steps to the right; while it
            // descends, along steps to the left. A horizontal run then counts as one crossing at
            // its outer end.
            const int code = OutlineDirectionCode(PositionOf(points[reference]), PositionOf(points[end]));
            if ((code == 1 && previousRow < row) || (code == 5 && previousRow > row))
                reference = end;
        }
        const int referenceX = int(points[reference].x);
        const int from = std::min(x0, referenceX), to = std::max(x0, referenceX);
        for (int k = from; k < to; ++k)
            m_ScanCorners.Toggle(k, row);
        // The outline touched this row and turned back: the span cancels.
        if (end < n && previousRow != row && int(points[end].y) == previousRow && from < to)
            for (int k = from; k < to; ++k)
                m_ScanCorners.Toggle(k, row);
        previousRow = row;
        runStart = end;
    }
    // The toggled spans leave out their right end, so the outline's own corners are cleared one by
    // one, after all toggling is done.
    for (const OutlinePoint& p : points)
        m_ScanCorners.Clear(int(p.x), int(p.y));
}

// Adds the unit normals on the right of the two adjoining edges and normalizes the sum. At (4, 0),
// between (0, 0) and (4, 4), they are (0, -1) and (1, 0), giving about (0.71, -0.71). Edges of
// almost no length add nothing, and opposite normals cancel to (0, 0).
void SpriteOutline::ComputeNormal(dynamic_array<OutlinePoint>& points, size_t i)
{
    const size_t n = points.size();
    const Vector2f previous = PositionOf(points[(i + n - 1) % n]);
    const Vector2f current = PositionOf(points[i]);
    const Vector2f next = PositionOf(points[(i + 1) % n]);
    const Vector2f e1 = current - previous, e2 = next - current;
    Vector2f sum(0.0f, 0.0f);
    const float l1 = std::sqrt(e1.x * e1.x + e1.y * e1.y);
    const float l2 = std::sqrt(e2.x * e2.x + e2.y * e2.y);
    if (l1 > 1e-5f)
        sum = sum + Vector2f(e1.y, -e1.x) * (1.0f / l1);
    if (l2 > 1e-5f)
        sum = sum + Vector2f(e2.y, -e2.x) * (1.0f / l2);
    const float length = std::sqrt(sum.x * sum.x + sum.y * sum.y);
    sum = length > 1e-5f ? sum * (1.0f / length) : Vector2f(0.0f, 0.0f);
    points[i].normalX = sum.x;
    points[i].normalY = sum.y;
}

void SpriteOutline::ComputeNormals(dynamic_array<OutlinePoint>& points)
{
    if (points.size() < 3)
        return;
    for (size_t i = 0; i < points.size(); ++i)
        ComputeNormal(points, i);
}

void SpriteOutline::StraightenPoints(dynamic_array<OutlinePoint>& points, float offset)
{
    const int n = int(points.size());
    if (n < 3)
        return;
    std::vector<int> breaks(1, 0);
    int reference = -1;
    std::vector<int> seen;
    for (int c = 0; c < n; ++c)
    {
        const int code = OutlineDirectionCode(PositionOf(points[size_t(c)]), PositionOf(points[size_t((c + 1) % n)]));
        if (code < 0)
            continue;
        if (std::find(seen.begin(), seen.end(), code) == seen.end())
            seen.push_back(code);
        if (reference < 0)
        {
            reference = code;
            continue;
        }
        // A run may mix two neighbouring directions, as the steps of a slanted line do. Codes 1,
        // 2, 1 stay together; 3 after 1 breaks the run, and so does 0 after 1 and 2, as the third
        // distinct direction.
        const bool bends = code != reference && code != (reference + 1) % 8 && code != (reference + 7) % 8;
        if (bends || seen.size() >= 3)
        {
            breaks.push_back(c);
            seen.clear();
            reference = -1;
        }
    }
    std::vector<int> kept;
    for (size_t k = 0; k + 1 < breaks.size(); ++k)
        SplitFit(points, breaks[k], breaks[k + 1], kept);
    // Closes the loop from the last break back to point 0, which is therefore kept once, at the
    // end of the list.
    SplitFit(points, breaks.back(), breaks[0], kept);

    dynamic_array<OutlinePoint> straightened(points.get_label());
    straightened.reserve(kept.size());
    for (int index : kept)
        straightened.push_back(points[size_t(index)]);
    points.swap(straightened);
    // All normals are computed before any point moves, since each depends on its neighbours'
    // positions.
    ComputeNormals(points);
    for (OutlinePoint& p : points)
    {
        p.x += offset * p.normalX;
        p.y += offset * p.normalY;
    }
}

void SpriteOutline::RemoveCollinearPoints(dynamic_array<OutlinePoint>& points)
{
    size_t i = 0;
    while (i + 2 < points.size())
    {
        // After a removal i stays put, so the same point is tested against the next pair and a
        // long straight run shrinks to its ends.
        if (OnSegment(points[i + 1], points[i], points[i + 2]))
            points.erase(points.begin() + i + 1);
        else
            ++i;
    }
    // The loop does not wrap, so the first and last points are tested separately across the seam.
    if (points.size() >= 3 && OnSegment(points[0], points.back(), points[1]))
        points.erase(points.begin());
    if (points.size() >= 3 && OnSegment(points.back(), points[points.size() - 2], points[0]))
        points.pop_back();
}

void SpriteOutline::Generate(const uint8_t* pixels, int width, int height, float tolerance, unsigned alphaTolerance,
                             bool detectHoles, unsigned growth, float straighteningOffset, int simplifyMode)
{
    m_Paths.clear();
    if (width < 0)
        width = 0;
    if (height < 0)
        height = 0;
    const std::vector<uint8_t> mask = MakeMask(pixels, width, height, alphaTolerance, growth);
    MakeCorners(mask, width, height, m_SolidCorners);
    // Tracing uses up this copy; the solid corners stay intact to tell solid outlines from holes.
    m_ScanCorners = m_SolidCorners;

    float signedAreaSum = 0.0f;
    const float quarter = float(width) * float(height) * 0.25f;
    dynamic_array<OutlinePoint> points;
    int type = kOutlineSolid;
    float area = 0.0f;
    while (TraceNextOutline(points, type, area))
    {
        // Drops specks: a lone pixel has area 1 and goes, a 2 x 2 block has area 4 and stays. The
        // outline has already left the scan, so the loop still advances.
        if (std::fabs(area) < 4.0f)
            continue;
        // Solids must run counter-clockwise and holes clockwise: the normals then point away from
        // the opaque region, and the windings cancel inside holes in Triangulate.
        if ((type == kOutlineSolid && area < 0.0f) || (type == kOutlineHole && area > 0.0f))
            std::reverse(points.begin(), points.end());
        area = std::fabs(area);
        // With the automatic tolerance, a hole also has to cover a quarter of the image: at least
        // 2000 for 100 x 80 pixels.
        if (type == kOutlineHole && (!detectHoles || (tolerance < 0.0f && area < quarter)))
            continue;
        OutlinePath path;
        path.imageWidth = width;
        path.imageHeight = height;
        path.type = type;
        path.area = area;
        path.points = points;
        StraightenPoints(path.points, straighteningOffset);
        ComputeBounds(path);
        path.referencePoints = path.points;
        // Holes count negative, so the sum is the net opaque area.
        signedAreaSum += type == kOutlineSolid ? area : -area;
        m_Paths.push_back(std::move(path));
    }
    if (tolerance < 0.0f)
        tolerance = ComputeAutoTolerance(m_Paths, kAutoToleranceFactor, signedAreaSum);
    for (OutlinePath& path : m_Paths)
    {
        SimplifyPath(path, tolerance, simplifyMode);
        for (OutlinePoint& p : path.points)
        {
            // Rounds halves upward: 2.5 becomes 3 and -0.5 becomes 0.
            p.x = std::floor(p.x + 0.5f);
            p.y = std::floor(p.y + 0.5f);
        }
    }
}

dynamic_array<OutlinePoint> SpriteOutline::GetPath(int index) const
{
    // Works on a copy, so the stored path keeps its nearly collinear points.
    dynamic_array<OutlinePoint> points(m_Paths[size_t(index)].points);
    RemoveCollinearPoints(points);
    return points;
}

void SpriteOutline::Triangulate(dynamic_array<Vector2f>& outVertices, dynamic_array<uint32_t>& outIndices) const
{
    if (m_Paths.empty())
        return;
    PolygonTessellator tessellator;
    for (size_t i = 0; i < m_Paths.size(); ++i)
    {
        const dynamic_array<OutlinePoint> points = GetPath(int(i));
        if (!points.empty())
            tessellator.AddContour(&points[0].x, int(points.size()), sizeof(OutlinePoint));
    }
    if (!tessellator.Triangulate(PolygonTessellator::kWindingNonzero, PolygonTessellator::kSplitCrossings))
        return;
    // Built aside and swapped in at the end, so a failed triangulation leaves the outputs alone.
    // Taking their labels keeps the memory under the same label after the swap.
    dynamic_array<Vector2f> vertices(outVertices.get_label());
    dynamic_array<uint32_t> indices(outIndices.get_label());
    const std::vector<Vector2f>& source = tessellator.GetVertices();
    const std::vector<int>& triangles = tessellator.GetTriangles();
    indices.reserve(triangles.size());
    for (int corner : triangles)
    {
        const Vector2f& v = source[size_t(corner)];
        // The vertex count stands for "not found"; a new vertex is then appended at exactly that
        // index.
        uint32_t found = uint32_t(vertices.size());
        for (size_t k = 0; k < vertices.size(); ++k)
            if (std::fabs(vertices[k].x - v.x) <= kWeldDistance && std::fabs(vertices[k].y - v.y) <= kWeldDistance)
            {
                found = uint32_t(k);
                break;
            }
        if (found == vertices.size())
            vertices.push_back(v);
        indices.push_back(found);
    }
    // Rounding comes after welding, so vertices further apart than the weld distance keep separate
    // indices even if they land on the same pixel.
    for (Vector2f& v : vertices)
        v = Vector2f(std::floor(v.x + 0.5f), std::floor(v.y + 0.5f));
    outVertices.swap(vertices);
    outIndices.swap(indices);
}

bool SpriteOutline::GetBounds(Rectf& outRect) const
{
    if (m_Paths.empty())
        return false;
    // The inverted start box is replaced by the first path. Paths spanning x 2 to 10 and 6 to 20
    // give xMin = 2 and width 18.
    float xMin = FLT_MAX, yMin = FLT_MAX, xMax = -FLT_MAX, yMax = -FLT_MAX;
    for (const OutlinePath& path : m_Paths)
    {
        xMin = std::min(xMin, path.xMin);
        yMin = std::min(yMin, path.yMin);
        xMax = std::max(xMax, path.xMax);
        yMax = std::max(yMax, path.yMax);
    }
    outRect = Rectf(xMin, yMin, xMax - xMin, yMax - yMin);
    return true;
}
