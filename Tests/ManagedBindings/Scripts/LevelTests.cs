using System;
using ArdynEngine;

namespace BindingTests
{
    // Levels of the suite's data folder ("Empty", level 0, holds one object
    // named "Anchor") loaded from scripts; the native test runs the frames.
    static class LevelTests
    {
        static AsyncOperation s_Load;

        public static void ALevelThatIsNotBuiltGivesNull()
        {
            Check.True(Application.LoadLevelAsync("NoSuchLevel") == null, "no operation for a level the build lacks");
            Check.Equal(1, Application.levelCount, "one level in the build");
            Check.True(Application.CanStreamedLevelBeLoaded("empty"), "names compare without case");
            Check.Equal(false, Application.CanStreamedLevelBeLoaded(1), "index 1 is past the build");
        }

        public static void StartAHeldLoad()
        {
            new GameObject("goes with the old level");
            s_Load = Application.LoadLevelAsync("Empty");
            Check.True(s_Load != null, "an operation");
            s_Load.allowSceneActivation = false;
            Check.Equal(false, s_Load.allowSceneActivation, "held");
            Check.Equal(false, s_Load.isDone, "not done at once");
        }

        public static void ReachedTheReadProgress()
        {
            if (s_Load.progress < 0.9f)
                throw new Exception("still reading: " + s_Load.progress);
        }

        public static void TheHeldLevelWaits()
        {
            Check.Equal(0.9f, s_Load.progress, "progress stops where reading ends");
            Check.Equal(false, s_Load.isDone, "not done while held");
            Check.True(GameObject.Find("goes with the old level") != null, "the old level stays while held");
            s_Load.allowSceneActivation = true;
        }

        public static void TheLoadIsDone()
        {
            if (!s_Load.isDone)
                throw new Exception("not done yet: " + s_Load.progress);
        }

        public static void TheLevelReplacedTheOldOne()
        {
            Check.Equal(1.0f, s_Load.progress, "complete");
            Check.True(GameObject.Find("Anchor") != null, "the level's object");
            Check.True(GameObject.Find("goes with the old level") == null, "the old level's objects went");
            Check.Equal(0, Application.loadedLevel, "level 0");
            Check.Equal("Empty", Application.loadedLevelName, "by its name");
        }

        public static void LoadLevelSynchronously()
        {
            new GameObject("goes with the next load");
            Application.LoadLevel(0);
        }

        public static void TheSynchronousLoadIsComplete()
        {
            Check.True(GameObject.Find("goes with the next load") == null, "the frame completed the load");
            Check.True(GameObject.Find("Anchor") != null, "the level's object");
            Check.Equal(false, Application.isLoadingLevel, "nothing left to load");
        }
    }
}
