namespace ArdynEngine
{
    // What a collision message tells its receiver about the other side: its
    // body (null when it has none) and collider, the contact points, and the
    // receiver's velocity relative to it. The engine makes one per message.
    public class Collision2D
    {
        Rigidbody2D m_Rigidbody;
        Collider2D m_Collider;
        ContactPoint2D[] m_Contacts;
        Vector2 m_RelativeVelocity;

        public Rigidbody2D rigidbody { get { return m_Rigidbody; } }
        public Collider2D collider { get { return m_Collider; } }
        public ContactPoint2D[] contacts { get { return m_Contacts; } }
        public Vector2 relativeVelocity { get { return m_RelativeVelocity; } }

        // The other body's transform, or its collider's when it has no body.
        public Transform transform
        {
            get { return m_Rigidbody != null ? m_Rigidbody.transform : m_Collider.transform; }
        }
    }
}
