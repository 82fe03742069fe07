using ArdynEngine;

// Starts its animation at a random phase and a random speed, so that copies
// of a prop do not move in step; drawn from the decoration's own stream.
public class RandomAnimationStart : MonoBehaviour
{
    public Animator animator;

    public const float minSpeed = 0.5f;

    void Start()
    {
        animator = GetComponent<Animator>();
        if (animator == null)
            return;
        RandomStream draws = RandomStream.Decoration;
        animator.Play(Roles.randomAnimationStateName, 0, draws.Range(0.0f, 1.0f));
        animator.speed = draws.Range(minSpeed, 1.0f);
    }
}
