// How a clip's play time maps to its frames.
public enum lumoSpriteAnimationWrapMode
{
    Repeat = 0,
    // Plays the frames before loopFirstFrame once, then repeats the rest.
    RepeatTail = 1,
    PlayOnce = 2,
    BackAndForth = 3,
    // One random frame, held.
    RandomStill = 4,
    RandomStartRepeat = 5,
    FirstFrameOnly = 6,
}
