#pragma once

// The component that moves its game object over the navigation mesh. While
// enabled and while a crowd exists it owns one crowd agent: it gives the
// crowd its scaled size, speed and avoidance settings, asks it for paths and
// after each crowd update writes the crowd's position and a turned heading
// back to its transform. Moving the transform otherwise teleports the agent.

#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Behaviour.h"

struct CrowdAgentParams;

class NavMeshAgent : public Behaviour
{
    DECLARE_OBJECT_CLASS(NavMeshAgent, Behaviour)
public:
    enum StateBits
    {
        kUpdatePosition = 1 << 0,
        kUpdateRotation = 1 << 1,
        kWithinStoppingDistance = 1 << 2,
        kDestinationRequested = 1 << 5
    };

    NavMeshAgent(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();

    void OnLoaded(int mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void ResetFromContext() override;
    void Enlist() override;
    void Delist() override;

    bool SetDestination(const Vector3f& point);
    const Vector3f& GetDestination() const { return m_RequestedDestination; }
    float GetRemainingDistance() const;
    void SetBaseOffset(float offset);
    bool IsOnOffMeshLink() const;
    bool HasPath() const;
    bool IsPathValid() const;
    bool IsPathPartial() const;
    bool IsPathStale() const;
    uint32_t GetCurrentOffMeshLink() const;
    void SetCurrentOffMeshLink(uint32_t reference);

    // Driven by the navigation manager.
    void AddToCrowd();
    void RemoveFromCrowd();
    void Replace();
    void UpdateCrowdParams();
    void PostCrowdUpdate();
    void WriteBack(float dt);
    void OnTransformChanged(int mask);

    bool InCrowd() const { return m_CrowdHandle != -1; }
    int GetCrowdHandle() const { return m_CrowdHandle; }
    int GetManagerIndex() const { return m_ManagerIndex; }
    void SetManagerIndex(int index) { m_ManagerIndex = index; }
    uint8_t GetStateBits() const { return m_StateBits; }
    float GetHeading() const { return m_Heading; }
    void SetHeading(float heading) { m_Heading = heading; }
    // The crowd parameters from the fields and the transform's world scale.
    CrowdAgentParams GetCrowdParams() const;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float speed);
    void SetAngularSpeed(float degreesPerSecond);
    void SetAcceleration(float acceleration);
    void SetStoppingDistance(float distance);
    int GetAvoidancePriority() const { return m_AvoidancePriority; }
    void SetAvoidancePriority(int priority);
    void SetObstacleAvoidanceType(int type);
    void SetAutoBraking(bool value);
    void SetAutoRepath(bool value);
    void SetWalkableMask(uint32_t mask);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~NavMeshAgent() override;

private:
    Vector3f GetFootPoint() const;
    void PlaceTransformAtCrowdPosition();
    bool GetCrowdPosition(Vector3f& position) const;

    Vector3f m_RequestedDestination;
    float m_Radius;
    float m_Height;
    float m_BaseOffset;
    float m_Speed;
    float m_AngularSpeed;
    float m_Heading;
    float m_Acceleration;
    float m_StoppingDistance;
    int m_CrowdHandle;
    int m_ManagerIndex;
    uint32_t m_TargetPolygon;
    int m_ObstacleAvoidanceType;
    uint32_t m_WalkableMask;
    int m_AvoidancePriority;
    bool m_AutoTraverseOffMeshLink;
    bool m_AutoBraking;
    bool m_AutoRepath;
    uint8_t m_StateBits;
};
