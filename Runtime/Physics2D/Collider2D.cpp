/*
 * Manages the Box2D fixtures of a collider, while derived classes supply the geometry. Recreate
 * destroys the old fixtures and calls the virtual CreateShapes, which asks FindBodyAndShapeMatrix
 * for a body and a mapping into its space and hands the finished shape to CreateFixtures. Changes
 * of transform or trigger state lead back to Recreate, since geometry and flags are fixed into the
 * fixtures when they are made. The fixtures in m_Fixtures are expected to sit on one body, so the
 * first one stands for all when the body is needed.
 */
#include "Runtime/Physics2D/Collider2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
void HandleTransformChanged(Object* receiver, int messageID, MessageData& data)
{
    // The cast and GetInt rely on InitializeClass, which registers this handler for this class and
    // with an int payload.
    static_cast<Collider2D*>(receiver)->OnTransformChanged(data.GetInt());
}

void HandleLayersChanged(Object* receiver, int messageID, MessageData& data)
{
    static_cast<Collider2D*>(receiver)->OnLayersChanged();
}

// The body's owner follows the engine's mass rule after the library reset
// its mass data.
void ReapplyMassRule(b2Body* body)
{
    if (Rigidbody2D* rigidbody = GetRigidbody2DOfBody(body))
        rigidbody->UpdateMassData();
}

Rigidbody2D* UsableRigidbody(Ardyn::GameObject* gameObject, Rigidbody2D* ignored)
{
    // A body on an inactive game object counts as absent, and so does the one the caller asks to
    // ignore; the searches then go on to the ancestors.
    if (gameObject == nullptr || !gameObject->IsActive())
        return nullptr;
    Rigidbody2D* rigidbody = gameObject->QueryComponent<Rigidbody2D>();
    return rigidbody != ignored ? rigidbody : nullptr;
}
} // namespace

Collider2D* GetCollider2DOfFixture(const b2Fixture* fixture)
{
    if (fixture == nullptr)
        return nullptr;
    // CreateFixtures stores the pointer as a Collider2D, so it must be read back as that same
    // type. A fixture with zero user data yields null.
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

Collider2D::Collider2D(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_IsTrigger(false), m_ShapeInvalid(false), m_Fixtures(kMemPhysics)
{
}

Collider2D::~Collider2D()
{
    // The fixtures carry a raw pointer to this collider, so any left in the world would lead
    // GetCollider2DOfFixture to a destroyed object.
    DestroyFixtures(false);
}

void Collider2D::InitializeClass()
{
    RegisterClassMessage(kClassID, kTransformChanged, HandleTransformChanged, MessageData::kMessageDataInt);
    RegisterClassMessage(kClassID, kLayersChanged, HandleLayersChanged, 0);
}

void Collider2D::Reset()
{
    Super::Reset();
    m_Material = nullptr;
    m_IsTrigger = false;
}

bool Collider2D::IsGameObjectActive() const
{
    Ardyn::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

void Collider2D::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    // Builds fixtures just for modes with no bits beyond kOnLoadedCreatedOrCloned.
    if (IsGameObjectActive() && (mode & ~kOnLoadedCreatedOrCloned) == 0)
        Recreate(0, nullptr);
}

void Collider2D::Enlist()
{
    // Existing fixtures are left alone; building again without destroying them would add a second
    // set.
    if (m_Fixtures.empty())
        CreateShapes(nullptr);
}

void Collider2D::Delist()
{
    DestroyFixtures(false);
}

void Collider2D::Deactivate(int reason)
{
    Super::Deactivate(reason);
    DestroyFixtures(false);
    if (Physics2DManager* manager = GetPhysics2DManager())
    {
        manager->ForgetContacts(*this);
        manager->RemoveIgnoredPairs(*this);
    }
}

void Collider2D::Recreate(int flags, Rigidbody2D* ignoredBody)
{
    if (!IsGameObjectActive())
    {
        DestroyFixtures(false);
        return;
    }
    // Contacts are kept when the caller asks for it and the collider is enabled. A disabled one
    // gets no new fixtures, so there would be nothing to carry the contacts over to.
    DestroyFixtures(GetEnabled() && (flags & kRecreateKeepsContacts) != 0);
    if (GetEnabled())
        CreateShapes(ignoredBody);
}

void Collider2D::DestroyFixtures(bool keepContacts)
{
    if (!m_Fixtures.empty())
    {
        // Has to come before the loop, because Box2D destroys a fixture's contacts along with the
        // fixture.
        if (Physics2DManager* manager = GetPhysics2DManager())
            manager->SuspendContacts(*this, keepContacts ? 4 : 0);
        // Taken before the list is cleared, as the mass rule below still needs the body.
        b2Body* body = m_Fixtures[0]->GetBody();
        for (b2Fixture* fixture : m_Fixtures)
            body->DestroyFixture(fixture);
        m_Fixtures.clear();
        ReapplyMassRule(body);
    }
    m_ShapeInvalid = false;
}

void Collider2D::CreateFixtures(b2FixtureDef& definition, b2Body* body, const b2Shape* const* shapes,
                                int shapeCount)
{
    // A disabled collider stops here, so callers such as Enlist need not test for it themselves.
    if (body == nullptr || !IsGameObjectActive() || !GetEnabled())
        return;
    // These values apply when neither the collider's own material nor the default of the settings
    // is there.
    float friction = 0.4f;
    float restitution = 0.0f;
    PhysicsMaterial2D* material = m_Material.Resolve();
    if (material == nullptr)
    {
        if (Physics2DSettings* settings = GetPhysics2DSettings())
            material = settings->GetDefaultMaterial();
    }
    if (material != nullptr)
    {
        friction = material->GetFriction();
        restitution = material->GetBounciness();
    }
    definition.friction = friction;
    definition.restitution = restitution;
    definition.density = 1.0f;
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    definition.isSensor = m_IsTrigger;
    // With a list, each shape becomes its own fixture from the same definition, so three shapes
    // give three fixtures with the same user data. Without one, the caller must have set
    // definition.shape already, as the box and the circle do.
    if (shapes != nullptr)
    {
        for (int i = 0; i < shapeCount; ++i)
        {
            definition.shape = shapes[i];
            m_Fixtures.push_back(body->CreateFixture(&definition));
        }
    }
    else
    {
        m_Fixtures.push_back(body->CreateFixture(&definition));
    }
    ReapplyMassRule(body);
    m_ShapeInvalid = false;
}

bool Collider2D::FindBodyAndShapeMatrix(Rigidbody2D* ignoredBody, b2Body*& outBody, Matrix4x4f& outMatrix)
{
    Ardyn::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
    {
        ErrorStringWithContext(FormatString("%s on game object '%s' has no Transform: it makes no shapes",
                                            GetClassName(this), GetName())
                                   .c_str(),
                               GetInstanceID());
        return false;
    }
    if (Rigidbody2D* own = UsableRigidbody(GetGameObject(), ignoredBody))
    {
        // A body asked for by its own collider is made on demand.
        if (own->GetBody() == nullptr)
            own->CreateBody();
        if (own->GetBody() != nullptr)
        {
            outBody = own->GetBody();
            // The body already carries this object's position and rotation, so the scale is all
            // that is left to apply to the shape.
            outMatrix.SetScale(transform->GetWorldScaleLossy());
            return true;
        }
    }
    // Reached also when the object's own body could not be made. Ancestor bodies are not created
    // on demand: one without a body is passed over and the search goes further up.
    for (Transform* parent = transform->GetParent(); parent != nullptr; parent = parent->GetParent())
    {
        Rigidbody2D* ancestor = UsableRigidbody(parent->GetGameObject(), ignoredBody);
        if (ancestor == nullptr || ancestor->GetBody() == nullptr)
            continue;
        outBody = ancestor->GetBody();
        // Goes from local to world space and then into the ancestor's space without its scale,
        // since a Box2D body has none. With unrotated objects, the ancestor at x 10 and the
        // collider at x 13 with scale 2, local x 1 becomes world 15 and body 5.
        const Matrix4x4f toAncestor = parent->GetWorldToLocalMatrixNoScale();
        const Matrix4x4f toWorld = transform->GetLocalToWorldMatrix();
        MultiplyMatrices3x4(toAncestor, toWorld, outMatrix);
        return true;
    }
    outBody = GetPhysics2DGroundBody();
    // On the ground body the shape's points are world coordinates, so a moved collider needs new
    // fixtures.
    outMatrix = transform->GetLocalToWorldMatrix();
    return true;
}

Rigidbody2D* Collider2D::GetAttachedRigidbody() const
{
    if (m_Fixtures.empty())
        return nullptr;
    b2Body* body = m_Fixtures[0]->GetBody();
    // A static body, even one owned by a Rigidbody2D, counts as no attachment here.
    return body->GetType() != b2_staticBody ? GetRigidbody2DOfBody(body) : nullptr;
}

Rigidbody2D* Collider2D::FindAttachedRigidbody(Ardyn::GameObject* gameObject, Rigidbody2D* ignored)
{
    if (gameObject == nullptr)
        return nullptr;
    if (Rigidbody2D* own = UsableRigidbody(gameObject, ignored))
        return own;
    Transform* transform = gameObject->GetTransform();
    for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
    {
        if (Rigidbody2D* ancestor = UsableRigidbody(parent->GetGameObject(), ignored))
            return ancestor;
    }
    return nullptr;
}

bool Collider2D::OverlapPoint(const Vector2f& point) const
{
    if (!IsGameObjectActive())
        return false;
    for (b2Fixture* fixture : m_Fixtures)
    {
        // TestPoint takes a world point, and one fixture that contains it is enough.
        if (fixture->TestPoint(b2Vec2(point.x, point.y)))
            return true;
    }
    return false;
}

PhysicsMaterial2D* Collider2D::GetMaterial()
{
    return m_Material.Resolve();
}

void Collider2D::SetMaterial(PhysicsMaterial2D* material)
{
    m_Material = material;
}

void Collider2D::SetMaterialInstanceID(int instanceID)
{
    // Compares IDs, so the material need not be resolved to find out that nothing changed; ID 0
    // clears the reference.
    if (instanceID == m_Material.GetInstanceID())
        return;
    m_Material = instanceID != 0 ? PPtr<PhysicsMaterial2D>::FromInstanceID(instanceID) : PPtr<PhysicsMaterial2D>();
}

void Collider2D::SetIsTrigger(bool trigger)
{
    if (trigger == m_IsTrigger)
        return;
    m_IsTrigger = trigger;
    Recreate(kRecreateKeepsContacts, nullptr);
}

void Collider2D::OnTransformChanged(int mask)
{
    if (Physics2DManager* manager = GetPhysics2DManager())
    {
        if (!manager->GetTransformMessagesEnabled())
            return;
    }
    // Compares the body the fixtures sit on with the one the new hierarchy offers. If they are the
    // same, the parent change alone rebuilds nothing, but position, rotation and scale bits are
    // still looked at below.
    if ((mask & kParentChanged) != 0 &&
        GetAttachedRigidbody() != FindAttachedRigidbody(GetGameObject(), nullptr))
    {
        Recreate(kRecreateKeepsContacts, nullptr);
        return;
    }
    if ((mask & (kPositionChanged | kRotationChanged | kScaleChanged)) != 0)
        Recreate(kRecreateKeepsContacts, nullptr);
}

void Collider2D::OnLayersChanged()
{
    if (m_Fixtures.empty())
        return;
    m_Fixtures[0]->Refilter();
}

template <class TransferFunction> void Collider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    transfer.Align();
}

IMPLEMENT_ABSTRACT_OBJECT_CLASS(Collider2D, &Collider2D::InitializeClass)
