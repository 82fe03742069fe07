using System;
using ArdynEngine;

// The older interface of an animated sprite: a plain sprite that plays
// clips by forwarding to a sprite animator on its object, made on first use,
// and reports clips by their index in the library. It can also ask for a 3D
// box collider whatever its definitions say.
public class lumoAnimatedSprite : lumoSprite
{
    public delegate void AnimationCompleteDelegate(lumoAnimatedSprite sprite, int clipId);
    public delegate void AnimationEventDelegate(lumoAnimatedSprite sprite, lumoSpriteAnimationClip clip, lumoSpriteAnimationFrame frame,
                                                int frameNumber);

    [NonSerialized] lumoSpriteAnimator animator;
    // Handed to an animator this sprite adds.
    public lumoSpriteAnimation library;
    [NonSerialized] public AnimationCompleteDelegate clipCompletedHandlers;
    [NonSerialized] public AnimationEventDelegate frameEventHandlers;
    public int defaultClipIndex;
    public bool autoPlay;
    public bool forceBoxCollider;

    public override bool ForcesBoxCollider() { return forceBoxCollider; }

    public lumoSpriteAnimator Animator
    {
        get
        {
            EnsureAnimator();
            return animator;
        }
    }

    // An animator already on the object keeps its own settings.
    void EnsureAnimator()
    {
        if (animator == null)
            animator = GetComponent<lumoSpriteAnimator>();
        if (animator == null)
        {
            animator = gameObject.AddComponent<lumoSpriteAnimator>();
            animator.clipLibrary = library;
            animator.startClipId = defaultClipIndex;
            animator.autoPlay = autoPlay;
        }
    }

    public static lumoAnimatedSprite AddComponent(GameObject target, lumoSpriteAnimation animationLibrary, int clipId)
    {
        lumoAnimatedSprite sprite = target.AddComponent<lumoAnimatedSprite>();
        lumoSpriteAnimationFrame first = animationLibrary.allClips[clipId].frames[0];
        sprite.SetSprite(first.collection, first.spriteId);
        sprite.library = animationLibrary;
        return sprite;
    }

    void OnEnable()
    {
        Animator.ClipFinished = HandleAnimationCompleted;
        Animator.FrameEventRaised = HandleAnimationEvent;
    }

    void OnDisable()
    {
        Animator.ClipFinished = null;
        Animator.FrameEventRaised = null;
    }

    void Start()
    {
        EnsureAnimator();
    }

    void HandleAnimationCompleted(lumoSpriteAnimator source, lumoSpriteAnimationClip clip)
    {
        if (clipCompletedHandlers == null)
            return;
        int index = source.clipLibrary != null ? source.clipLibrary.FindClipIdByClip(clip) : -1;
        clipCompletedHandlers(this, index);
    }

    void HandleAnimationEvent(lumoSpriteAnimator source, lumoSpriteAnimationClip clip, int frame)
    {
        if (frameEventHandlers != null)
            frameEventHandlers(this, clip, clip.frames[frame], frame);
    }

    public lumoSpriteAnimation Library
    {
        get { return Animator.clipLibrary; }
        set { Animator.clipLibrary = value; }
    }

    public int DefaultClipIndex
    {
        get { return Animator.startClipId; }
        set { Animator.startClipId = value; }
    }

    public static bool AllPaused
    {
        get { return lumoSpriteAnimator.GlobalPause; }
        set { lumoSpriteAnimator.GlobalPause = value; }
    }

    public bool Paused
    {
        get { return Animator.Paused; }
        set { Animator.Paused = value; }
    }

    public void Play()
    {
        lumoSpriteAnimationClip clip = Animator.StartClip;
        if (clip != null)
            Animator.Play(clip);
    }

    public void Play(float clipStartTime)
    {
        lumoSpriteAnimationClip clip = Animator.StartClip;
        if (clip != null)
            Animator.Play(clip, clipStartTime);
    }

    public void PlayStartingAtFrame(int frame)
    {
        lumoSpriteAnimationClip clip = Animator.StartClip;
        if (clip != null)
            Animator.PlayAtFrame(clip, frame);
    }

    public void Play(string name) { Animator.Play(name); }

    public void PlayStartingAtFrame(string name, int frame) { Animator.PlayAtFrame(name, frame); }

    public void PlayStartingAt(string name, float clipStartTime) { Animator.PlayFrom(name, clipStartTime); }

    public void Play(lumoSpriteAnimationClip clip, float clipStartTime) { Animator.Play(clip, clipStartTime); }

    public void Play(lumoSpriteAnimationClip clip, float clipStartTime, float overrideFps) { Animator.Play(clip, clipStartTime, overrideFps); }

    public lumoSpriteAnimationClip ActiveClip { get { return Animator.ActiveClip; } }

    public float ElapsedSeconds { get { return Animator.PositionSeconds; } }

    public float FrameRate
    {
        get { return Animator.PlayRate; }
        set { Animator.PlayRate = value; }
    }

    public void Stop() { Animator.Stop(); }

    public void StopAndShowFirstFrame() { Animator.StopAtFirstFrame(); }

    public bool Running { get { return Animator.Playing; } }

    public bool IsRunning() { return Animator.Playing; }

    public bool IsRunning(lumoSpriteAnimationClip clip) { return Animator.IsPlaying(clip); }

    public int FindClipIndex(string name) { return Animator.FindClipIdByName(name); }

    public lumoSpriteAnimationClip FindClip(string name) { return Animator.FindClipByName(name); }

    public void Pause() { Animator.Pause(); }

    public void Resume() { Animator.Resume(); }

    public void ShowFrame(int frame) { Animator.SetFrame(frame); }

    public void ShowFrame(int frame, bool raiseEvent) { Animator.SetFrame(frame, raiseEvent); }

    public void StepAnimation(float deltaTime) { Animator.AdvanceAnimationFrame(deltaTime); }

    public float ConstantZero { get { return 0f; } }
}
