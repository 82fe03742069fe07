#pragma once

// A package of compiled procedural graphs: the assembly bytes packing pushes
// into the linker, the state of the current packing run, and a cache of
// linked bytes by prototype name. Nothing loads packages from files yet;
// they are made and filled in code.

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/NamedObject.h"

class SubstanceArchive : public NamedObject
{
    DECLARE_OBJECT_CLASS(SubstanceArchive, NamedObject)

public:
    SubstanceArchive(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void SetAssembly(const uint8_t* bytes, size_t count) { m_Assembly.assign(bytes, bytes + count); }
    const uint8_t* GetAssemblyBytes() const { return m_Assembly.data(); }
    size_t GetAssemblySize() const { return m_Assembly.size(); }

    bool HasLinkedData(const std::string& name) const { return m_LinkedDataCache.count(name) != 0; }
    // Null when the cache has nothing under the name.
    const uint8_t* GetLinkedData(const std::string& name) const;
    bool SaveLinkedData(const std::string& name, const uint8_t* bytes, size_t count);

    // The state of one packing run.
    bool m_Pushed = false;
    std::set<std::string> m_UsedPrototypeNames;

protected:
    ~SubstanceArchive() override = default;

private:
    // A copy of linked bytes, allocated so that running out of memory is an
    // answer (the package keeps no copy) rather than the end of the player.
    struct LinkedBytes
    {
        LinkedBytes() = default;
        LinkedBytes(LinkedBytes&& other) noexcept : bytes(other.bytes) { other.bytes = nullptr; }
        LinkedBytes(const LinkedBytes&) = delete;
        LinkedBytes& operator=(const LinkedBytes&) = delete;
        ~LinkedBytes();
        uint8_t* bytes = nullptr;
    };

    dynamic_array<uint8_t> m_Assembly{kMemSubstance};
    std::map<std::string, LinkedBytes> m_LinkedDataCache;
};
