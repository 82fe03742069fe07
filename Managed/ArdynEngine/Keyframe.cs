namespace ArdynEngine
{
public struct Keyframe
{
    float m_Time;
    float m_Value;
    float m_InTangent;
    float m_OutTangent;

    public Keyframe(float time, float value, float inTangent, float outTangent)
    {
        m_Time = time;
        m_Value = value;
        m_InTangent = inTangent;
        m_OutTangent = outTangent;
    }

    public float time { get { return m_Time; } }
    public float value { get { return m_Value; } }
    public float inTangent { get { return m_InTangent; } }
    public float outTangent { get { return m_OutTangent; } }
}
}
