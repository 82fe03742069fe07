#include "Runtime/Camera/RendererBounds.h"

#include "Runtime/Camera/GeometryUtilities.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Graphics/Mesh.h"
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
    // Else the filter's mesh where it stands.
    MeshFilter* filter = gameObject.QueryComponent<MeshFilter>();
    Mesh* mesh = filter != nullptr ? filter->GetSharedMesh().Resolve() : nullptr;
    Transform* transform = gameObject.GetTransform();
    if (mesh != nullptr && transform != nullptr)
        outBounds = TransformAABB(mesh->GetBounds(), transform->GetLocalToWorldMatrix());
    return false;
}

bool CalculateLocalAABB(Ardyn::GameObject& gameObject, AABB& outBounds)
{
    outBounds = kEmpty;
    Renderer* renderer = DrawingRenderer(gameObject);
    Transform* transform = gameObject.GetTransform();
    if (renderer == nullptr || transform == nullptr)
        return false;
    renderer->RefreshIfDirty();
    Matrix4x4f toLocal = transform->GetWorldToLocalMatrix();
    toLocal *= renderer->GetWorldMatrix();
    outBounds = TransformAABB(renderer->GetLocalAABB(), toLocal);
    return true;
}
