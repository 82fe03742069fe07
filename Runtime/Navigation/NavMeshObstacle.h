#pragma once

// An object agents must not walk through. Without carving it is a cylinder
// record in the crowd that agents steer around; with carving it has a carve
// record instead, and the carving manager cuts its box out of the mesh tiles
// it touches whenever it moved, turned or scaled past its move threshold.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Behaviour.h"

class Transform;

class NavMeshObstacle : public Behaviour
{
    DECLARE_OBJECT_CLASS(NavMeshObstacle, Behaviour)
public:
    enum ChangeFlags
    {
        kChangedPosition = 1,
        kChangedRotation = 2,
        kChangedScale = 4,
        kForceUpdate = 8
    };

    NavMeshObstacle(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();

    void OnLoaded(int mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void ResetFromContext() override;
    uint32_t GetEventMask() const override { return 0x20; }
    void Enlist() override;
    void Delist() override;

    void AddToCrowd();
    void RemoveFromCrowd();
    void UpdateCarveRegistration();
    bool NeedsCarveUpdate() const;
    // The carve box now (matrix and extents); remembers the pose it was
    // taken at and clears the change flags.
    void GetCarveShape(Matrix4x4f& matrix, Vector3f& extents);
    // The manager (re)built its crowd.
    void OnManagerInitialized();
    // Crowd or carving went away without the obstacle being told otherwise.
    void ClearCrowdObstacle() { m_CrowdObstacle = -1; }
    void ClearCarveRecord() { m_CarveRecord = -1; }

    void OnTransformChanged(int mask);
    void OnDidVelocityChange(const Vector3f& velocity);

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    float GetMoveThreshold() const { return m_MoveThreshold; }
    void SetMoveThreshold(float threshold);
    bool GetCarving() const { return m_Carve; }
    void SetCarving(bool carve);
    const Vector3f& GetVelocity() const { return m_Velocity; }

    int GetManagerIndex() const { return m_ManagerIndex; }
    void SetManagerIndex(int index) { m_ManagerIndex = index; }
    int GetCrowdObstacle() const { return m_CrowdObstacle; }
    int GetCarveRecord() const { return m_CarveRecord; }
    void SetCarveRecord(int index) { m_CarveRecord = index; }
    int GetChangeFlags() const { return m_ChangeFlags; }

    // radius' = max(|s.x|, |s.z|) x radius and height' = |s.y| x height.
    void GetScaledDimensions(float& radius, float& height) const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~NavMeshObstacle() override;

private:
    Transform* GetTransformPtr() const;
    void WriteCrowdPosition();
    void WriteCrowdDimensions();

    int m_ManagerIndex;
    int m_CrowdObstacle;
    float m_Radius;
    float m_Height;
    Vector3f m_Velocity;
    float m_MoveThreshold;
    Vector3f m_CarvedPosition;
    Quaternionf m_CarvedRotation;
    Vector3f m_CarvedScale;
    float m_CarvedExtentsLengthSquared;
    int m_ChangeFlags;
    int m_CarveRecord;
    bool m_Carve;
};
