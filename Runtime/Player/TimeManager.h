#pragma once

// The engine's clocks: game time (real time scaled and clamped per frame),
// fixed time (equal steps behind game time), real time and the frame count.
// Readers use the active clock: the game clock during the frame, the fixed
// clock while a fixed step runs.

#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerContext.h"

// Seconds as a double from a monotonic source. The host installs its own
// elapsed-time source at start-up and tests install a scripted one; until
// then a monotonic clock counted from its first reading serves. Null restores
// that default.
typedef double ElapsedTimeSource();
void SetElapsedTimeSource(ElapsedTimeSource* source);
double GetElapsedTimeFromSource();

// 1 / x, or 1 when x is too small to divide by.
float CalcInvDeltaTime(float x);

class TimeManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(TimeManager, GlobalGameManager)

public:
    // Install and remove the delayed calls' clock.
    static void InitializeClass();
    static void CleanupClass();
    // One clock.
    struct TimeHolder
    {
        double m_CurFrameTime;
        double m_LastFrameTime;
        float m_DeltaTime;
        float m_SmoothDeltaTime;
        // Rises from 0 towards 1, so the first smoothed delta is the delta.
        float m_SmoothingWeight;
        float m_InvDeltaTime;
    };

    TimeManager(MemoryLabel label, ObjectCreationMode mode);

    // The frame's time step; the player loop calls it at the start of every
    // frame.
    virtual void Update();
    // Whether another fixed step is due. While steps run the active clock is
    // the fixed clock; after the answer false it is the game clock again.
    bool StepFixedTime();
    // Advances the game clock to time and re-bases real time on it.
    void SetTime(double time);
    void ResetTime();
    // The time spent loading a level is not counted.
    void DidFinishLoadingLevel();
    // The next frame advances by the nominal step instead of the real time
    // that passed while paused.
    void SetPause();
    // 0..100; anything else is refused with an error.
    void SetTimeScale(float scale);
    // Clamped to 0.0001..10 s; raises the maximum frame advance to it.
    void SetFixedDeltaTime(float value);
    // Real seconds since the last reset.
    double GetRealtime() const;

    void OnLoaded(int mode) override;
    void CheckConsistency() override;

    double GetCurTime() const { return m_ActiveTime.m_CurFrameTime; }
    float GetDeltaTime() const { return m_ActiveTime.m_DeltaTime; }
    float GetSmoothDeltaTime() const { return m_ActiveTime.m_SmoothDeltaTime; }
    float GetInvDeltaTime() const { return m_ActiveTime.m_InvDeltaTime; }
    double GetFixedTime() const { return m_FixedTime.m_CurFrameTime; }
    float GetFixedDeltaTime() const { return m_FixedTime.m_DeltaTime; }
    int GetFrameCount() const { return m_FrameCount; }
    int GetRenderFrameCount() const { return m_RenderFrameCount; }
    double GetTimeSinceLevelLoad() const { return m_ActiveTime.m_CurFrameTime + m_LevelLoadOffset; }
    double GetUnscaledDeltaTime() const { return m_UnscaledDeltaTime; }
    bool IsUsingFixedTimeStep() const { return m_IsInFixedStep; }
    float GetTimeScale() const { return m_TimeScale; }
    float GetMaximumTimestep() const { return m_MaximumTimestep; }
    const TimeHolder& GetActiveTime() const { return m_ActiveTime; }
    const TimeHolder& GetDynamicTime() const { return m_DynamicTime; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~TimeManager() override;

private:
    TimeHolder m_FixedTime;
    TimeHolder m_DynamicTime;
    TimeHolder m_ActiveTime;
    bool m_FirstFrameAfterReset;
    bool m_FirstFrameAfterPause;
    bool m_FirstFixedFrameAfterReset;
    int m_FrameCount;
    int m_RenderFrameCount;
    // Source time at which game time would be 0 at the current pace.
    double m_ZeroTime;
    double m_RealZeroTime;
    double m_LevelLoadOffset;
    double m_Realtime;
    double m_UnscaledDeltaTime;
    bool m_IsInFixedStep;
    float m_TimeScale;
    float m_MaximumTimestep;
};

inline TimeManager& GetTimeManager()
{
    return static_cast<TimeManager&>(GetManagerByIndex(kTimeManagerSlot));
}
