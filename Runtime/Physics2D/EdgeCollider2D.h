#pragma once

#include "Runtime/Physics2D/Collider2D.h"

// An open line through two or more points. The library's chains are
// one-sided, so each segment becomes a two-sided edge fixture, which collides
// from both sides as the open chain should.
class EdgeCollider2D : public Collider2D
{
    DECLARE_OBJECT_CLASS(EdgeCollider2D, Collider2D)
public:
    // A line of more points gets no shape (one fixture per segment: the
    // world's broad phase and every rebuild grow with the count).
    static const int kMaxPoints = 65536;

    EdgeCollider2D(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void ResetFromContext() override;
    void CreateShapes(Rigidbody2D* ignoredBody) override;

    const dynamic_array<Vector2f>& GetPoints() const { return m_Points; }
    // False with fewer than 2 points (nothing changes).
    bool SetPoints(const Vector2f* points, int count);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~EdgeCollider2D() override;

private:
    dynamic_array<Vector2f> m_Points;
};
