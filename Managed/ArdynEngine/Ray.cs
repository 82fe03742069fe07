using System;

namespace ArdynEngine
{
    // Two Vector3 in a row; the direction is of length 1 or zero.
    public struct Ray
    {
        Vector3 m_Origin;
        Vector3 m_Direction;

        public Ray(Vector3 origin, Vector3 direction)
        {
            m_Origin = origin;
            m_Direction = Vector3.Normalize(direction);
        }

        public Vector3 origin { get { return m_Origin; } }
        public Vector3 direction { get { return m_Direction; } }

        public override string ToString() { return String.Format("Origin: {0}, Dir: {1}", m_Origin, m_Direction); }
    }
}
