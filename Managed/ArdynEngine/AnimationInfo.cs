namespace ArdynEngine
{
// One clip an animator plays and its weight.
public struct AnimationInfo
{
    int m_ClipInstanceID;
    float m_Weight;

    public float weight
    {
        get { return m_Weight; }
    }
}
}
