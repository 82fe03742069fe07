#pragma once

#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/JointValues2D.h"

struct b2Vec2;

// A joint with an anchor on its own body and one on the connected body (or
// a world point on the ground body).
class AnchoredJoint2D : public Joint2D
{
    DECLARE_OBJECT_CLASS(AnchoredJoint2D, Joint2D)
public:
    AnchoredJoint2D(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void CheckConsistency() override;

    const Vector2f& GetAnchor() const { return m_Anchor; }
    const Vector2f& GetConnectedAnchor() const { return m_ConnectedAnchor; }
    void SetAnchor(const Vector2f& anchor);
    void SetConnectedAnchor(const Vector2f& anchor);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~AnchoredJoint2D() override;
    // The two local anchors under the transforms' scales.
    void ScaledAnchors(b2Vec2& outAnchorA, b2Vec2& outAnchorB);
    // The common start of creating the joint: false (no joint) while its game
    // object or the connected body's is inactive, or without body A;
    // otherwise the definition holds both bodies and the anchors, scaled.
    template <class Definition> bool PrepareCreate(Definition& definition)
    {
        return PrepareCreate(definition, definition.localAnchorA, definition.localAnchorB);
    }

    Vector2f m_Anchor;
    Vector2f m_ConnectedAnchor;

private:
    bool PrepareCreate(b2JointDef& definition, b2Vec2& outAnchorA, b2Vec2& outAnchorB);
    // Logs why an anchor is refused, naming the joint's game object.
    void RefuseAnchor(const char* which, const Vector2f& anchor, const char* outcome) const;
};
