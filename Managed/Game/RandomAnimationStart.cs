using ArdynEngine;

// Starts its animation at a random phase and a random speed, so that copies
// of a prop do not move in step.
public class RandomAnimationStart : MonoBehaviour
{
    public Animator animator;

    public const float minSpeed = 0.5f;

    void Start()
    {
        animator = GetComponent<Animator>();
        if (animator == null)
            return;
        animator.Play(Roles.randomAnimationStateName, 0, Random.Range(0.0f, 1.0f));
        animator.speed = Random.Range(minSpeed, 1.0f);
    }
}
