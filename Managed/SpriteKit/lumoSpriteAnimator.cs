using System;
using ArdynEngine;

// Plays sprite animation clips on the kit sprite of its object: each frame
// the play position advances by the frame time at the clip's rate, the
// clip's wrap mode maps it to a frame, that frame's sprite is shown, frame
// events are raised for every frame passed, and a clip that ends reports
// completion. Animators pause one by one or all at once.
public class lumoSpriteAnimator : MonoBehaviour
{
    const int kPlaying = 1;
    const int kPaused = 2;

    // Value 2 pauses every animator.
    static int globalPlayState;

    public lumoSpriteAnimation clipLibrary;
    [NonSerialized] lumoSpriteAnimationClip activeClip;
    // Raised when a clip that plays once ends, or when a null clip is played.
    [NonSerialized] public Action<lumoSpriteAnimator, lumoSpriteAnimationClip> ClipFinished = null;
    // Raised with the frame index for frames whose raisesEvent is set.
    [NonSerialized] public Action<lumoSpriteAnimator, lumoSpriteAnimationClip, int> FrameEventRaised = null;
    [NonSerialized] lumoBaseSprite sprite;
    public int startClipId;
    public bool autoPlay;
    // In frames, fractional.
    [NonSerialized] float playPosition;
    [NonSerialized] float playRate = -1f;
    [NonSerialized] int lastShownFrame = -1;
    [NonSerialized] int playState;

    public virtual void SetSprite(lumoSpriteCollectionData collection, int spriteId)
    {
        Sprite.SetSprite(collection, spriteId);
    }

    public virtual lumoBaseSprite Sprite
    {
        get
        {
            if (sprite == null)
            {
                sprite = GetComponent<lumoBaseSprite>();
                if (sprite == null)
                    Debug.LogError("lumoSpriteAnimator '" + name + "': the object has no kit sprite to animate");
            }
            return sprite;
        }
    }

    public lumoSpriteAnimationClip StartClip { get { return FindClipById(startClipId); } }

    public lumoSpriteAnimationClip ActiveClip { get { return activeClip; } }

    public bool Playing { get { return (playState & kPlaying) != 0; } }

    public bool Paused
    {
        get { return (playState & kPaused) != 0; }
        set
        {
            if (value)
                playState |= kPaused;
            else
                playState &= ~kPaused;
        }
    }

    public void Pause() { Paused = true; }

    public void Resume() { Paused = false; }

    public static bool GlobalPause
    {
        get { return (globalPlayState & kPaused) != 0; }
        set { globalPlayState = value ? kPaused : 0; }
    }

    public float PositionSeconds
    {
        get { return playRate > 0f ? playPosition / playRate : playPosition / activeClip.framesPerSecond; }
    }

    public float PlayRate
    {
        get { return playRate; }
        set
        {
            if (activeClip != null)
                playRate = value > 0f ? value : activeClip.framesPerSecond;
        }
    }

    public lumoSpriteAnimationClip FindClipById(int id)
    {
        return clipLibrary == null ? null : clipLibrary.FindClipById(id);
    }

    public int FindClipIdByName(string name)
    {
        return clipLibrary == null ? -1 : clipLibrary.FindClipIdByName(name);
    }

    public lumoSpriteAnimationClip FindClipByName(string name)
    {
        return clipLibrary == null ? null : clipLibrary.FindClipByName(name);
    }

    public bool IsPlaying(lumoSpriteAnimationClip clip)
    {
        return Playing && activeClip == clip;
    }

    public bool IsPlaying(string name)
    {
        return Playing && activeClip != null && activeClip.name == name;
    }

    public static lumoSpriteAnimator AddAnimator(GameObject target, lumoSpriteAnimation library, int clipId)
    {
        lumoSpriteAnimator animator = target.AddComponent<lumoSpriteAnimator>();
        animator.clipLibrary = library;
        lumoSpriteAnimationFrame first = library.allClips[clipId].frames[0];
        animator.SetSprite(first.collection, first.spriteId);
        return animator;
    }

    // The clip to play when none is given: the active one, or the start clip.
    lumoSpriteAnimationClip CurrentOrStartClip()
    {
        if (activeClip == null)
            activeClip = StartClip;
        return activeClip;
    }

    lumoSpriteAnimationClip LookUpReportingErrors(string name)
    {
        if (clipLibrary == null)
        {
            Debug.LogError("lumoSpriteAnimator '" + this.name + "': no clip library");
            return null;
        }
        lumoSpriteAnimationClip clip = clipLibrary.FindClipByName(name);
        if (clip == null)
            Debug.LogError("lumoSpriteAnimator: no animation clip named '" + name + "' in the library");
        return clip;
    }

    public void Play() { Play(CurrentOrStartClip(), 0f, 0f); }

    public void Play(string name) { Play(LookUpReportingErrors(name), 0f, 0f); }

    public void Play(lumoSpriteAnimationClip clip) { Play(clip, 0f, 0f); }

    public void Play(float clipStartTime) { Play(CurrentOrStartClip(), clipStartTime, 0f); }

    public void Play(lumoSpriteAnimationClip clip, float clipStartTime) { Play(clip, clipStartTime, 0f); }

    public void PlayFrom(string name, float clipStartTime)
    {
        lumoSpriteAnimationClip clip = clipLibrary != null ? clipLibrary.FindClipByName(name) : null;
        if (clip == null)
        {
            Debug.LogError("lumoSpriteAnimator: no animation clip named '" + name + "' in the library");
            return;
        }
        Play(clip, clipStartTime, 0f);
    }

    public void PlayAtFrame(int frame) { PlayAtFrame(CurrentOrStartClip(), frame); }

    public void PlayAtFrame(string name, int frame) { PlayAtFrame(LookUpReportingErrors(name), frame); }

    public void PlayAtFrame(lumoSpriteAnimationClip clip, int frame)
    {
        Play(clip, (frame + 0.001f) / clip.framesPerSecond, 0f);
    }

    public void Play(lumoSpriteAnimationClip clip, float clipStartTime, float overrideFps)
    {
        if (clip == null)
        {
            Debug.LogError("lumoSpriteAnimator '" + name + "': there is no clip to play");
            Complete();
            playState &= ~kPlaying;
            return;
        }
        float fps = overrideFps > 0f ? overrideFps : clip.framesPerSecond;
        // The playing clip asked again from its start goes on where it is.
        if (clipStartTime == 0f && IsPlaying(clip))
        {
            playRate = fps;
            return;
        }
        playState |= kPlaying;
        activeClip = clip;
        playRate = fps;
        int count = clip.frames.Length;
        switch (clip.wrapMode)
        {
        case lumoSpriteAnimationWrapMode.FirstFrameOnly:
            WarpTo(0f);
            playState &= ~kPlaying;
            break;
        case lumoSpriteAnimationWrapMode.RandomStill:
        case lumoSpriteAnimationWrapMode.RandomStartRepeat:
            WarpTo(RandomFrame(count));
            if (clip.wrapMode == lumoSpriteAnimationWrapMode.RandomStill)
            {
                lastShownFrame = -1;
                playState &= ~kPlaying;
            }
            break;
        default:
        {
            float time = clipStartTime * fps;
            if (clip.wrapMode == lumoSpriteAnimationWrapMode.PlayOnce && time >= count)
            {
                WarpTo(count - 1);
                playState &= ~kPlaying;
            }
            else
            {
                WarpTo(time);
                playPosition = time;
            }
            break;
        }
        }
    }

    // The engine's integer range, so a seeded engine draws the same frame.
    static float RandomFrame(int count)
    {
        return ArdynEngine.Random.Range(0, count);
    }

    // Shows the frame of the given time at once, raising its event.
    void WarpTo(float time)
    {
        playPosition = time;
        int frame = (int)time % activeClip.frames.Length;
        lumoSpriteAnimationFrame shown = activeClip.frames[frame];
        SetSprite(shown.collection, shown.spriteId);
        if (shown.raisesEvent && FrameEventRaised != null)
            FrameEventRaised(this, activeClip, frame);
        lastShownFrame = frame;
    }

    public void Stop()
    {
        playState &= ~kPlaying;
    }

    public void StopAtFirstFrame()
    {
        if (activeClip != null)
        {
            lumoSpriteAnimationFrame first = activeClip.frames[0];
            SetSprite(first.collection, first.spriteId);
        }
        playState &= ~kPlaying;
    }

    public void SetFrame(int frame)
    {
        SetFrame(frame, true);
    }

    public void SetFrame(int frame, bool raiseEvent)
    {
        if (activeClip == null)
            activeClip = StartClip;
        if (activeClip == null)
            return;
        int count = activeClip.frames.Length;
        int index = count > 0 ? frame % count : 0;
        if (count > 0)
            ShowFrame(index);
        if (raiseEvent && count > 0 && frame >= 0)
            RaiseEvents(index - 1, index, 1);
    }

    public int FrameIndex
    {
        get
        {
            int t = (int)playPosition;
            int count = activeClip.frames.Length;
            switch (activeClip.wrapMode)
            {
            case lumoSpriteAnimationWrapMode.Repeat:
            case lumoSpriteAnimationWrapMode.RandomStartRepeat:
                return t % count;
            case lumoSpriteAnimationWrapMode.RepeatTail:
                return RepeatTailFrame(t, count, activeClip.loopFirstFrame);
            case lumoSpriteAnimationWrapMode.BackAndForth:
                return BackAndForthFrame(t, count);
            case lumoSpriteAnimationWrapMode.PlayOnce:
                return Math.Min(t, count - 1);
            case lumoSpriteAnimationWrapMode.FirstFrameOnly:
                return 0;
            default:
                Debug.LogError("lumoSpriteAnimator '" + name + "': the clip's wrap mode has no frame index of its own");
                return t % count;
            }
        }
    }

    static int RepeatTailFrame(int t, int count, int loopFirst)
    {
        return t < loopFirst ? t : loopFirst + (t - loopFirst) % (count - loopFirst);
    }

    static int BackAndForthFrame(int t, int count)
    {
        int r = count > 1 ? t % (2 * count - 2) : 0;
        return r < count ? r : 2 * count - 2 - r;
    }

    // The script message of each frame.
    void Update()
    {
        FrameUpdate();
    }

    public virtual void FrameUpdate()
    {
        AdvanceAnimationFrame(Time.deltaTime);
    }

    public void AdvanceAnimationFrame(float deltaTime)
    {
        if ((playState | globalPlayState) != kPlaying)
            return;
        playPosition += deltaTime * playRate;
        int previous = lastShownFrame;
        int t = (int)playPosition;
        int count = activeClip.frames.Length;
        switch (activeClip.wrapMode)
        {
        case lumoSpriteAnimationWrapMode.Repeat:
        case lumoSpriteAnimationWrapMode.RandomStartRepeat:
        {
            int frame = t % count;
            ShowFrame(frame);
            if (frame < previous)
            {
                RaiseEvents(previous, count - 1, 1);
                RaiseEvents(-1, frame, 1);
            }
            else
                RaiseEvents(previous, frame, 1);
            break;
        }
        case lumoSpriteAnimationWrapMode.RepeatTail:
        {
            int loopFirst = activeClip.loopFirstFrame;
            if (t < loopFirst)
            {
                ShowFrame(t);
                RaiseEvents(previous, t, 1);
                break;
            }
            int frame = RepeatTailFrame(t, count, loopFirst);
            ShowFrame(frame);
            if (previous < loopFirst)
            {
                RaiseEvents(previous, loopFirst - 1, 1);
                RaiseEvents(loopFirst - 1, frame, 1);
            }
            else if (frame < previous)
            {
                RaiseEvents(previous, count - 1, 1);
                RaiseEvents(loopFirst - 1, frame, 1);
            }
            else
                RaiseEvents(previous, frame, 1);
            break;
        }
        case lumoSpriteAnimationWrapMode.BackAndForth:
        {
            int r = count > 1 ? t % (2 * count - 2) : 0;
            int direction = 1;
            if (r >= count)
            {
                r = 2 * count - 2 - r;
                direction = -1;
            }
            if (r < previous)
                direction = -1;
            ShowFrame(r);
            RaiseEvents(previous, r, direction);
            break;
        }
        case lumoSpriteAnimationWrapMode.PlayOnce:
            if (t >= count)
            {
                ShowFrame(count - 1);
                playState &= ~kPlaying;
                RaiseEvents(previous, count - 1, 1);
                Complete();
            }
            else
            {
                ShowFrame(t);
                RaiseEvents(previous, t, 1);
            }
            break;
        }
    }

    void ShowFrame(int frame)
    {
        if (frame != lastShownFrame)
        {
            lumoSpriteAnimationFrame shown = activeClip.frames[frame];
            SetSprite(shown.collection, shown.spriteId);
        }
        lastShownFrame = frame;
    }

    // The events of the frames after start up to and including last, in
    // the given direction.
    void RaiseEvents(int start, int last, int direction)
    {
        if (FrameEventRaised == null || start == last || Mathf.Sign(last - start) != Mathf.Sign(direction))
            return;
        for (int frame = start + direction; ; frame += direction)
        {
            if (activeClip.frames[frame].raisesEvent)
                FrameEventRaised(this, activeClip, frame);
            if (frame == last)
                break;
        }
    }

    void Complete()
    {
        lastShownFrame = -1;
        if (ClipFinished != null)
            ClipFinished(this, activeClip);
    }

    void OnEnable()
    {
        if (Sprite == null)
            enabled = false;
    }

    void Start()
    {
        if (autoPlay)
            Play(StartClip);
    }
}
