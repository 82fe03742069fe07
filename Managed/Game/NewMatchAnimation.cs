using ArdynEngine;

// Plays its object's opening animation only when a new match begins.
public class NewMatchAnimation : MonoBehaviour
{
    void Start()
    {
        if (GamePrefs.Get(GamePrefs.NewMatch) != 1)
            return;
        Animator animator = GetComponent<Animator>();
        if (animator != null)
            animator.Play(Roles.newMatchStateName);
    }
}
