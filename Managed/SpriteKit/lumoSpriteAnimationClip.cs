using System;
using ArdynEngine;

// A named list of frames played at a frame rate; the wrap mode maps play
// time to a frame.
[Serializable]
public class lumoSpriteAnimationClip
{
    public const string DefaultName = "Unnamed clip";

    public string name = DefaultName;
    public lumoSpriteAnimationFrame[] frames = new lumoSpriteAnimationFrame[0];
    public float framesPerSecond = 30f;
    public int loopFirstFrame;
    public lumoSpriteAnimationWrapMode wrapMode = lumoSpriteAnimationWrapMode.Repeat;

    public lumoSpriteAnimationClip()
    {
    }

    public lumoSpriteAnimationClip(lumoSpriteAnimationClip source)
    {
        CopyFrom(source);
    }

    // Frames are copied, not shared. A clip that shows its first frame only
    // keeps only that frame.
    public void CopyFrom(lumoSpriteAnimationClip source)
    {
        name = source.name;
        if (source.frames == null)
            frames = null;
        else
        {
            frames = new lumoSpriteAnimationFrame[source.frames.Length];
            for (int i = 0; i < frames.Length; ++i)
            {
                if (source.frames[i] == null)
                    continue;
                frames[i] = new lumoSpriteAnimationFrame();
                frames[i].CopyFrom(source.frames[i]);
            }
        }
        framesPerSecond = source.framesPerSecond;
        loopFirstFrame = source.loopFirstFrame;
        wrapMode = source.wrapMode;
        if (wrapMode == lumoSpriteAnimationWrapMode.FirstFrameOnly && frames != null && frames.Length > 1)
        {
            frames = new lumoSpriteAnimationFrame[] { frames[0] };
            Debug.LogError("lumoSpriteAnimationClip: a clip that shows its first frame only keeps only that frame: " + name);
        }
    }

    public void Clear()
    {
        name = "";
        frames = new lumoSpriteAnimationFrame[0];
        framesPerSecond = 30f;
        loopFirstFrame = 0;
        wrapMode = lumoSpriteAnimationWrapMode.Repeat;
    }

    public bool IsEmpty
    {
        get { return name.Length == 0 || frames == null || frames.Length == 0; }
    }

    public lumoSpriteAnimationFrame GetFrame(int index)
    {
        return frames[index];
    }
}
