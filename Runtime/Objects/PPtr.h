#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"

// The object for an instance ID: a live object from the ID map, else the
// persistent manager's load; null when neither has it. Main thread only.
Object* DereferencePPtr(int instanceID);

// The word of an object reference: 0, a pointer to the object, or the
// object's instance ID with bit 0 set (instance IDs are even).
namespace PPtrWord
{
inline uintptr_t FromInstanceID(int instanceID)
{
    return uintptr_t(uint32_t(instanceID)) | 1u;
}

// The referenced instance ID without resolving.
inline int GetInstanceID(uintptr_t word)
{
    if (word == 0 || (word & 1u) != 0)
        return int(uint32_t(word & ~uintptr_t(1)));
    return reinterpret_cast<const Object*>(word)->GetInstanceID();
}

// Turns a marked ID into the object (or null) for good; the object must be
// of classID or derive from it, else the reference becomes null.
Object* Resolve(uintptr_t& word, int classID);
} // namespace PPtrWord

// "PPtr<className>". Made out of line: inlined into every user of a PPtr,
// gcc 12 takes the concatenation for a copy past the string's end.
std::string PPtrTypeString(const char* className);

// A reference to an engine object of class T. Resolved on first use and then
// a plain pointer: nothing re-validates it when the object goes away; owners
// clear their references in their own operations.
template <class T>
class PPtr
{
public:
    PPtr() : m_Word(0) {}
    PPtr(T* object) : m_Word(reinterpret_cast<uintptr_t>(static_cast<Object*>(object))) {}

    static PPtr FromInstanceID(int instanceID)
    {
        PPtr reference;
        reference.SetInstanceID(instanceID);
        return reference;
    }

    void SetInstanceID(int instanceID) { m_Word = PPtrWord::FromInstanceID(instanceID); }
    int GetInstanceID() const { return PPtrWord::GetInstanceID(m_Word); }

    T* Resolve() { return static_cast<T*>(PPtrWord::Resolve(m_Word, T::kClassID)); }
    operator T*() { return Resolve(); }
    T* operator->() { return Resolve(); }
    T& operator*() { return *Resolve(); }

    // The raw word, for the transfers and tests.
    uintptr_t GetWord() const { return m_Word; }
    uintptr_t& GetWordForTransfer() { return m_Word; }

    // "PPtr<ClassName>", built once.
    static const char* GetTypeString()
    {
        static const std::string name = PPtrTypeString(T::GetClassStringStatic());
        return name.c_str();
    }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(m_Word);
    }

private:
    uintptr_t m_Word;
};
