// The animator button that plays the second state.
public class AnimatorButtonB : AnimatorButton
{
    protected override string StateName { get { return Roles.animatorStateNameB; } }
}
