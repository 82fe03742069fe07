using ArdynEngine;

// A body that hops about once something else has freed it: light in the air,
// heavy and upright once it lands on the floor; an out zone removes it.
public class LooseProp : MonoBehaviour
{
    public Rigidbody2D propRigidbody;

    void Start()
    {
        propRigidbody = GetComponent<Rigidbody2D>();
        propRigidbody.isKinematic = true;
    }

    void OnCollisionEnter2D(Collision2D collision)
    {
        if (collision.transform != null && collision.transform.tag == Roles.floorTag)
        {
            propRigidbody.centerOfMass = new Vector2(0.0f, -6.0f);
            propRigidbody.mass = 7.0f;
        }
    }

    void OnTriggerEnter2D(Collider2D other)
    {
        if (other.transform.tag == Roles.outZoneTag)
            Destroy(gameObject);
    }

    void FixedUpdate()
    {
        if (propRigidbody.isKinematic || Random.value >= 0.005f)
            return;
        Vector3 force = PropMotion.Up(transform) * Random.Range(1.0f, 12.0f);
        PropMotion.Push(propRigidbody, force, Random.Range(-2.0f, 2.0f));
        SoundManager.PlayJump(false, transform.position);
        propRigidbody.centerOfMass = new Vector2(0.0f, -0.5f);
        propRigidbody.mass = 1.0f;
    }
}
