#pragma once

// Closed 2D paths, as polygon colliders keep them: a list of paths, each an
// array of points whose last point joins the first, serialized as
// "m_Paths". A new container holds the square from (-1, -1) to (1, 1).

#include <vector>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/dynamic_array.h"

namespace Ardyn
{
class GameObject;
}
struct Sprite;

class Polygon2D
{
public:
    typedef dynamic_array<Vector2f> Path;
    typedef std::vector<Path> Paths;

    Polygon2D() { Reset(); }

    static const char* GetTypeString() { return "Polygon2D"; }

    int GetPathCount() const { return int(m_Paths.size()); }
    const Path& GetPath(int index) const { return m_Paths[size_t(index)]; }
    const Paths& GetPaths() const { return m_Paths; }
    int GetTotalPointCount() const;

    // Exactly the one square path.
    void Reset();
    // Exactly one path holding a copy of the points (count may be 0).
    void SetPoints(const Vector2f* points, int count);
    // Paths beyond count go, new ones are empty.
    void SetPathCount(int count);
    // Replaces one path's points; index 0 of an empty container makes the
    // path first. Any other index outside the paths logs an error and
    // changes nothing.
    void SetPath(int index, const Vector2f* points, int count);
    // All paths replaced by the sprite's outline (in sprite units, the
    // pivot at the origin), each point moved by the offset. Empty when the
    // sprite's texture is missing or unreadable. Defined with the sprites.
    void GenerateFromSprite(const Sprite& sprite, const Vector2f& offset, float detail, int alphaTolerance,
                            bool detectHoles);

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Paths, "m_Paths");
    }

private:
    Paths m_Paths;
};

// Fills the paths from the sprite of the game object's sprite renderer;
// false when it has none whose sprite resolves (the paths are then left
// alone). The rendering library installs the generator at start-up; until
// then every call answers false.
bool GenerateOutlineFromSpriteRenderer(Ardyn::GameObject& gameObject, Polygon2D& paths, const Vector2f& offset,
                                       float detail, int alphaTolerance, bool detectHoles);

typedef bool SpriteRendererOutlineGenerator(Ardyn::GameObject& gameObject, Polygon2D& paths,
                                            const Vector2f& offset, float detail, int alphaTolerance,
                                            bool detectHoles);
void SetSpriteRendererOutlineGenerator(SpriteRendererOutlineGenerator* generator);
