namespace ArdynEngine
{
public struct AnimatorTransitionInfo
{
    int m_FirstHash;
    int m_SecondHash;
    float m_FloatValue;

    public bool MatchesName(string name) { return Animator.StringToHash(name) == m_FirstHash; }
    public bool MatchesSecondHash(string name) { return Animator.StringToHash(name) == m_SecondHash; }
    public int firstHash { get { return m_FirstHash; } }
    public int secondHash { get { return m_SecondHash; } }
    public float floatValue { get { return m_FloatValue; } }
}
}
