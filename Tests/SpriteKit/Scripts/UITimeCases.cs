using ArdynEngine;

namespace SpriteKitTests
{
    // The UI clock over the engine's time manager, whose clock the native
    // test sets between the calls.
    static class UITimeCases
    {
        public static int DeltaMicroseconds() { return Microseconds(lumoUITime.deltaTime); }
        public static int EngineDeltaMicroseconds() { return Microseconds(Time.deltaTime); }
        public static int MaximumDeltaMicroseconds() { return Microseconds(Time.maximumDeltaTime); }

        public static void ResetAtScaleOne() { Begin(1f); }
        public static void ResetAtATenth() { Begin(0.1f); }
        public static void ResetPaused() { Begin(0f); }

        public static int UpdateMicroseconds()
        {
            lumoUITime.Update();
            return Microseconds(lumoUITime.deltaTime);
        }

        public static void RestoreScale() { Time.timeScale = 1f; }

        static void Begin(float scale)
        {
            Time.timeScale = scale;
            lumoUITime.Reset();
        }

        static int Microseconds(float seconds) { return (int)System.Math.Round(seconds * 1e6); }
    }
}
