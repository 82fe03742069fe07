using ArdynEngine;

// The scenery variant of the round's visual modifiers; the two variants'
// children are named like the modifiers' preference keys.
public class ModifierVisual : MonoBehaviour
{
    public Transform ownTransform;
    public GameObject plainVisual;
    public GameObject variantVisualA;
    public GameObject variantVisualB;

    void Start()
    {
        ownTransform = transform;
        plainVisual = Roles.Child(ownTransform, Roles.plainVisualName);
        variantVisualA = Roles.Child(ownTransform, GamePrefs.VisualModifierA);
        variantVisualB = Roles.Child(ownTransform, GamePrefs.VisualModifierB);
        Roles.SetActive(plainVisual, false);
        Roles.SetActive(variantVisualA, false);
        Roles.SetActive(variantVisualB, false);
        if (GamePrefs.Get(GamePrefs.VisualModifierA) == 1)
            Roles.SetActive(variantVisualA, true);
        else if (GamePrefs.Get(GamePrefs.VisualModifierB) == 1)
            Roles.SetActive(variantVisualB, true);
        else
            Roles.SetActive(plainVisual, true);
    }
}
