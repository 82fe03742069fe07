/*
 * Keeps one process-wide table from property name to integer ID and answers lookups in both
 * directions. Init finds a name or registers it, trying the device's built-in tables before taking
 * the next counter value; GetName goes back from an ID to text. The table and the counter are
 * shared state behind gNamesLock. A static object passes two adapter functions to the device, so
 * that uniform names resolve through the same table.
 */
#include "Runtime/Shaders/FastPropertyName.h"

#include <cstring>
#include <map>
#include <mutex>

#include "Runtime/Core/Checksums/Crc32.h"
#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"

namespace
{
// The keys are pointers, so the default order would compare addresses and the same name in two
// buffers would become two entries.
struct CompareNames
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

typedef std::map<const char*, int, CompareNames,
                 LabeledStlAllocator<std::pair<const char* const, int>, kMemNewDeleteId>>
    NameTable;

std::mutex gNamesLock;
NameTable* gNames = nullptr;
int gNextID = 0;

// Gives the kind's tag joined with the index, so vector 5 becomes 0x40000005, or -1 when no
// built-in table has the name.
int BuiltinID(const char* name)
{
    int index = 0;
    if (FindBuiltinVector(name, index))
        return FastPropertyName::kBuiltinVectorTag | index;
    if (FindBuiltinMatrix(name, index))
        return FastPropertyName::kBuiltinMatrixTag | index;
    if (FindBuiltinTexture(name, index))
        return FastPropertyName::kBuiltinTextureTag | index;
    return -1;
}

int PropertyIDForDevice(const char* name)
{
    return FastPropertyName::IDOf(name);
}

// Turns the placeholder text back into null, so an unknown ID does not reach the device as a name.
const char* PropertyNameForDevice(int id)
{
    const char* name = FastPropertyName::GetName(id);
    return std::strcmp(name, "<noninit>") == 0 ? nullptr : name;
}

// Installed before any program is compiled, so the device and the sheets
// never hold two IDs for one name.
struct InstallAtStart
{
    InstallAtStart() { InstallFastPropertyNames(); }
} gInstallAtStart;
} // namespace

void FastPropertyName::Init(const char* name)
{
    if (name == nullptr)
    {
        index = -1;
        return;
    }
    // Held from the search to the insertion, so two threads registering one new name get the same
    // ID.
    std::lock_guard<std::mutex> lock(gNamesLock);
    if (gNames == nullptr)
        gNames = ARDYN_NEW(NameTable, kMemNewDelete)();
    auto found = gNames->find(name);
    if (found != gNames->end())
    {
        index = found->second;
        return;
    }
    int id = BuiltinID(name);
    if (id == -1)
        id = gNextID++;
    // The table keeps its own copy because the caller's text may be short-lived: Transfer passes
    // the buffer of a local string. CleanupFastPropertyNames frees the copies.
    const size_t length = std::strlen(name);
    char* copy = static_cast<char*>(ARDYN_MALLOC(kMemNewDelete, length + 1));
    std::memcpy(copy, name, length + 1);
    gNames->emplace(copy, id);
    index = id;
}

const char* FastPropertyName::GetName(int id)
{
    static const char* const kNoName = "<noninit>";
    // Must come before the tag test: -1 has both top bits set and would be read as a texture ID.
    if (id == -1)
        return kNoName;
    // Clearing the two top bits leaves a value that is not negative, so only the upper bound is
    // tested below. 0x80000003 is matrix 3.
    const int builtinIndex = id & ~kBuiltinTagMask;
    switch (id & kBuiltinTagMask)
    {
    case kBuiltinVectorTag:
        return builtinIndex < kShaderVecCount ? GetBuiltinVectorName(builtinIndex) : kNoName;
    case kBuiltinMatrixTag:
        return builtinIndex < kShaderMatCount ? GetBuiltinMatrixName(builtinIndex) : kNoName;
    case kBuiltinTextureTag:
        return builtinIndex < kBuiltinTexEnvCount ? GetBuiltinTextureName(builtinIndex) : kNoName;
    default:
        break;
    }
    std::lock_guard<std::mutex> lock(gNamesLock);
    if (gNames == nullptr)
        return kNoName;
    // The map is ordered by name, so finding an ID walks all entries until one matches. The
    // returned text belongs to the table and lasts until the cleanup.
    for (const auto& entry : *gNames)
        if (entry.second == id)
            return entry.first;
    return kNoName;
}

uint32_t GetPropertyNameHash(const char* name)
{
    return Crc32Finish(Crc32Update(Crc32Init(), name, std::strlen(name))) & 0x0FFFFFFFu;
}

int FindPropertyByNameHash(uint32_t hash)
{
    std::lock_guard<std::mutex> lock(gNamesLock);
    if (gNames == nullptr)
        return -1;
    int result = -1;
    for (const auto& entry : *gNames)
        if (GetPropertyNameHash(entry.first) == hash)
            result = entry.second;
    return result;
}

void CleanupFastPropertyNames()
{
    std::lock_guard<std::mutex> lock(gNamesLock);
    if (gNames == nullptr)
        return;
    // The map holds bare pointers and would not free the texts itself, so they go first, while it
    // can still be walked.
    for (const auto& entry : *gNames)
        ARDYN_FREE(kMemNewDelete, const_cast<char*>(entry.first));
    ARDYN_DELETE(gNames, kMemNewDelete);
    // Lets a later Init build a new table, and makes a second cleanup do nothing.
    gNames = nullptr;
}

void InstallFastPropertyNames()
{
    SetShaderPropertyNameTable(PropertyIDForDevice, PropertyNameForDevice);
}
