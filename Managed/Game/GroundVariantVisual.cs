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
        groundVisual1 = Roles.Child(ownTransform, Roles.groundVisualName1);
        groundVisual2 = Roles.Child(ownTransform, Roles.groundVisualName2);
        Roles.SetActive(groundVisual1, false);
        Roles.SetActive(groundVisual2, false);
        if (GamePrefs.Get(GamePrefs.GroundVariant) == 2)
            Roles.SetActive(groundVisual2, true);
        else
            Roles.SetActive(groundVisual1, true);
    }
}
