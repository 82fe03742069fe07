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
        plainVisual = GameNames.Child(ownTransform, GameNames.plainVisualName);
        variantVisualA = GameNames.Child(ownTransform, GamePrefs.VisualModifierA);
        variantVisualB = GameNames.Child(ownTransform, GamePrefs.VisualModifierB);
        GameNames.SetActive(plainVisual, false);
        GameNames.SetActive(variantVisualA, false);
        GameNames.SetActive(variantVisualB, false);
        if (GamePrefs.Get(GamePrefs.VisualModifierA) == 1)
            GameNames.SetActive(variantVisualA, true);
        else if (GamePrefs.Get(GamePrefs.VisualModifierB) == 1)
            GameNames.SetActive(variantVisualB, true);
        else
            GameNames.SetActive(plainVisual, true);
    }
}
