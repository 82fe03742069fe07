/*
 * Keeps the set of registered GUI elements, draws them for a camera and finds the one under a
 * point. Elements queue their changes; rendering applies the queue, resolves the IDs, sorts by
 * local z and draws what the culling mask admits. Hit testing reads the same set without applying
 * the queue, so recent changes stay invisible to it until a layer renders. InitializeClass creates
 * the manager and installs the camera step, and CleanupClass undoes both.
 */
#include "Runtime/GUIElements/GUILayer.h"
#include "Runtime/GUIElements/GUIText.h"

#include <algorithm>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraGUILayerStep.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/GUIElements/GUIElement.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// One registry shared by all GUI layers. Null is a legal state, so each user checks for it.
GUIElementManager* gGUIElementManager = nullptr;

GUIElement* ResolveElement(int instanceID)
{
    return PPtr<GUIElement>::FromInstanceID(instanceID).Resolve();
}

// The depth relative to the parent, not the world depth; an element without a transform counts as
// 0.
float LocalZ(GUIElement& element)
{
    Ardyn::GameObject* gameObject = element.GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetLocalPosition().z : 0.0f;
}

bool InLayerMask(GUIElement& element, uint32_t mask)
{
    Ardyn::GameObject* gameObject = element.GetGameObject();
    if (gameObject == nullptr)
        return false;
    const uint32_t layer = gameObject->GetLayer();
    // Shifting a 32-bit value by 32 or more is undefined, so the range test has to come first.
    // Layer 5 tests bit 0x20.
    return layer < 32 && (mask & (1u << layer)) != 0;
}

Camera* GetLayerCamera(GUILayer& layer)
{
    Ardyn::GameObject* gameObject = layer.GetGameObject();
    return gameObject != nullptr ? gameObject->QueryComponent<Camera>() : nullptr;
}

void RenderCameraGUILayerStep(Camera& camera)
{
    Ardyn::GameObject* gameObject = camera.GetGameObject();
    if (gameObject == nullptr)
        return;
    GUILayer* layer = gameObject->QueryComponent<GUILayer>();
    if (layer != nullptr && layer->GetEnabled())
        layer->RenderGUILayer();
}
} // namespace

GUIElementManager::GUIElementManager() : m_Pending(kMemDefault)
{
}

void GUIElementManager::QueueChange(bool add, int instanceID)
{
    // An ID is stored instead of a pointer, because the element may be destroyed before the queue
    // is applied. Readers of the set resolve the ID and skip it when that gives null.
    m_Pending.push_back(Change{add, instanceID});
}

void GUIElementManager::ApplyPendingChanges()
{
    // Queue order decides the outcome: add then remove leaves the element out, remove then add
    // leaves it in. Repeating the same change for one ID has no further effect on the set.
    for (const Change& change : m_Pending)
    {
        if (change.add)
            m_Elements.insert(change.instanceID);
        else
            m_Elements.erase(change.instanceID);
    }
    m_Pending.clear();
}

GUIElementManager* GetGUIElementManager()
{
    return gGUIElementManager;
}

GUILayer::GUILayer(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
}

template <class TransferFunction> void GUILayer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_CLASS(GUILayer, &GUILayer::InitializeClass, nullptr, &GUILayer::CleanupClass)

void GUILayer::InitializeClass()
{
    if (gGUIElementManager == nullptr)
        gGUIElementManager = ARDYN_NEW(GUIElementManager, kMemDefault)();
    SetCameraGUILayerStep(RenderCameraGUILayerStep);
}

void GUILayer::CleanupClass()
{
    SetCameraGUILayerStep(nullptr);
    if (gGUIElementManager != nullptr)
        ARDYN_DELETE(gGUIElementManager, kMemDefault);
    // Elements that delist after this point find null here and not a freed manager.
    gGUIElementManager = nullptr;
}

void GUILayer::RenderGUILayer()
{
    GUIElementManager* manager = gGUIElementManager;
    if (manager == nullptr)
        return;
    // Done before the camera is looked up, so the shared set is brought up to date even if this
    // layer has no camera to draw with.
    manager->ApplyPendingChanges();
    if (manager->GetElements().empty())
        return;
    dynamic_array<GUIElement*> elements(kMemTempAlloc);
    elements.reserve(manager->GetElements().size());
    for (int instanceID : manager->GetElements())
    {
        if (GUIElement* element = ResolveElement(instanceID))
            elements.push_back(element);
    }
    // Back to front; equal depths in no particular order.
    std::sort(elements.begin(), elements.end(),
              [](GUIElement* a, GUIElement* b) { return LocalZ(*a) < LocalZ(*b); });
    Camera* camera = GetLayerCamera(*this);
    if (camera == nullptr)
        return;
    const uint32_t mask = camera->GetCullingMask();
    const Rectf cameraRect = camera->GetPixelRect(true);
    for (GUIElement* element : elements)
    {
        if (InLayerMask(*element, mask))
            element->RenderGUIElement(cameraRect);
    }
}

GUIElement* GUILayer::HitTest(const Vector2f& screenPoint)
{
    Camera* camera = GetLayerCamera(*this);
    if (camera == nullptr || gGUIElementManager == nullptr)
        return nullptr;
    const Vector3f viewport = camera->ScreenToViewportPoint(Vector3f(screenPoint.x, screenPoint.y, camera->GetNear()));
    // Written as a negated range test so that a NaN coordinate is rejected too.
    if (!(viewport.x >= 0.0f && viewport.x < 1.0f && viewport.y >= 0.0f && viewport.y < 1.0f))
        return nullptr;
    Rectf window(0, 0, 0, 0);
    if (CameraList* cameras = GetCameraListPtr())
        window = cameras->GetWindowRect();
    // The viewport fraction is scaled to the whole window, the space in which GUIText reports its
    // rectangle: 0.5 of an 800 pixel wide window gives 400.
    const Vector2f point(viewport.x * window.width, viewport.y * window.height);
    const Rectf cameraRect = camera->GetPixelRect(true);
    // Layer 2 never takes hits.
    const uint32_t mask = camera->GetCullingMask() & ~(1u << 2);
    GUIElement* best = nullptr;
    float bestZ = -std::numeric_limits<float>::infinity();
    for (int instanceID : gGUIElementManager->GetElements())
    {
        GUIElement* element = ResolveElement(instanceID);
        if (element == nullptr || !InLayerMask(*element, mask) || !element->HitTest(point, cameraRect))
            continue;
        const float z = LocalZ(*element);
        // The strict comparison keeps the first of equal depths. The set runs in ascending ID
        // order, so the lowest ID wins a tie.
        if (z > bestZ)
        {
            bestZ = z;
            best = element;
        }
    }
    return best;
}

void RegisterGUIElementClasses()
{
    GUILayer::RegisterKeptClass();
    GUIText::RegisterKeptClass();
}
