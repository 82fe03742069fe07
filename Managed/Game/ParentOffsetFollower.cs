using ArdynEngine;

// Keeps 0.05 straight below its parent's origin, whatever the parent's turn.
public class ParentOffsetFollower : MonoBehaviour
{
    public Transform ownTransform;
    public Transform parentTransform;

    public static readonly Vector3 offset = new Vector3(0.0f, 0.05f, 0.0f);

    void Start()
    {
        ownTransform = transform;
        parentTransform = ownTransform.parent;
    }

    void Update()
    {
        if (parentTransform != null)
            ownTransform.position = parentTransform.position - offset;
    }
}
