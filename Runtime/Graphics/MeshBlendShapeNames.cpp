/*
 * Looks up blend-shape channels by index, name or name hash with linear scans, so of duplicate
 * matches the lowest index wins.
 */
#include <cstring>

#include "Runtime/Graphics/Mesh.h"

const char* Mesh::GetBlendShapeName(int index) const
{
    if (index < 0 || index >= GetBlendShapeChannelCount())
        return "";
    const char* name = m_Shapes.channels[size_t(index)].name.GetText();
    // A null text becomes "", so callers get a valid string for every index.
    return name != nullptr ? name : "";
}

int Mesh::GetBlendShapeIndex(const char* name) const
{
    if (name == nullptr)
        return -1;
    for (size_t i = 0; i < m_Shapes.channels.size(); ++i)
    {
        const char* channelName = m_Shapes.channels[i].name.GetText();
        // The null test comes first because strcmp needs two real strings.
        if (channelName != nullptr && std::strcmp(channelName, name) == 0)
            return int(i);
    }
    return -1;
}

int Mesh::GetBlendShapeIndexByHash(uint32_t hash) const
{
    for (size_t i = 0; i < m_Shapes.channels.size(); ++i)
        if (m_Shapes.channels[i].nameHash == hash)
            return int(i);
    return -1;
}
