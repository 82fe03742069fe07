namespace ArdynEngine
{
    // A hinge's angle range in degrees as the engine stores it. Fields change
    // only this copy; the joint clamps when the record is assigned to it.
    public struct JointAngleLimits2D
    {
        float m_LowerAngle;
        float m_UpperAngle;

        public float lowerAngle { get { return m_LowerAngle; } set { m_LowerAngle = value; } }
        public float upperAngle { get { return m_UpperAngle; } set { m_UpperAngle = value; } }
    }
}
