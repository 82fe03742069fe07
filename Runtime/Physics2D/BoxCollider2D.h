#pragma once

#include "Runtime/Physics2D/Collider2D.h"

// A box of a size around a centre, in the collider's local space; one
// polygon fixture.
class BoxCollider2D : public Collider2D
{
    DECLARE_OBJECT_CLASS(BoxCollider2D, Collider2D)
public:
    BoxCollider2D(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void ResetFromContext() override;
    void CheckConsistency() override;
    void CreateShapes(Rigidbody2D* ignoredBody) override;

    const Vector2f& GetSize() const { return m_Size; }
    const Vector2f& GetCenter() const { return m_Center; }
    void SetSize(const Vector2f& size);
    void SetCenter(const Vector2f& center);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~BoxCollider2D() override;

private:
    // A collider without size makes no fixture; that is said once until the
    // size changes.
    void ReportNoSize();
    bool m_NoSizeReported = false;
    Vector2f m_Size;
    Vector2f m_Center;
};
