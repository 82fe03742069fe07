/*
 * Lays out UI rectangles from the top of a hierarchy downwards and keeps each Transform in step
 * with its rectangle. A setter or a load leads to UpdateRect, which computes the rectangle from
 * the parent's cached one, writes the pivot point into the Transform, goes on to the children and
 * then broadcasts. The cached rectangle is relative to the pivot, which makes it the parent space
 * that child layouts work in. Two hooks use the same layout to keep size and world position over a
 * change of parent.
 */
#include "Runtime/UI/RectTransform.h"

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// The layout writes the pivot point: a position change, plus the bit that
// says the rectangle transform made it.
const int kLayoutMovedFlags = 0x41;

void IgnoreTransformChanged(Object*, int, MessageData&) {}

// Null when the Transform has no game object or the object has no rectangle.
RectTransform* RectTransformOf(Transform& transform)
{
    Ardyn::GameObject* gameObject = transform.GetGameObject();
    return gameObject != nullptr ? gameObject->QueryComponent<RectTransform>() : nullptr;
}

// Children first met are laid out before their own children (depth first).
void UpdateChildRects(Transform& transform)
{
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
    {
        Transform* child = transform.GetChild(i);
        if (child == nullptr)
            continue;
        RectTransform* rect = RectTransformOf(*child);
        // A child without a rectangle ends the descent, so rectangles below it are not laid out
        // from here.
        if (rect == nullptr)
            continue;
        // Grandchildren depend on the child's cached rectangle alone. A child that only moved
        // carries them along through its Transform, so the descent can stop there.
        if (rect->UpdateLocalPositionAndRect(*child) & RectTransform::kRectChanged)
            UpdateChildRects(*child);
    }
}

// Handles rectangle transforms and ignores other components, leaving the outputs untouched. The
// state is x, y, width, height, in the order RestoreAfterReparent reads it.
void CaptureBeforeReparent(Ardyn::Component& component, Vector3f& worldPosition, float rectState[4])
{
    if (component.GetClassID() != ClassID::RectTransform)
        return;
    Rectf rect;
    static_cast<RectTransform&>(component).GetRectAndWorldPosition(worldPosition, rect);
    rectState[0] = rect.x;
    rectState[1] = rect.y;
    rectState[2] = rect.width;
    rectState[3] = rect.height;
}

void RestoreAfterReparent(Ardyn::Component& component, const Vector3f& worldPosition,
                          const float rectState[4])
{
    if (component.GetClassID() != ClassID::RectTransform)
        return;
    static_cast<RectTransform&>(component).SetRectAndWorldPosition(
        worldPosition, Rectf(rectState[0], rectState[1], rectState[2], rectState[3]));
}
} // namespace

// The all-zero m_Rect marks a layout not yet computed; GetRect tests for it.
RectTransform::RectTransform(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Rect(0, 0, 0, 0), m_AnchorMin(0.5f, 0.5f), m_AnchorMax(0.5f, 0.5f),
      m_Position(0, 0), m_SizeDelta(100, 100), m_Pivot(0.5f, 0.5f)
{
}

// m_Rect is not stored, since it follows from these five fields and the parent; OnLoaded computes
// it again.
template <class TransferFunction> void RectTransform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AnchorMin, "m_AnchorMin");
    transfer.Transfer(m_AnchorMax, "m_AnchorMax");
    transfer.Transfer(m_Position, "m_Position");
    transfer.Transfer(m_SizeDelta, "m_SizeDelta");
    transfer.Transfer(m_Pivot, "m_Pivot");
}

IMPLEMENT_OBJECT_CLASS(RectTransform, &RectTransform::InitializeClass)

void RectTransform::InitializeClass()
{
    // The handler is empty: it makes the Transform announce its changes to
    // this game object, which the canvas and the UI renderers listen to.
    RegisterClassMessage(kClassID, kTransformChanged, IgnoreTransformChanged, MessageData::kMessageDataInt);
    InstallRectTransformReparentHooks();
}

// Fills the shared hook table; calling it again writes the same two functions.
void InstallRectTransformReparentHooks()
{
    RectTransformReparentHooks& hooks = GetRectTransformReparentHooks();
    hooks.captureBeforeReparent = CaptureBeforeReparent;
    hooks.restoreAfterReparent = RestoreAfterReparent;
}

// Restores the stored fields without a layout, so the cached rectangle and the Transform keep
// their old values until the next one.
void RectTransform::Reset()
{
    Super::Reset();
    m_AnchorMin = Vector2f(0.5f, 0.5f);
    m_AnchorMax = Vector2f(0.5f, 0.5f);
    m_Position = Vector2f(0, 0);
    m_SizeDelta = Vector2f(100, 100);
    m_Pivot = Vector2f(0.5f, 0.5f);
}

void RectTransform::ResetFromContext()
{
    // A rectangle added beside a sprite renderer takes the sprite's size and
    // puts its pivot where the sprite's is.
    Ardyn::GameObject* gameObject = GetGameObject();
    const SpriteRenderer* renderer =
        gameObject != nullptr ? static_cast<SpriteRenderer*>(gameObject->GetComponentOfClass(ClassID::SpriteRenderer))
                              : nullptr;
    if (renderer == nullptr)
        return;
    const Sprite* sprite = renderer->GetSprite();
    // Converts pixels to units: a sprite 200 pixels wide at 100 pixels per unit gives a width of
    // 2. A renderer without a sprite gives 1 by 1.
    const Vector2f size = sprite != nullptr ? Vector2f(sprite->rect.width / sprite->pixelsToUnits,
                                                       sprite->rect.height / sprite->pixelsToUnits)
                                            : Vector2f(1, 1);
    if (m_SizeDelta != size)
    {
        m_SizeDelta = size;
        UpdateRect();
    }
    // A zero size would divide by zero in the pivot below.
    if (sprite == nullptr || size.x == 0 || size.y == 0)
        return;
    const AABB bounds = sprite->CalculateBounds();
    // The pivot is the distance from the sprite's lower left corner to its origin, as a fraction
    // of the size. With center 0.5, extent 1 and size 2 the corner is at -0.5 and the pivot is
    // 0.25.
    const Vector2f pivot(-(bounds.m_Center.x - bounds.m_Extent.x) / size.x,
                         -(bounds.m_Center.y - bounds.m_Extent.y) / size.y);
    if (m_Pivot != pivot)
    {
        m_Pivot = pivot;
        UpdateRect();
    }
}

void RectTransform::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    Ardyn::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return;
    Transform* transform = gameObject->GetTransform();
    // A new or cloned component starts from where its object already is, because the layout would
    // otherwise move it to the stored position. In other load modes the stored position stands.
    if ((mode & kOnLoadedCreatedOrCloned) && transform != nullptr)
        m_Position = Vector2f(transform->GetLocalPosition().x, transform->GetLocalPosition().y);
    UpdateRect();
}

void RectTransform::Deactivate(int reason)
{
    Super::Deactivate(reason);
    // The hierarchy is told only when the component itself is destroyed, not for other reasons of
    // deactivation.
    if (reason != Ardyn::kDeactivateComponentDestroyed)
        return;
    Ardyn::GameObject* gameObject = GetGameObject();
    if (Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr)
    {
        MessageData data;
        transform->BroadcastMessageToHierarchy(kRectTransformRemoved, data);
    }
}

// Places the rectangle in the parent's rectangle. On one axis, take a parent from -100 with width
// 200, anchors 0.25 and 0.75, position 10, size delta 20 and pivot 0.5. The left anchor is at -50,
// x is -50 + 10 - 10 = -50, and the width is 20 plus the anchor span of 100, so 120.
Rectf RectTransform::CalculateRect()
{
    Rectf parent(0, 0, 0, 0);
    Ardyn::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    // Without a parent rectangle the parent is empty at the origin: the anchors have no effect and
    // the size delta is the whole size.
    if (Transform* parentTransform = transform != nullptr ? transform->GetParent() : nullptr)
    {
        if (RectTransform* parentRect = RectTransformOf(*parentTransform))
            parent = parentRect->GetRect();
    }
    const float left = parent.x + parent.width * m_AnchorMin.x;
    const float bottom = parent.y + parent.height * m_AnchorMin.y;
    Rectf rect;
    rect.x = left + m_Position.x - m_SizeDelta.x * m_Pivot.x;
    rect.y = bottom + m_Position.y - m_SizeDelta.y * m_Pivot.y;
    rect.width = m_SizeDelta.x + (parent.x + parent.width * m_AnchorMax.x - left);
    rect.height = m_SizeDelta.y + (parent.y + parent.height * m_AnchorMax.y - bottom);
    return rect;
}

// Writes the pivot point into the Transform and caches the rectangle around it. For the axis
// worked out in CalculateRect the pivot is at -50 + 60 = 10 and the cached x is -60. It does not
// lay out children or broadcast; that is left to the caller, guided by the result bits.
int RectTransform::UpdateLocalPositionAndRect(Transform& transform)
{
    const Rectf rect = CalculateRect();
    const float px = rect.x + rect.width * m_Pivot.x;
    const float py = rect.y + rect.height * m_Pivot.y;
    int result = 0;
    // This reference writes straight into the Transform, so the change has to be announced by hand
    // below. The local z is kept.
    Vector3f& local = transform.GetLocalPositionInternal();
    if (local.x != px || local.y != py)
    {
        local = Vector3f(px, py, local.z);
        transform.SendTransformChanged(kLayoutMovedFlags);
        result |= kLocalPositionChanged;
    }
    const Rectf cached(rect.x - px, rect.y - py, rect.width, rect.height);
    if (cached != m_Rect)
    {
        m_Rect = cached;
        result |= kRectChanged;
    }
    return result;
}

Rectf RectTransform::GetRect()
{
    // More than a read: the first call may move the Transform and send its change message. A
    // rectangle that really is all zero is computed again on each call.
    if (m_Rect == Rectf(0, 0, 0, 0))
    {
        Ardyn::GameObject* gameObject = GetGameObject();
        if (Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr)
            UpdateLocalPositionAndRect(*transform);
    }
    return m_Rect;
}

void RectTransform::UpdateRect()
{
    Ardyn::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
        return;
    const int result = UpdateLocalPositionAndRect(*transform);
    // The children are laid out before the broadcast, so its receivers find the new rectangles in
    // place.
    if (result & kRectChanged)
        UpdateChildRects(*transform);
    if (result != 0)
    {
        MessageData data;
        transform->BroadcastMessageToHierarchy(kRectTransformDimensionsChange, data);
    }
}

void RectTransform::GetRectAndWorldPosition(Vector3f& worldPosition, Rectf& rect)
{
    rect = GetRect();
    Ardyn::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    worldPosition = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
}

// Expects the object to be under its new parent already. It corrects the size first, lays out
// again, and then measures how far the pivot is from the old world position, because the size
// change can move the pivot.
void RectTransform::SetRectAndWorldPosition(const Vector3f& worldPosition, const Rectf& rect)
{
    Ardyn::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
        return;
    UpdateLocalPositionAndRect(*transform);
    // The width is the size delta plus the anchor span, so adding the difference restores it. If
    // 100 was captured and the new parent stretches it to 150, the size delta drops by 50.
    m_SizeDelta.x += rect.width - m_Rect.width;
    m_SizeDelta.y += rect.height - m_Rect.height;
    UpdateLocalPositionAndRect(*transform);
    const Vector3f current = transform->GetPosition();
    const Vector3f delta(worldPosition.x - current.x, worldPosition.y - current.y,
                         worldPosition.z - current.z);
    Transform* parent = transform->GetParent();
    const Matrix4x4f worldToLocal = (parent != nullptr ? parent : transform)->GetWorldToLocalMatrix();
    // The delta is a difference of two points, so it is transformed as a direction, without
    // translation.
    const Vector3f local = worldToLocal.MultiplyVector3(delta);
    m_Position.x += local.x;
    m_Position.y += local.y;
    UpdateRect();
}

// The field must be one of this object's own layout fields. An equal value returns early and
// causes no layout or broadcast.
void RectTransform::SetAndUpdate(Vector2f& field, const Vector2f& value)
{
    if (field == value)
        return;
    field = value;
    UpdateRect();
}

void RectTransform::SetAnchorMin(const Vector2f& value)
{
    SetAndUpdate(m_AnchorMin, value);
}

void RectTransform::SetAnchorMax(const Vector2f& value)
{
    SetAndUpdate(m_AnchorMax, value);
}

void RectTransform::SetPosition(const Vector2f& value)
{
    SetAndUpdate(m_Position, value);
}

void RectTransform::SetSizeDelta(const Vector2f& value)
{
    SetAndUpdate(m_SizeDelta, value);
}

// With equal anchors the Transform stays put and the rectangle shifts around it: at width 100,
// going from 0.5 to 0 changes the cached x from -50 to 0.
void RectTransform::SetPivot(const Vector2f& value)
{
    SetAndUpdate(m_Pivot, value);
}
