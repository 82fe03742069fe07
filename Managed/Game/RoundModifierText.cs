using ArdynEngine;

// Lists the round's active modifiers in the kit text mesh of its object.
public class RoundModifierText : MonoBehaviour
{
    public lumoTextMesh textMesh;
    public int count;

    // The modifiers the text lists, in its order: the preference, the value
    // that turns it on, and its label.
    static readonly string[] s_Keys = {
        GamePrefs.GroundVariant, GamePrefs.LongLegs, GamePrefs.StandingModifierB, GamePrefs.StandingModifierA,
        GamePrefs.VisualModifierA, GamePrefs.VisualModifierB, GamePrefs.BallVariant, GamePrefs.BallVariant,
        GamePrefs.BodyModifier,
    };
    static readonly int[] s_Values = { 2, 1, 1, 1, 1, 1, 1, 2, 1 };
    static readonly string[] s_Labels = {
        Roles.labelGround2, Roles.labelLongLegs, Roles.labelStandingB, Roles.labelStandingA,
        Roles.labelVisualA, Roles.labelVisualB, Roles.labelBall1, Roles.labelBall2,
        Roles.labelBody,
    };

    void Start()
    {
        textMesh = GetComponent<lumoTextMesh>();
        count = 0;
        if (textMesh == null)
            return;
        textMesh.text = "";
        for (int i = 0; i < s_Keys.Length; ++i)
        {
            if (GamePrefs.Get(s_Keys[i]) != s_Values[i])
                continue;
            if (count > 0)
                Append(Roles.modifierSeparator);
            Append(Roles.modifierPrefix + s_Labels[i]);
            ++count;
        }
        textMesh.Commit();
    }

    void Append(string more)
    {
        textMesh.text = textMesh.text + more;
    }
}
