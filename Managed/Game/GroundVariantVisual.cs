using ArdynEngine;

// Shows the round's scenery variant: the second child with ground variant 2,
// the first otherwise.
public class GroundVariantVisual : MonoBehaviour
{
    public Transform ownTransform;
    public GameObject groundVisual1;
    public GameObject groundVisual2;

    void Start()
    {
        ownTransform = transform;
        groundVisual1 = GameNames.Child(ownTransform, GameNames.groundVisualName1);
        groundVisual2 = GameNames.Child(ownTransform, GameNames.groundVisualName2);
        GameNames.SetActive(groundVisual1, false);
        GameNames.SetActive(groundVisual2, false);
        if (GamePrefs.Get(GamePrefs.GroundVariant) == 2)
            GameNames.SetActive(groundVisual2, true);
        else
            GameNames.SetActive(groundVisual1, true);
    }
}
