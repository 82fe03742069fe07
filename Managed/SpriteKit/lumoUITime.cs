using ArdynEngine;

// The kit UI's clock: the frame's unscaled delta time, which keeps running in
// real time (at most 1/15 s a frame) while the game is paused, so that menus
// still animate at a time scale of 0.
public static class lumoUITime
{
    const float kMaximumPausedStep = 0.06666667f;
    const float kPausedTimeScale = 0.001f;

    public static double lastRealTime;
    static float s_DeltaTime = 1f / 60f;

    public static float deltaTime { get { return s_DeltaTime; } }

    public static void Reset()
    {
        lastRealTime = Time.realtimeSinceStartup;
        s_DeltaTime = Time.maximumDeltaTime;
    }

    // Once a frame, first thing in the UI manager's update.
    public static void Update()
    {
        float now = Time.realtimeSinceStartup;
        float scale = Time.timeScale;
        // A scale that is not a number takes the second branch.
        if (scale < kPausedTimeScale)
            s_DeltaTime = Mathf.Min(kMaximumPausedStep, (float)(now - lastRealTime));
        else
            s_DeltaTime = Time.deltaTime / scale;
        lastRealTime = now;
    }
}
