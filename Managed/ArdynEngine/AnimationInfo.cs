namespace ArdynEngine
{
public struct AnimationInfo
{
    int m_ClipInstanceID;
    float m_Weight;
}
}
