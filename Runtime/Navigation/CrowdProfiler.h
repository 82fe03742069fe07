#pragma once

// The profiling context the crowd reports its stages to. The packaged
// navigation library has none; the crowd calls the timers around its
// path-request stage (label 6) and its proximity-grid stage (label 4) when
// the timers are enabled.
class dtContext
{
public:
    explicit dtContext(bool logEnabled = true, bool timersEnabled = true)
        : m_LogEnabled(logEnabled), m_TimersEnabled(timersEnabled)
    {
    }
    virtual ~dtContext() {}
    virtual void ResetLog() {}
    virtual void Log(int category, const char* message) {}
    virtual void ResetTimers() {}
    virtual void StartTimer(int label) {}
    virtual void StopTimer(int label) {}
    virtual int GetAccumulatedTime(int label) const { return -1; }

    bool AreTimersEnabled() const { return m_TimersEnabled; }

protected:
    bool m_LogEnabled;
    bool m_TimersEnabled;
};

// The navigation manager's profiler: every operation does nothing and the
// accumulated time is -1.
class CrowdProfiler : public dtContext
{
public:
    CrowdProfiler() : dtContext(true, true) {}
    ~CrowdProfiler() override {}
    void ResetLog() override {}
    void Log(int, const char*) override {}
    void ResetTimers() override {}
    void StartTimer(int) override {}
    void StopTimer(int) override {}
    int GetAccumulatedTime(int) const override { return -1; }
};
