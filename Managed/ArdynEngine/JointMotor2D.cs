namespace ArdynEngine
{
    // A hinge motor as the engine stores it. Fields change only this copy;
    // the joint clamps when the record is assigned to it.
    public struct JointMotor2D
    {
        float m_MotorSpeed;
        float m_MaximumMotorTorque;

        // Degrees per second.
        public float motorSpeed { get { return m_MotorSpeed; } set { m_MotorSpeed = value; } }
        public float maxMotorTorque { get { return m_MaximumMotorTorque; } set { m_MaximumMotorTorque = value; } }
    }
}
