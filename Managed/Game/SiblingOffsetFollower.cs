using ArdynEngine;

// Keeps 0.05 straight below a sibling of its own.
public class SiblingOffsetFollower : MonoBehaviour
{
    public Transform ownTransform;
    public Transform siblingTransform;

    void Start()
    {
        ownTransform = transform;
        GameObject sibling = Roles.Child(ownTransform.parent, Roles.siblingName);
        siblingTransform = sibling != null ? sibling.transform : null;
    }

    void Update()
    {
        if (siblingTransform != null)
            ownTransform.position = siblingTransform.position - ParentOffsetFollower.offset;
    }
}
