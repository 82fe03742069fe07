using System;
using System.Threading;
using ArdynEngine;

namespace AudioScripts
{
    // Clips made by AudioClip.Create: the reader's calls are recorded so the
    // native test can compare them with what the kit asked for.
    static class ScriptClipCases
    {
        static AudioClip s_Clip;
        static int s_Calls;
        static int s_Samples;
        static int s_LargestCall;
        static int s_Position = -1;
        static int s_ReaderThread;

        static void Reset()
        {
            s_Calls = 0;
            s_Samples = 0;
            s_LargestCall = 0;
            s_Position = -1;
            s_ReaderThread = 0;
        }

        static void Record(float[] data)
        {
            ++s_Calls;
            s_Samples += data.Length;
            s_LargestCall = Math.Max(s_LargestCall, data.Length);
            s_ReaderThread = Thread.CurrentThread.ManagedThreadId;
        }

        public static void BadArgumentsMakeNoClip()
        {
            ArgumentException length = Check.Throws<ArgumentException>(
                () => AudioClip.Create("x", 0, 1, 44100, false, false), "a length of 0");
            Check.Equal("Length of created clip must be larger than 0", length.Message, "message");
            Check.Throws<ArgumentException>(() => AudioClip.Create("x", 10, 0, 44100, false, false), "no channels");
            Check.Throws<ArgumentException>(() => AudioClip.Create("x", 10, 1, 0, false, false), "no frequency");
            Check.Throws<NullReferenceException>(() => AudioClip.Create(null, 0, 0, 0, false, false),
                                                 "a null name before the other checks");
        }

        // Lengths whose samples a clip could not hold raise, whole or
        // streamed; the longest streamed clip keeps its length.
        public static void OversizedClipsRaise()
        {
            object[][] cases = {
                new object[] { int.MaxValue, 8, false }, new object[] { 1000000000, 1, false },
                new object[] { 134217729, 1, false }, new object[] { 67108865, 2, false },
                new object[] { 1000, int.MaxValue, false }, new object[] { int.MaxValue, 8, true },
                new object[] { int.MaxValue, 1, true }, new object[] { 1073741824, 1, true },
            };
            foreach (object[] c in cases)
            {
                int frames = (int)c[0], channels = (int)c[1];
                bool stream = (bool)c[2];
                string what = frames + " frames of " + channels + " channels" + (stream ? ", streamed" : "");
                ArgumentException e = Check.Throws<ArgumentException>(
                    () => AudioClip.Create("big", frames, channels, 44100, false, stream, data => {}), what);
                Check.Equal("A" + (stream ? " streamed" : "") + " clip of " + frames + " frames of " + channels +
                            " channels is more sample data than a clip can hold", e.Message, what);
            }
            AudioClip longest = AudioClip.Create("longest", 1073741823, 1, 44100, false, true, data => {});
            Check.Equal(1073741823, longest.samples, "the longest streamed clip of one channel");
            ArdynEngine.Object.DestroyImmediate(longest);
        }

        // Two channels of 5000 frames: left a ramp by sample index, right its negative.
        public static void MakeARampSample()
        {
            Reset();
            int next = 0;
            s_Clip = AudioClip.Create("ramp", 5000, 2, 44100, false, false, data => {
                Record(data);
                for (int i = 0; i < data.Length; i += 2, ++next)
                {
                    data[i] = next / 8192.0f;
                    data[i + 1] = -next / 8192.0f;
                }
            });
            Check.Equal("ramp", s_Clip.name, "name");
            Check.Equal(5000, s_Clip.samples, "samples");
            Check.Equal(2, s_Clip.channels, "channels");
            Check.Equal(44100, s_Clip.frequency, "frequency");
            Check.Equal(10000, s_Samples, "the reader made every sample once");
            float[] read = new float[4];
            s_Clip.GetData(read, 4000);
            Check.Bits(4000 / 8192.0f, read[0], "left at frame 4000");
            Check.Bits(-4000 / 8192.0f, read[1], "right at frame 4000");
            Check.Bits(4001 / 8192.0f, read[2], "left at frame 4001");
        }

        // A stream of constant level 0.25 for the Speaker's source.
        public static void MakeAConstantStream()
        {
            Reset();
            s_Clip = AudioClip.Create("level", 44100 * 10, 1, 44100, false, true, data => {
                Record(data);
                for (int i = 0; i < data.Length; ++i)
                    data[i] = 0.25f;
            }, position => s_Position = position);
            GameObject.Find("Speaker").GetComponent<AudioSource>().clip = s_Clip;
        }

        public static void MakeAThrowingStream()
        {
            Reset();
            s_Clip = AudioClip.Create("thrower", 44100 * 10, 1, 44100, false, true, data => {
                Record(data);
                for (int i = 0; i < data.Length; ++i)
                    data[i] = 0.25f;
                throw new InvalidOperationException("the reader failed on purpose");
            });
            GameObject.Find("Speaker").GetComponent<AudioSource>().clip = s_Clip;
        }

        // The clip goes with the test that made it: nothing reads it after.
        public static void DestroyTheClip()
        {
            GameObject.Find("Speaker").GetComponent<AudioSource>().clip = null;
            ArdynEngine.Object.DestroyImmediate(s_Clip);
            s_Clip = null;
        }

        public static void TheReaderWasCalled()
        {
            Check.True(s_Calls > 0, "reader calls");
        }

        public static void CallsWereNoLargerThan2048Samples()
        {
            Check.True(s_LargestCall > 0 && s_LargestCall <= 2048, "largest call " + s_LargestCall);
        }

        public static void ThePositionCallbackSaw0()
        {
            Check.Equal(0, s_Position, "position");
        }

        public static void TheReaderRanOffTheMainThread()
        {
            Check.True(s_ReaderThread != 0 && s_ReaderThread != Thread.CurrentThread.ManagedThreadId,
                       "the stream thread");
        }
    }
}
