/*
 * Finds a game object's bounding box by trying sources in turn and stopping at the first that
 * exists. Both functions share DrawingRenderer, which decides whether the renderer counts, and
 * FilterMesh for the fallback. They store the empty box before anything else, so outBounds is
 * defined even when they return false.
 */
#include "Runtime/Camera/RendererBounds.h"

#include "Runtime/Camera/GeometryUtilities.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace
{
Renderer* DrawingRenderer(Ardyn::GameObject& gameObject)
{
    Renderer* renderer = gameObject.QueryComponent<Renderer>();
    if (renderer == nullptr || !gameObject.IsActive() || !renderer->GetEnabled() || !renderer->GetRenderSwitch())
        return nullptr;
    return renderer;
}

Mesh* FilterMesh(Ardyn::GameObject& gameObject)
{
    MeshFilter* filter = gameObject.QueryComponent<MeshFilter>();
    return filter != nullptr ? filter->GetSharedMesh().Resolve() : nullptr;
}

// A box of no size at the origin. A real box could look the same, so callers go by the return
// value.
const AABB kEmpty(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
} // namespace

bool CalculateWorldAABB(Ardyn::GameObject& gameObject, AABB& outBounds)
{
    outBounds = kEmpty;
    if (Renderer* renderer = DrawingRenderer(gameObject))
    {
        outBounds = renderer->GetWorldAABB();
        return true;
    }
    Transform* transform = gameObject.GetTransform();
    if (transform == nullptr)
        return false;
    // Else the filter's mesh, else the sprite, where the object stands.
    if (Mesh* mesh = FilterMesh(gameObject))
    {
        outBounds = TransformAABB(mesh->GetBounds(), transform->GetLocalToWorldMatrix());
        return true;
    }
    SpriteRenderer* spriteRenderer = gameObject.QueryComponent<SpriteRenderer>();
    if (Sprite* sprite = spriteRenderer != nullptr ? spriteRenderer->GetSprite() : nullptr)
    {
        outBounds = TransformAABB(sprite->CalculateBounds(), transform->GetLocalToWorldMatrix());
        return true;
    }
    return false;
}

bool CalculateLocalAABB(Ardyn::GameObject& gameObject, AABB& outBounds)
{
    outBounds = kEmpty;
    Renderer* renderer = DrawingRenderer(gameObject);
    Transform* transform = gameObject.GetTransform();
    // Unlike in the world version, a missing transform does not end the search: the mesh's box is
    // returned without applying a matrix.
    if (renderer == nullptr || transform == nullptr)
    {
        // The filter's mesh is in the object's space already.
        Mesh* mesh = FilterMesh(gameObject);
        if (mesh == nullptr)
            return false;
        outBounds = mesh->GetBounds();
        return true;
    }
    // Comes before the renderer's matrix and local box are read, so that both are current.
    renderer->RefreshIfDirty();
    // Leads from the renderer's space through the world into the object's. If the renderer's world
    // matrix equals the object's local-to-world matrix, the two cancel and the box keeps its
    // values.
    Matrix4x4f toLocal = transform->GetWorldToLocalMatrix();
    toLocal *= renderer->GetWorldMatrix();
    outBounds = TransformAABB(renderer->GetLocalAABB(), toLocal);
    return true;
}
