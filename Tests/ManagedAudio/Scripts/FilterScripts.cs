using System;
using ArdynEngine;

namespace AudioScripts
{
    // Scales every sample of the block and remembers the block's shape.
    public class Gain : MonoBehaviour
    {
        public static float gain = 0.5f;
        public static int lastLength;
        public static int lastChannels;

        void OnAudioFilterRead(float[] data, int channels)
        {
            lastLength = data.Length;
            lastChannels = channels;
            for (int i = 0; i < data.Length; ++i)
                data[i] *= gain;
        }
    }

    // Fails on every block after zeroing it: what it did must not be heard.
    public class Thrower : MonoBehaviour
    {
        void OnAudioFilterRead(float[] data, int channels)
        {
            for (int i = 0; i < data.Length; ++i)
                data[i] = 0.0f;
            throw new InvalidOperationException("the filter failed on purpose");
        }
    }

    // Makes a constant level of its own, whatever comes in.
    public class Level : MonoBehaviour
    {
        void OnAudioFilterRead(float[] data, int channels)
        {
            for (int i = 0; i < data.Length; ++i)
                data[i] = 0.25f;
        }
    }

    static class FilterCases
    {
        static GameObject Speaker()
        {
            GameObject gameObject = GameObject.Find("Speaker");
            Check.True(gameObject != null, "a game object named Speaker");
            return gameObject;
        }

        public static void AddGain() { Speaker().AddComponent<Gain>(); }
        public static void DisableGain() { Speaker().GetComponent<Gain>().enabled = false; }
        public static void AddThrower() { Speaker().AddComponent<Thrower>(); }
        public static void AddLevel() { Speaker().AddComponent<Level>(); }

        public static void ForgetTheLastBlock() { Gain.lastLength = 0; }

        public static void ABlockWasFiltered() { Check.True(Gain.lastLength > 0, "a filtered block"); }

        public static void TheBlockWasStereoOf1024Frames()
        {
            Check.Equal(2, Gain.lastChannels, "channels");
            Check.Equal(2048, Gain.lastLength, "samples in the block");
        }
    }
}
