namespace ArdynEngine
{
// What the animator reports of a layer's state: two state hashes, two
// floats, a third hash and a flag.
public struct AnimatorStateInfo
{
    int m_FirstHash;
    int m_SecondHash;
    float m_FirstFloat;
    float m_SecondFloat;
    int m_ThirdHash;
    int m_Flag;

    public bool MatchesName(string name)
    {
        int hash = Animator.StringToHash(name);
        return hash == m_FirstHash || hash == m_SecondHash;
    }

    public int secondHash { get { return m_SecondHash; } }
    public float firstFloat { get { return m_FirstFloat; } }
    public float secondFloat { get { return m_SecondFloat; } }
    public int thirdHash { get { return m_ThirdHash; } }
    public bool MatchesThirdHash(string name) { return Animator.StringToHash(name) == m_ThirdHash; }
    public bool flag { get { return m_Flag != 0; } }
}
}
