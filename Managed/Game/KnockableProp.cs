using ArdynEngine;

// A prop that waits in place until something touches its trigger, then jumps
// at every touch; its idle animation stops at the first.
public class KnockableProp : MonoBehaviour
{
    public Transform ownTransform;
    public Rigidbody2D propRigidbody;
    public Animator knockAnimator;
    public bool knocked;

    void Start()
    {
        ownTransform = transform;
        propRigidbody = GetComponent<Rigidbody2D>();
        knocked = false;
        propRigidbody.isKinematic = true;
        GameObject child = Roles.Child(ownTransform, Roles.knockAnimatorChildName);
        knockAnimator = child != null ? child.GetComponent<Animator>() : null;
    }

    void OnTriggerEnter2D(Collider2D other)
    {
        if (!knocked)
        {
            propRigidbody.isKinematic = false;
            knocked = true;
            if (knockAnimator != null)
                knockAnimator.enabled = false;
        }
        SoundManager.PlayJump(true, transform.position);
        float torque = Random.Range(-5.0f, 5.0f);
        Vector3 direction = (PropMotion.Up(ownTransform) + Vector3.AxisY * 1.5f) / 2.0f;
        PropMotion.Push(propRigidbody, direction * Random.Range(20.0f, 35.0f), torque);
    }
}
