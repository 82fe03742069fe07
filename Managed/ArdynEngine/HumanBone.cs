namespace ArdynEngine
{
public struct HumanBone
{
    string m_BoneName;
    string m_HumanName;
}
}
