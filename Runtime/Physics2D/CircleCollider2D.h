#pragma once

#include "Runtime/Physics2D/Collider2D.h"

// A circle around a centre; its radius grows with the larger of the
// transform's x and y scales. One circle fixture.
class CircleCollider2D : public Collider2D
{
    DECLARE_OBJECT_CLASS(CircleCollider2D, Collider2D)
public:
    CircleCollider2D(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void ResetFromContext() override;
    void CheckConsistency() override;
    void CreateShapes(Rigidbody2D* ignoredBody) override;

    float GetRadius() const { return m_Radius; }
    const Vector2f& GetCenter() const { return m_Center; }
    void SetRadius(float radius);
    void SetCenter(const Vector2f& center);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~CircleCollider2D() override;

private:
    // A collider without size makes no fixture; that is said once until the
    // size changes.
    void ReportNoSize();
    bool m_NoSizeReported = false;
    float m_Radius;
    Vector2f m_Center;
};
