using ArdynEngine;

// Plays a state of the animator two levels up (the menu panel the button
// sits in), from the state's start on all layers.
public class AnimatorButton : TwoVisualButton
{
    public Animator animator;

    protected override void AfterVisualsFound()
    {
        Transform parent = transform.parent;
        Transform grandparent = parent != null ? parent.parent : null;
        animator = grandparent != null ? grandparent.GetComponent<Animator>() : null;
    }

    protected virtual string StateName { get { return Roles.animatorStateNameA; } }

    protected override void OnClick()
    {
        if (animator != null)
            animator.Play(StateName);
    }
}
