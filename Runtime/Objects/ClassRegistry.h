#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/EngineString.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Object.h"

typedef Object* ObjectFactory(MemoryLabel label, ObjectCreationMode mode);
typedef void ClassCallback();

// One registered class.
struct ClassRecord
{
    // Null for Object and for a class whose base was not registered first.
    const ClassRecord* base;
    // Null for abstract classes.
    ObjectFactory* factory;
    int classID;
    EngineString name;
    int size;
    bool isAbstract;
};

// Stores a class's life-cycle callbacks; the build's class list calls it once
// per kept class before RunClassRegistration. A repeat logs an error and
// replaces the earlier callbacks.
void RegisterClassCallbacks(int classID, ClassCallback* registerClass, ClassCallback* initialize = nullptr,
                            ClassCallback* postInitialize = nullptr, ClassCallback* cleanup = nullptr);

// While a filter is set (sorted class IDs, the build's class list), only the
// listed classes' callbacks are stored and every other class's are dropped
// without a word: the modules hand over every class they hold and the list
// decides which the build keeps. Null lifts the filter; the caller keeps the
// list alive until then.
void SetKeptClassFilter(const std::vector<int>* sortedClassIDs);
bool HasClassCallbacks(int classID);

// Adds a class record; a second registration of the same ID is ignored.
// baseClassID -1 (or an unregistered base) gives a record without base.
void RegisterObjectClass(int classID, int baseClassID, const char* name, int size, ObjectFactory* factory,
                         bool isAbstract);

// Grows with every record added: what is derived from the registry is stale
// once it differs from the count it was derived at.
int GetRegisteredClassCount();

const ClassRecord* FindObjectClass(int classID);
// "" for an unknown ID.
const char* ClassIDToName(int classID);
// -1 for an unknown name.
int ClassNameToID(const char* name);
template <class Alloc>
inline int ClassNameToID(const std::basic_string<char, std::char_traits<char>, Alloc>& name)
{
    return ClassNameToID(name.c_str());
}
const char* GetClassName(const Object* object);
// The base's ID, or 0 when the class has no base.
int GetSuperClassID(int classID);

// Appends, in ascending order, every registered class ID that is baseClassID
// or derives from it; skipAbstract leaves abstract classes out.
void CollectDerivedClassIDs(int baseClassID, std::vector<int>& classIDs, bool skipAbstract);

// Start-up and shutdown, each in class-ID order.
void RunClassRegistration();
void RunClassInitialization();
void RunClassPostInitialization();
void RunClassCleanup();

// Bit (classID * kClassIDMatrixSize + baseClassID) is set when classID is
// baseClassID or derives from it; built by RunClassRegistration.
extern uint32_t gDerivedFromMatrix[(kClassIDMatrixSize * kClassIDMatrixSize + 31) / 32];

// "Is a" in one bit test; IDs outside the matrix (unknown, -1, or from a
// damaged file) are never derived from anything.
inline bool IsDerivedFrom(int classID, int baseClassID)
{
    if (unsigned(classID) >= unsigned(kClassIDMatrixSize) || unsigned(baseClassID) >= unsigned(kClassIDMatrixSize))
        return false;
    const unsigned bit = unsigned(classID) * kClassIDMatrixSize + unsigned(baseClassID);
    return (gDerivedFromMatrix[bit >> 5] >> (bit & 31)) & 1u;
}

// Whether the object's class is T or derives from it.
template <class T>
inline bool IsDerivedFrom(const Object* object)
{
    return object != nullptr && IsDerivedFrom(object->GetStoredClassID(), T::kClassID);
}

// Each engine module appends one record: a function that registers its
// classes and one that registers its internal calls.
struct ModuleInitRecord
{
    void (*registerClasses)();
    void (*registerInternalCalls)();
};

class ModuleInitList
{
public:
    enum
    {
        kMaxModules = 10
    };

    void Register(const ModuleInitRecord& record);
    // Runs every record's internal-call registration, in registration order.
    void RunInternalCallRegistration();
    int GetCount() const { return m_Count; }

private:
    ModuleInitRecord m_Records[kMaxModules] = {};
    int m_Count = 0;
};

ModuleInitList& GetModuleInitList();
