/*
 * Keeps the engine's table of classes, keyed by class ID and by name, and drives the callbacks of
 * each class's life cycle. RegisterClassCallbacks fills a table indexed by class ID;
 * RunClassRegistration then calls the registration callbacks and turns the base links of the
 * resulting records into the bit matrix that IsDerivedFrom reads. Until that has run, derivation
 * tests answer false, and so CollectDerivedClassIDs finds nothing. The initialise, post-initialise
 * and clean-up passes walk the same callback table, and the clean-up pass deletes it. The class
 * records live in separate tables that an init and clean-up pair creates and destroys.
 */
#include "Runtime/Objects/ClassRegistry.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"

uint32_t gDerivedFromMatrix[(kClassIDMatrixSize * kClassIDMatrixSize + 31) / 32];

namespace
{
// Orders names by their text. Without it the map would compare addresses, and a caller's own copy
// of a name would never match.
struct CStringLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

typedef std::map<int, ClassRecord*, std::less<int>, LabeledStlAllocator<std::pair<const int, ClassRecord*>, kMemSTLId>>
    ClassMap;
// The keys are not copies: they point into the names held by the class records, so a record must
// outlive any lookup here.
typedef std::map<const char*, int, CStringLess, LabeledStlAllocator<std::pair<const char* const, int>, kMemSTLId>>
    NameMap;

// The row of one class ID. A row of four nulls stands for an ID that nobody registered.
struct ClassCallbacks
{
    ClassCallback* registerClass;
    ClassCallback* initialize;
    ClassCallback* postInitialize;
    ClassCallback* cleanup;

    bool IsEmpty() const
    {
        return registerClass == nullptr && initialize == nullptr && postInitialize == nullptr && cleanup == nullptr;
    }
};
typedef std::vector<ClassCallbacks, LabeledStlAllocator<ClassCallbacks, kMemSTLId>> CallbackTable;

ClassMap* gClassMap = nullptr;
NameMap* gNameMap = nullptr;
CallbackTable* gCallbacks = nullptr;
// The build's class list while one is in force (sorted class IDs), or null.
const std::vector<int>* gKeptClassFilter = nullptr;

void CreateClassTables()
{
    gClassMap = ARDYN_NEW(ClassMap, kMemSTL)();
    gNameMap = ARDYN_NEW(NameMap, kMemSTL)();
}

void DestroyClassTables()
{
    if (gClassMap != nullptr)
    {
        for (auto& entry : *gClassMap)
            ARDYN_DELETE(entry.second, kMemBaseObject);
    }
    // The name keys point into the records just deleted; destroying a map compares no keys, so
    // they are not read again.
    ARDYN_DELETE(gNameMap, kMemSTL);
    ARDYN_DELETE(gClassMap, kMemSTL);
    gNameMap = nullptr;
    gClassMap = nullptr;
}

RegisterInitAndCleanup gRegisterClassTables(CreateClassTables, DestroyClassTables);

// Splits the index into a 32-bit word and a bit within it: index 70 is bit 6 of word 2.
void SetBit(uint32_t* bits, unsigned index) { bits[index >> 5] |= 1u << (index & 31); }
} // namespace

void RegisterClassCallbacks(int classID, ClassCallback* registerClass, ClassCallback* initialize,
                            ClassCallback* postInitialize, ClassCallback* cleanup)
{
    if (classID < 0)
    {
        ErrorStringMsg("ClassID: %d is not a valid class ID", classID);
        return;
    }
    // The binary search is why the filter has to be sorted in ascending order.
    if (gKeptClassFilter != nullptr &&
        !std::binary_search(gKeptClassFilter->begin(), gKeptClassFilter->end(), classID))
        return;
    if (gCallbacks == nullptr)
        gCallbacks = ARDYN_NEW(CallbackTable, kMemSTL)();
    // Grows the table so that classID is a valid index: ID 5 in an empty table makes six rows, of
    // which 0 to 4 stay blank and are skipped by the passes.
    if (gCallbacks->size() < size_t(classID) + 1)
        gCallbacks->resize(size_t(classID) + 1, ClassCallbacks{});

    ClassCallbacks& entry = (*gCallbacks)[classID];
    if (!entry.IsEmpty())
        ErrorStringMsg("ClassID: %d is already registered. ClassID's have to be unique", classID);
    entry = ClassCallbacks{registerClass, initialize, postInitialize, cleanup};
}

void SetKeptClassFilter(const std::vector<int>* sortedClassIDs)
{
    gKeptClassFilter = sortedClassIDs;
}

bool HasClassCallbacks(int classID)
{
    return gCallbacks != nullptr && classID >= 0 && size_t(classID) < gCallbacks->size() &&
           !(*gCallbacks)[classID].IsEmpty();
}

// Counts every record ever added, so tables built from the registry can tell
// that classes came after them.
static int gRegisteredClassCount = 0;

void RegisterObjectClass(int classID, int baseClassID, const char* name, int size, ObjectFactory* factory,
                         bool isAbstract)
{
    if (gClassMap == nullptr || gClassMap->count(classID) != 0)
        return;

    ClassRecord* record = ARDYN_NEW(ClassRecord, kMemBaseObject)();
    // The base is looked up once, here. A base registered later is not linked in afterwards, so
    // bases have to come before the classes derived from them.
    record->base = baseClassID == -1 ? nullptr : FindObjectClass(baseClassID);
    record->factory = factory;
    record->classID = classID;
    record->name = name;
    record->size = size;
    record->isAbstract = isAbstract;
    gClassMap->emplace(classID, record);
    // The key is the record's own string, which stays put because the record is allocated
    // separately and the map holds only its pointer. If two IDs share a name, the first one keeps
    // it.
    gNameMap->emplace(record->name.c_str(), classID);
    ++gRegisteredClassCount;
}

int GetRegisteredClassCount()
{
    return gRegisteredClassCount;
}

const ClassRecord* FindObjectClass(int classID)
{
    if (gClassMap == nullptr)
        return nullptr;
    auto it = gClassMap->find(classID);
    return it == gClassMap->end() ? nullptr : it->second;
}

const char* ClassIDToName(int classID)
{
    const ClassRecord* record = FindObjectClass(classID);
    return record != nullptr ? record->name.c_str() : "";
}

int ClassNameToID(const char* name)
{
    if (gNameMap == nullptr || name == nullptr)
        return -1;
    auto it = gNameMap->find(name);
    return it == gNameMap->end() ? -1 : it->second;
}

const char* GetClassName(const Object* object)
{
    return ClassIDToName(object->GetClassID());
}

// An unknown ID also gives 0, so the result alone does not tell it from a class without a base.
int GetSuperClassID(int classID)
{
    const ClassRecord* record = FindObjectClass(classID);
    return record != nullptr && record->base != nullptr ? record->base->classID : 0;
}

void CollectDerivedClassIDs(int baseClassID, std::vector<int>& classIDs, bool skipAbstract)
{
    if (gClassMap == nullptr)
        return;
    for (const auto& entry : *gClassMap)
    {
        if (skipAbstract && entry.second->isAbstract)
            continue;
        if (IsDerivedFrom(entry.first, baseClassID))
            classIDs.push_back(entry.first);
    }
}

// Works in two steps because the matrix needs the finished base links. A callback must not call
// RegisterClassCallbacks, which could resize the table being walked.
void RunClassRegistration()
{
    if (gCallbacks == nullptr)
        return;
    for (const ClassCallbacks& entry : *gCallbacks)
    {
        if (entry.registerClass != nullptr)
            entry.registerClass();
    }

    std::memset(gDerivedFromMatrix, 0, sizeof(gDerivedFromMatrix));
    if (gClassMap == nullptr)
        return;
    for (const auto& outer : *gClassMap)
    {
        const int i = outer.first;
        if (i < 0 || i >= kClassIDMatrixSize)
            continue;
        // Starts at the class itself, so a class counts as derived from itself. With C based on B
        // and B on A, row C gets the bits of C, B and A.
        for (const ClassRecord* walk = outer.second; walk != nullptr; walk = walk->base)
        {
            const int j = walk->classID;
            if (j >= 0 && j < kClassIDMatrixSize)
                SetBit(gDerivedFromMatrix, unsigned(i * kClassIDMatrixSize + j));
        }
    }
}

void RunClassInitialization()
{
    if (gCallbacks == nullptr)
        return;
    for (const ClassCallbacks& entry : *gCallbacks)
    {
        if (entry.initialize != nullptr)
            entry.initialize();
    }
}

void RunClassPostInitialization()
{
    if (gCallbacks == nullptr)
        return;
    for (const ClassCallbacks& entry : *gCallbacks)
    {
        if (entry.postInitialize != nullptr)
            entry.postInitialize();
    }
}

void RunClassCleanup()
{
    if (gCallbacks == nullptr)
        return;
    for (const ClassCallbacks& entry : *gCallbacks)
    {
        if (entry.cleanup != nullptr)
            entry.cleanup();
    }
    ARDYN_DELETE(gCallbacks, kMemSTL);
    gCallbacks = nullptr;
}

// Modules beyond the tenth are logged and dropped, so their internal calls are not registered by
// this list.
void ModuleInitList::Register(const ModuleInitRecord& record)
{
    if (m_Count >= kMaxModules)
    {
        ErrorString("Too many engine modules registered; the module is ignored");
        return;
    }
    m_Records[m_Count++] = record;
}

void ModuleInitList::RunInternalCallRegistration()
{
    for (int i = 0; i < m_Count; ++i)
    {
        if (m_Records[i].registerInternalCalls != nullptr)
            m_Records[i].registerInternalCalls();
    }
}

ModuleInitList& GetModuleInitList()
{
    // Built on the first call, so static initialisers in other sources can register modules
    // whatever order they run in.
    static ModuleInitList list;
    return list;
}
