#pragma once

// Outlines traced around the opaque pixels of an RGBA image (a sprite's
// cut-out): outer outlines and, when wanted, the holes inside them. They
// follow pixel corners, are straightened into segments, simplified to a
// tolerance without crossing themselves, clipped to the image, rounded to
// whole pixels, and can be triangulated. x grows along a row and y with
// the row index; "counter-clockwise" means with y drawn upward.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/dynamic_array.h"

// One bit per pixel corner; queries outside the bitmap read clear and
// writes outside it do nothing.
class CornerBitmap
{
public:
    void Resize(int width, int height);
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    bool Get(int x, int y) const;
    void Set(int x, int y);
    void Clear(int x, int y);
    void Toggle(int x, int y);
    // The index (x + y * width) of the first set bit, or -1.
    int FindFirstSet() const;
    int CountSet() const;

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }

    int m_Width = 0;
    int m_Height = 0;
    std::vector<uint32_t> m_Words;
};

struct OutlinePoint
{
    float x, y;
    // Unit vertex normal pointing away from the opaque region; (0, 0) when
    // undefined.
    float normalX, normalY;
    // +1 when the point lies left of the chord from its predecessor to its
    // successor, else -1.
    int32_t side;
    float inheritedCost;
    // -1 when the point may not be removed.
    float removalCost;
    // How far the neighbours move along their normals when it is removed.
    float moveDistance;
};
static_assert(sizeof(OutlinePoint) == 32, "outline points are 32-byte records");

enum
{
    kOutlineSolid = '+',
    kOutlineHole = '-'
};

struct OutlinePath
{
    dynamic_array<OutlinePoint> points;
    int imageWidth = 0;
    int imageHeight = 0;
    int type = kOutlineSolid;
    float area = 0.0f;
    float xMin = 0.0f, yMin = 0.0f, xMax = 0.0f, yMax = 0.0f;
    // The straightened outline every simplification starts from.
    dynamic_array<OutlinePoint> referencePoints;
    dynamic_array<int> dirtyIndices;
};

// Reduction methods: removal of the cheapest point without crossings (what
// sprites use), or any other value for the farthest-point split.
enum
{
    kSimplifyVertexRemoval = 1
};

class SpriteOutline
{
public:
    // The factor of the automatic tolerance (single precision 0x39D55555).
    static constexpr float kAutoToleranceFactor = 0.00040690103f;

    // pixels: width * height RGBA pixels, rows of width pixels. A negative
    // tolerance selects the automatic one.
    void Generate(const uint8_t* pixels, int width, int height, float tolerance, unsigned alphaTolerance,
                  bool detectHoles, unsigned growth, float straighteningOffset, int simplifyMode);

    int GetPathCount() const { return int(m_Paths.size()); }
    const OutlinePath& GetOutlinePath(int index) const { return m_Paths[size_t(index)]; }
    // A copy of the path's points with nearly collinear points removed.
    dynamic_array<OutlinePoint> GetPath(int index) const;
    // Triangles covering the outlines (nonzero winding: holes stay open),
    // three indices each, counter-clockwise. Without paths, or when the
    // triangulation fails, both outputs keep what they held.
    void Triangulate(dynamic_array<Vector2f>& outVertices, dynamic_array<uint32_t>& outIndices) const;
    // The union of the paths' bounds as (xMin, yMin, width, height); false,
    // with the rectangle untouched, without paths.
    bool GetBounds(Rectf& outRect) const;

    const CornerBitmap& GetSolidCorners() const { return m_SolidCorners; }

    // The tolerance chosen from the traced paths and their area: 0..1.
    static float ComputeAutoTolerance(const std::vector<OutlinePath>& paths, float factor, float signedAreaSum);
    static void SimplifyPath(OutlinePath& path, float tolerance, int simplifyMode);
    // Removes the staircases of a traced outline and moves every point by
    // offset along its normal.
    static void StraightenPoints(dynamic_array<OutlinePoint>& points, float offset);
    static void ComputeNormals(dynamic_array<OutlinePoint>& points);
    static void ComputeNormal(dynamic_array<OutlinePoint>& points, size_t index);
    static void ClipPath(OutlinePath& path);
    static void RemoveCollinearPoints(dynamic_array<OutlinePoint>& points);

private:
    bool TraceNextOutline(dynamic_array<OutlinePoint>& outPoints, int& outType, float& outArea);
    void RemoveFromScan(const dynamic_array<OutlinePoint>& points);

    std::vector<OutlinePath> m_Paths;
    CornerBitmap m_SolidCorners;
    CornerBitmap m_ScanCorners;
};

// The 8-neighbourhood code of the step between two points (-1 when equal).
int OutlineDirectionCode(const Vector2f& a, const Vector2f& b);
