namespace ArdynEngine
{
// A limit record that carries no fields in this build.
public struct HumanLimit
{
}

public struct HumanBone
{
    string m_BoneName;
    string m_HumanName;
    public HumanLimit limit;

    public string boneName
    {
        get { return m_BoneName; }
        set { m_BoneName = value; }
    }

    public string humanName
    {
        get { return m_HumanName; }
        set { m_HumanName = value; }
    }
}
}
