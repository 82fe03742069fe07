using ArdynEngine;

namespace BindingTests
{
    // GameObject.SampleAnimation with clips that are not there.
    static class SampleAnimationTests
    {
        public static void SampleANullClip()
        {
            GameObject target = new GameObject("sampled");
            try
            {
                target.SampleAnimation(null, 0.5f);
            }
            finally
            {
                Object.DestroyImmediate(target);
            }
        }

        public static void SampleADestroyedClip()
        {
            GameObject target = new GameObject("sampled");
            AnimationClip clip = new AnimationClip();
            Object.DestroyImmediate(clip);
            try
            {
                target.SampleAnimation(clip, 0.5f);
            }
            finally
            {
                Object.DestroyImmediate(target);
            }
        }

        public static void ReadAnEmptyAnimationInfo()
        {
            if (new AnimationInfo().clip != null)
                throw new System.Exception("an AnimationInfo without clip gave one");
        }

        public static void SampleAnEmptyClip()
        {
            GameObject target = new GameObject("sampled");
            AnimationClip clip = new AnimationClip();
            target.SampleAnimation(clip, 0.5f);
            Object.DestroyImmediate(clip);
            Object.DestroyImmediate(target);
        }
    }
}
