using ArdynEngine;

// The mirror image of its parent below the floor line y = -0.4.
public class MirrorReflection : MonoBehaviour
{
    public Transform ownTransform;
    public Transform parentTransform;

    void Start()
    {
        ownTransform = transform;
        parentTransform = ownTransform.parent;
        if (GamePrefs.Get(GamePrefs.LegacyDevice) == 1)
            gameObject.SetActive(false);
        Vector3 scale = ownTransform.localScale;
        ownTransform.localScale = new Vector3(scale.x, -scale.y, scale.z) * 1.05f;
    }

    void LateUpdate()
    {
        if (parentTransform == null)
            return;
        Vector3 p = parentTransform.position;
        ownTransform.position = new Vector3(p.x, -p.y - 0.8f, p.z);
        Vector3 angles = parentTransform.eulerAngles;
        ownTransform.eulerAngles = new Vector3(angles.x, angles.y, -angles.z);
    }
}
