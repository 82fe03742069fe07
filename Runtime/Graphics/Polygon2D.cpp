/*
 * Edits a list of point paths in place and forwards outline generation to a function installed at
 * run time. The setters copy the caller's points, and a null pointer or a count of zero or less
 * gives an empty path.
 */
#include "Runtime/Graphics/Polygon2D.h"

#include "Runtime/Core/Log.h"

namespace
{
SpriteRendererOutlineGenerator* gOutlineGenerator = nullptr;
}

int Polygon2D::GetTotalPointCount() const
{
    int total = 0;
    for (const Path& path : m_Paths)
        total += int(path.size());
    return total;
}

void Polygon2D::Reset()
{
    // Four corners are enough, as the closing edge back to the first is implied.
    const Vector2f square[4] = {Vector2f(-1, -1), Vector2f(-1, 1), Vector2f(1, 1), Vector2f(1, -1)};
    SetPathCount(1);
    m_Paths[0].assign(square, square + 4);
}

void Polygon2D::SetPoints(const Vector2f* points, int count)
{
    if (m_Paths.empty())
        m_Paths.push_back(Path(kMemPhysicsId));
    // Drops the paths after the first before the copy, so points must not lie in one of those.
    m_Paths.resize(1, Path(kMemDynamicArrayId));
    if (count > 0 && points != nullptr)
        m_Paths[0].assign(points, points + count);
    else
        m_Paths[0].clear();
}

void Polygon2D::SetPathCount(int count)
{
    // A negative count is taken as 0; converted to size_t directly it would ask for a huge list.
    m_Paths.resize(count > 0 ? size_t(count) : 0, Path(kMemDynamicArrayId));
}

void Polygon2D::SetPath(int index, const Vector2f* points, int count)
{
    if (index == 0 && m_Paths.empty())
        m_Paths.push_back(Path(kMemDynamicArrayId));
    if (index < 0 || size_t(index) >= m_Paths.size())
    {
        ErrorString("Failed setting path. Index is out of bounds.");
        return;
    }
    if (count > 0 && points != nullptr)
        m_Paths[size_t(index)].assign(points, points + count);
    else
        m_Paths[size_t(index)].clear();
}

bool GenerateOutlineFromSpriteRenderer(Ardyn::GameObject& gameObject, Polygon2D& paths, const Vector2f& offset,
                                       float detail, int alphaTolerance, bool detectHoles)
{
    return gOutlineGenerator != nullptr &&
           gOutlineGenerator(gameObject, paths, offset, detail, alphaTolerance, detectHoles);
}

void SetSpriteRendererOutlineGenerator(SpriteRendererOutlineGenerator* generator)
{
    // Null uninstalls the generator, and calls answer false again.
    gOutlineGenerator = generator;
}
