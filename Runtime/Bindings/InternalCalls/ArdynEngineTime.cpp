#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Player/TimeManager.h"

float Time_get_time()
{
    return static_cast<float>(GetTimeManager().GetCurTime());
}

float Time_get_deltaTime()
{
    return GetTimeManager().GetDeltaTime();
}

float Time_get_fixedDeltaTime()
{
    return GetTimeManager().GetFixedDeltaTime();
}

// Clamped to 0.0001..10 seconds without a message.
void Time_set_fixedDeltaTime(float seconds)
{
    GetTimeManager().SetFixedDeltaTime(seconds);
}

float Time_get_maximumDeltaTime()
{
    return GetTimeManager().GetMaximumTimestep();
}

float Time_get_timeScale()
{
    return GetTimeManager().GetTimeScale();
}

// Outside 0..100 the scale is kept and the range is logged.
void Time_set_timeScale(float scale)
{
    GetTimeManager().SetTimeScale(scale);
}

int Time_get_frameCount()
{
    return GetTimeManager().GetFrameCount();
}

float Time_get_realtimeSinceStartup()
{
    return static_cast<float>(GetTimeManager().GetRealtime());
}

ARDYN_REGISTER_INTERNAL_CALL(Time_get_time, "ArdynEngine.Time::get_time")
ARDYN_REGISTER_INTERNAL_CALL(Time_get_deltaTime, "ArdynEngine.Time::get_deltaTime")
ARDYN_REGISTER_INTERNAL_CALL(Time_get_fixedDeltaTime, "ArdynEngine.Time::get_fixedDeltaTime")
ARDYN_REGISTER_INTERNAL_CALL(Time_set_fixedDeltaTime, "ArdynEngine.Time::set_fixedDeltaTime")
ARDYN_REGISTER_INTERNAL_CALL(Time_get_maximumDeltaTime, "ArdynEngine.Time::get_maximumDeltaTime")
ARDYN_REGISTER_INTERNAL_CALL(Time_get_timeScale, "ArdynEngine.Time::get_timeScale")
ARDYN_REGISTER_INTERNAL_CALL(Time_set_timeScale, "ArdynEngine.Time::set_timeScale")
ARDYN_REGISTER_INTERNAL_CALL(Time_get_frameCount, "ArdynEngine.Time::get_frameCount")
ARDYN_REGISTER_INTERNAL_CALL(Time_get_realtimeSinceStartup, "ArdynEngine.Time::get_realtimeSinceStartup")
