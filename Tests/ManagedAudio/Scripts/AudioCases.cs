using System;
using ArdynEngine;

namespace AudioScripts
{
    // Each case works on the scene its native test built: a game object
    // "Speaker" with a source whose clip the test gave it.
    static class AudioCases
    {
        static AudioSource Speaker()
        {
            GameObject gameObject = GameObject.Find("Speaker");
            Check.True(gameObject != null, "a game object named Speaker");
            AudioSource source = gameObject.GetComponent<AudioSource>();
            Check.True(source != null, "Speaker has an AudioSource");
            return source;
        }

        public static void VolumeIsClampedAndTheClipReadsBack()
        {
            AudioSource source = Speaker();
            source.volume = 1.5f;
            Check.Bits(1.0f, source.volume, "volume above the range");
            source.volume = 0.5f;
            Check.Bits(0.5f, source.volume, "volume");
            AudioClip clip = source.clip;
            Check.True(clip != null, "the source's clip");
            Check.Equal(44100, clip.frequency, "frequency");
            Check.Equal(1, clip.channels, "channels");
            Check.Equal(44100, clip.samples, "samples");
            Check.Near(1.0f, clip.length, 0.001f, "length");
            Check.True(clip.isReadyToPlay, "ready to play");
        }

        public static void PitchIgnoresInfiniteAndNaN()
        {
            AudioSource source = Speaker();
            source.pitch = float.PositiveInfinity;
            source.pitch = float.NaN;
            source.pitch = 2.0f;
        }

        public static void PlayWithASampleDelay()
        {
            Speaker().Play(44100);
        }

        public static void PlayNow()
        {
            AudioSource source = Speaker();
            source.Play();
            Check.True(source.isPlaying, "playing after Play");
        }

        public static void PlayDelayedByANegativeTime()
        {
            Speaker().PlayDelayed(-2.0f);
        }

        public static void StopEndsThePlayback()
        {
            AudioSource source = Speaker();
            source.Stop();
            Check.True(!source.isPlaying, "not playing after Stop");
        }

        public static void ANullOneShotDoesNothing()
        {
            Speaker().PlayOneShot(null, 1.0f);
        }

        public static void AOneShotOfTheClipAtAQuarter()
        {
            AudioSource source = Speaker();
            source.PlayOneShot(source.clip, 0.25f);
        }

        public static void ClearingTheClip()
        {
            AudioSource source = Speaker();
            source.clip = null;
            Check.True(source.clip == null, "no clip after clearing");
        }

        public static void SampleDataRoundTripsAndBadArgumentsRaise()
        {
            AudioClip clip = Speaker().clip;
            float[] written = new float[] { 0.5f, -0.25f, 0.125f };
            clip.SetData(written, 10);
            float[] read = new float[3];
            clip.GetData(read, 10);
            for (int i = 0; i < 3; ++i)
                Check.Bits(written[i], read[i], "sample " + i);
            ArgumentException past = Check.Throws<ArgumentException>(() => clip.SetData(written, clip.samples),
                                                                     "an offset at the end");
            Check.Equal("AudioClip.SetData failed; invalid offsetSamples", past.Message, "message");
            Check.Throws<ArgumentException>(() => clip.SetData(written, -1), "a negative offset");
            ArgumentException empty = Check.Throws<ArgumentException>(() => clip.SetData(new float[0], 0),
                                                                      "an empty array");
            Check.Equal("AudioClip.SetData failed; invalid data", empty.Message, "message");
        }

        public static void TheListenerReadsTheMasterVolume()
        {
            Check.Bits(0.75f, AudioListener.volume, "the master volume");
        }
    }
}
