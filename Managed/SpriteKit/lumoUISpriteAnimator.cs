// The kit's sprite animator on the UI clock: it keeps animating while the
// game's time scale is 0, so paused menus still move.
public class lumoUISpriteAnimator : lumoSpriteAnimator
{
    public override void FrameUpdate()
    {
        AdvanceAnimationFrame(lumoUITime.deltaTime);
    }
}
