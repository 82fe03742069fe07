#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"

class b2Body;
class b2Fixture;
class b2Shape;
struct b2FixtureDef;
class PhysicsMaterial2D;
class Rigidbody2D;

// The base of the 2D colliders: one or more Box2D fixtures on the body of the
// game object's own Rigidbody2D, else the nearest ancestor's, else the
// world's static ground body. Shapes are built in the space of that body and
// rebuilt when the collider is moved or resized by script.
class Collider2D : public Behaviour
{
    DECLARE_OBJECT_CLASS(Collider2D, Behaviour)
public:
    enum RecreateFlags
    {
        // The collider keeps existing: its contacts are suspended, not ended.
        kRecreateKeepsContacts = 1
    };

    Collider2D(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();

    void OnLoaded(int mode) override;
    void Reset() override;
    void Deactivate(int reason) override;
    void Enlist() override;
    void Delist() override;

    // Builds the fixtures of this collider's shape; ignoredBody is a
    // Rigidbody2D that is going away and must not be attached to.
    virtual void CreateShapes(Rigidbody2D* ignoredBody) = 0;

    void Recreate(int flags, Rigidbody2D* ignoredBody);
    void DestroyFixtures(bool keepContacts);
    // One fixture per shape in order, or one from the definition's own shape.
    void CreateFixtures(b2FixtureDef& definition, b2Body* body, const b2Shape* const* shapes, int shapeCount);
    // The body the fixtures go to and the matrix from the collider's local
    // space into that body's space. False (logged) when the game object has
    // no Transform, which only damaged data leaves behind: no shapes then.
    bool FindBodyAndShapeMatrix(Rigidbody2D* ignoredBody, b2Body*& outBody, Matrix4x4f& outMatrix);

    Rigidbody2D* GetAttachedRigidbody() const;
    static Rigidbody2D* FindAttachedRigidbody(Ardyn::GameObject* gameObject, Rigidbody2D* ignored);
    bool OverlapPoint(const Vector2f& point) const;

    PhysicsMaterial2D* GetMaterial();
    void SetMaterial(PhysicsMaterial2D* material);
    // By reference, unresolved: a script's material may not be loaded yet.
    // The shapes keep their friction and bounce until they are next rebuilt.
    int GetMaterialInstanceID() const { return m_Material.GetInstanceID(); }
    void SetMaterialInstanceID(int instanceID);
    bool GetIsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);

    bool IsShapeInvalid() const { return m_ShapeInvalid; }
    void SetShapeInvalid() { m_ShapeInvalid = true; }
    int GetFixtureCount() const { return int(m_Fixtures.size()); }
    b2Fixture* GetFixture(int index) const { return m_Fixtures[index]; }
    const dynamic_array<b2Fixture*>& GetFixtures() const { return m_Fixtures; }

    // Only the library's world clean-up uses it: the fixtures are already gone.
    void ForgetFixtures() { m_Fixtures.clear(); }

    void OnTransformChanged(int mask);
    void OnLayersChanged();

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~Collider2D() override;
    bool IsGameObjectActive() const;

private:
    PPtr<PhysicsMaterial2D> m_Material;
    bool m_IsTrigger;
    bool m_ShapeInvalid;
    dynamic_array<b2Fixture*> m_Fixtures;
};

// The collider in a fixture's user data.
Collider2D* GetCollider2DOfFixture(const b2Fixture* fixture);
