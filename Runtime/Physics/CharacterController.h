#pragma once

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsKitController.h"

struct RootMotionData;

// A character moved as an upright capsule by the kit's controller library:
// it slides along walls, climbs steps up to the step offset and stops at
// slopes steeper than the limit without being a body. Its kit object is a
// capsule controller (a kinematic actor of one capsule) of the program's
// controller manager. Moves come from the animator's root motion with the
// controller's own gravity; the surfaces a move touches reach the game
// object's scripts as "OnControllerColliderHit". It is never a trigger and
// never joins a body.
class CharacterController : public Collider
{
    DECLARE_OBJECT_CLASS(CharacterController, Collider)
public:
    CharacterController(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    void OnLoaded(int mode) override;
    void Reset() override;
    void ResetFromContext() override;
    void SetIsTrigger(bool trigger) override;
    AABB GetBounds() override;
    void CreateShape(Rigidbody* ignore) override;
    void OnScaleChanged() override;
    void DestroyShape() override;
    void OnTransformChanged(int mask) override;

    // Moves by displacement; the kit's collision flags (NXCC_*), 0 without
    // a kit controller. A displacement that is not finite is refused with
    // an error.
    int Move(const Vector3f& displacement);
    void OnAnimatorMoveBuiltin(RootMotionData& motion);

    void SetRadius(float radius);
    void SetHeight(float height);
    float GetRadius() const { return m_Radius; }
    float GetHeight() const { return m_Height; }
    float GetSlopeLimit() const { return m_SlopeLimit; }
    void SetSlopeLimit(float degrees) { m_SlopeLimit = degrees; }
    float GetStepOffset() const { return m_StepOffset; }
    void SetStepOffset(float offset) { m_StepOffset = offset; }
    float GetSkinWidth() const { return m_SkinWidth; }
    void SetSkinWidth(float width) { m_SkinWidth = width; }
    float GetMinMoveDistance() const { return m_MinMoveDistance; }
    void SetMinMoveDistance(float distance) { m_MinMoveDistance = distance; }
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& centre) { m_Center = centre; }
    float GetVerticalSpeed() const { return m_VerticalSpeed; }
    void SetVerticalSpeed(float speed) { m_VerticalSpeed = speed; }
    NxCapsuleController* GetKitController() const { return m_Controller; }
    // The kit's radius and the length of the cylinder between the caps.
    void GetScaledRadiusAndHeight(float& radius, float& height) const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~CharacterController() override;

private:
    NxExtendedVec3 KitCentre() const;

    NxCapsuleController* m_Controller;
    float m_MinMoveDistance;
    float m_SkinWidth;
    float m_SlopeLimit;
    float m_StepOffset;
    float m_Height;
    float m_Radius;
    Vector3f m_Center;
    bool m_DetectCollisions;
    float m_VerticalSpeed;
};

// The program's controller manager, made by the physics manager's class
// initialisation (null without a kit, or with a kit without controllers)
// and released by its clean-up.
void CreateControllerManager();
void ReleaseControllerManager();
NxControllerManager* GetControllerManager();
// The one hit report every kit controller calls, and how many records it
// holds now (none outside a move).
NxUserControllerHitReport& GetControllerHitReport();
size_t GetControllerHitRecordCount();
