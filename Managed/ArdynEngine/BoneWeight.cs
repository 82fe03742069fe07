namespace ArdynEngine
{
public struct BoneWeight
{
    float m_Weight0;
    float m_Weight1;
    float m_Weight2;
    float m_Weight3;
    int m_BoneIndex0;
    int m_BoneIndex1;
    int m_BoneIndex2;
    int m_BoneIndex3;
}
}
