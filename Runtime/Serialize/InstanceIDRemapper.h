#pragma once

#include <map>

#include "Runtime/Serialize/PoolNodeAllocator.h"

// An object of a serialized file: the file's index in the persistent manager
// and the object's path ID in the file.
struct SerializedObjectIdentifier
{
    int fileIndex;
    int pathID;

    bool operator<(const SerializedObjectIdentifier& other) const
    {
        return fileIndex != other.fileIndex ? fileIndex < other.fileIndex : pathID < other.pathID;
    }
    bool operator==(const SerializedObjectIdentifier& other) const
    {
        return fileIndex == other.fileIndex && pathID == other.pathID;
    }
};

// Hands out the instance IDs of file objects (positive and even, highest + 2)
// and remembers which (file, path ID) each stands for. While a scene file
// loads, a preallocated range maps its path IDs to IDs without entries.
class InstanceIDRemapper
{
public:
    // pool: the node pool of both maps (owned by the caller, outliving this).
    explicit InstanceIDRemapper(MemoryPool* pool);

    int SerializedObjectIdentifierToInstanceID(const SerializedObjectIdentifier& identifier);
    // Not found: false with file index -1 and path ID 0.
    bool InstanceIDToSerializedObjectIdentifier(int instanceID, SerializedObjectIdentifier& identifier) const;
    void RemoveInstanceID(int instanceID);
    // Enters a pair for an ID that exists already (a file being written).
    void SetupRemapping(int instanceID, const SerializedObjectIdentifier& identifier);

    int GetHighestInstanceID() const { return m_HighestInstanceID; }
    void SetHighestInstanceID(int instanceID) { m_HighestInstanceID = instanceID; }

    void PreallocateIDs(int firstID, int lastID, int fileIndex);
    void ClearPreallocatedIDs();
    bool IsPreallocated(int instanceID) const
    {
        return m_PreallocatedFileIndex != -1 && instanceID >= m_PreallocatedFirst && instanceID <= m_PreallocatedLast;
    }

private:
    typedef std::pair<const SerializedObjectIdentifier, int> ForwardEntry;
    typedef std::pair<const int, SerializedObjectIdentifier> ReverseEntry;
    std::map<SerializedObjectIdentifier, int, std::less<SerializedObjectIdentifier>, PoolNodeAllocator<ForwardEntry>>
        m_IdentifierToInstanceID;
    std::map<int, SerializedObjectIdentifier, std::less<int>, PoolNodeAllocator<ReverseEntry>> m_InstanceIDToIdentifier;
    int m_HighestInstanceID;
    int m_PreallocatedFirst;
    int m_PreallocatedLast;
    int m_PreallocatedFileIndex;
};
