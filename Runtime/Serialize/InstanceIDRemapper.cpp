/*
 * Translates between (file index, path ID) pairs and instance IDs through two maps that hold the
 * same pairs in opposite directions, so a change to one must be matched in the other. Looking up
 * an unknown identifier enters a new pair, while the reverse lookup changes nothing. While a
 * preallocated range is set, its file's IDs are computed and bypass the maps.
 */
#include "Runtime/Serialize/InstanceIDRemapper.h"

InstanceIDRemapper::InstanceIDRemapper(MemoryPool* pool)
    : m_IdentifierToInstanceID(std::less<SerializedObjectIdentifier>(), PoolNodeAllocator<ForwardEntry>(pool))
    , m_InstanceIDToIdentifier(std::less<int>(), PoolNodeAllocator<ReverseEntry>(pool))
    , m_HighestInstanceID(0)
    , m_PreallocatedFirst(0)
    , m_PreallocatedLast(0)
    , m_PreallocatedFileIndex(-1)
{
}

int InstanceIDRemapper::SerializedObjectIdentifierToInstanceID(const SerializedObjectIdentifier& identifier)
{
    if (identifier.fileIndex == -1)
        return 0;
    // With a range of 100 to 110, path ID 3 becomes 106, while path ID 6 would be 112 and gives 0.
    // The sum is made in 64 bits so that a large path ID cannot overflow before the range test.
    if (m_PreallocatedFileIndex != -1 && identifier.fileIndex == m_PreallocatedFileIndex)
    {
        // A reference outside the scene's range would take an ID that belongs,
        // or will belong, to an unrelated object: it reads as null instead.
        const long long instanceID = (long long)m_PreallocatedFirst + 2LL * identifier.pathID;
        return identifier.pathID > 0 && instanceID <= m_PreallocatedLast ? int(instanceID) : 0;
    }
    auto it = m_IdentifierToInstanceID.find(identifier);
    if (it != m_IdentifierToInstanceID.end())
        return it->second;
    m_HighestInstanceID += 2;
    const int instanceID = m_HighestInstanceID;
    m_IdentifierToInstanceID.emplace(identifier, instanceID);
    m_InstanceIDToIdentifier.emplace(instanceID, identifier);
    return instanceID;
}

bool InstanceIDRemapper::InstanceIDToSerializedObjectIdentifier(int instanceID,
                                                                SerializedObjectIdentifier& identifier) const
{
    // The range comes first because its IDs have no map entries: with a first ID of 100, ID 106
    // gives path ID 3.
    if (IsPreallocated(instanceID))
    {
        identifier.fileIndex = m_PreallocatedFileIndex;
        identifier.pathID = (instanceID - m_PreallocatedFirst) / 2;
        return true;
    }
    auto it = m_InstanceIDToIdentifier.find(instanceID);
    if (it == m_InstanceIDToIdentifier.end())
    {
        identifier.fileIndex = -1;
        identifier.pathID = 0;
        return false;
    }
    identifier = it->second;
    return true;
}

void InstanceIDRemapper::RemoveInstanceID(int instanceID)
{
    auto it = m_InstanceIDToIdentifier.find(instanceID);
    if (it == m_InstanceIDToIdentifier.end())
        return;
    // The forward entry goes first, since its key is read from the reverse entry that the next
    // line destroys.
    m_IdentifierToInstanceID.erase(it->second);
    m_InstanceIDToIdentifier.erase(it);
}

void InstanceIDRemapper::SetupRemapping(int instanceID, const SerializedObjectIdentifier& identifier)
{
    // Old pairs of both the ID and the identifier have to go first: emplace keeps an existing
    // key's value, so a leftover would make the two maps disagree.
    RemoveInstanceID(instanceID);
    auto previous = m_IdentifierToInstanceID.find(identifier);
    if (previous != m_IdentifierToInstanceID.end())
    {
        m_InstanceIDToIdentifier.erase(previous->second);
        m_IdentifierToInstanceID.erase(previous);
    }
    m_IdentifierToInstanceID.emplace(identifier, instanceID);
    m_InstanceIDToIdentifier.emplace(instanceID, identifier);
}

void InstanceIDRemapper::PreallocateIDs(int firstID, int lastID, int fileIndex)
{
    m_PreallocatedFirst = firstID;
    m_PreallocatedLast = lastID;
    m_PreallocatedFileIndex = fileIndex;
}

void InstanceIDRemapper::ClearPreallocatedIDs()
{
    m_PreallocatedFirst = 0;
    m_PreallocatedLast = 0;
    m_PreallocatedFileIndex = -1;
}
