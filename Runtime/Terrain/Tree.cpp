/*
 * Answers the will-render message by sampling the wind at the centre of the mesh renderer's
 * bounds, turning it into the object's own axes and storing it in the renderer's property block;
 * InitializeClass has to run first, as it sets the property name and registers the handler.
 */
#include "Runtime/Terrain/Tree.h"

#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/WindZones.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/RendererPropertyBlock.h"

namespace
{
FastPropertyName gWindProperty;

void HandleWillRenderObject(Object* receiver, int, MessageData&)
{
    static_cast<Tree*>(receiver)->OnWillRenderObject();
}
} // namespace

Tree::Tree(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

Tree::~Tree() {}

void Tree::InitializeClass()
{
    gWindProperty.Init("_Wind");
    RegisterClassMessage(kClassID, kWillRenderObject, HandleWillRenderObject, 0);
}

template <class TransferFunction> void Tree::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void Tree::OnWillRenderObject()
{
    Ardyn::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return;
    auto* renderer = static_cast<MeshRenderer*>(gameObject->GetComponentOfExactClass(ClassID::MeshRenderer));
    if (renderer == nullptr)
        return;
    const Vector4f wind = WindZones::ComputeWindForce(renderer->GetWorldAABB().m_Center);
    // Only the direction is rotated; w is passed on as computed. Without a transform the
    // world-space direction is used.
    Vector3f local(wind.x, wind.y, wind.z);
    if (Transform* transform = gameObject->GetTransform())
        local = transform->InverseTransformDirection(local);
    RendererPropertyBlock& block = renderer->GetOrCreateCustomProperties();
    // Clearing also drops any other property set in this block. The hash is recomputed last so
    // that it covers the new wind value.
    block.Clear();
    const float values[4] = {local.x, local.y, local.z, wind.w};
    block.AddVector(gWindProperty.index, values);
    renderer->ComputePropertyBlockHash();
}

IMPLEMENT_OBJECT_CLASS(Tree, &Tree::InitializeClass)
