namespace ArdynEngine
{
public sealed class AnimationEvent
{
    float m_Time;
    string m_FunctionName;
    string m_StringParameter;
    Object m_ObjectReferenceParameter;
    float m_FloatParameter;
    int m_IntParameter;
    int m_MessageOptions;
}
}
