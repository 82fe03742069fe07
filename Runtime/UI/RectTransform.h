#pragma once

// A UI object's rectangle, laid out inside the parent's rectangle by anchors,
// pivot, position and size. The component sits next to the object's
// Transform and drives it: each layout change writes the pivot point into the
// Transform's local position, caches the rectangle (relative to the pivot
// point), lays out the children's rectangles and tells the hierarchy.

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Component.h"

class Transform;

class RectTransform : public Ardyn::Component
{
    DECLARE_OBJECT_CLASS(RectTransform, Ardyn::Component)

public:
    // UpdateLocalPositionAndRect's result bits.
    enum
    {
        kLocalPositionChanged = 1,
        kRectChanged = 2
    };

    RectTransform(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();

    void OnLoaded(int mode) override;
    void Reset() override;
    void ResetFromContext() override;
    void Deactivate(int reason) override;

    // The cached rectangle; computed first while all four values are 0.
    Rectf GetRect();
    // Lays out this rectangle, and the descendants' when it changed, and
    // broadcasts "OnRectTransformDimensionsChange" when anything changed.
    void UpdateRect();
    int UpdateLocalPositionAndRect(Transform& transform);
    // The rectangle in the parent's rectangle (not relative to the pivot).
    Rectf CalculateRect();

    // Around a parent change that keeps the world position.
    void GetRectAndWorldPosition(Vector3f& worldPosition, Rectf& rect);
    void SetRectAndWorldPosition(const Vector3f& worldPosition, const Rectf& rect);

    // The stored layout. Each setter lays out again when the value changes.
    const Vector2f& GetAnchorMin() const { return m_AnchorMin; }
    const Vector2f& GetAnchorMax() const { return m_AnchorMax; }
    const Vector2f& GetPosition() const { return m_Position; }
    const Vector2f& GetSizeDelta() const { return m_SizeDelta; }
    const Vector2f& GetPivot() const { return m_Pivot; }
    void SetAnchorMin(const Vector2f& value);
    void SetAnchorMax(const Vector2f& value);
    void SetPosition(const Vector2f& value);
    void SetSizeDelta(const Vector2f& value);
    void SetPivot(const Vector2f& value);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~RectTransform() override {}

private:
    void SetAndUpdate(Vector2f& field, const Vector2f& value);

    Rectf m_Rect;
    Vector2f m_AnchorMin;
    Vector2f m_AnchorMax;
    Vector2f m_Position;
    Vector2f m_SizeDelta;
    Vector2f m_Pivot;
};

// The rectangle transform installs the Transform's re-parenting hooks (from
// its class initialiser); also callable on its own.
void InstallRectTransformReparentHooks();
