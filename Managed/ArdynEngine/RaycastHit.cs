namespace ArdynEngine
{
    // The nearest hit of a 3D ray cast: where, how far, and what was hit.
    public struct RaycastHit
    {
        Vector3 m_Point;
        Vector3 m_Normal;
        float m_Distance;
        Collider m_Collider;

        public Vector3 point { get { return m_Point; } }
        public Vector3 normal { get { return m_Normal; } }
        public float distance { get { return m_Distance; } }
        public Collider collider { get { return m_Collider; } }
        public Transform transform { get { return m_Collider != null ? m_Collider.transform : null; } }
    }
}
