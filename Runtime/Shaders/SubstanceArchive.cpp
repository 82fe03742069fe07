/*
 * Stores linked bytes by name in a cache that owns its copies. SaveLinkedData copies the caller's
 * bytes into a labelled block, GetLinkedData lends a pointer to it, and the LinkedBytes destructor
 * frees it with the same label.
 */
#include "Runtime/Shaders/SubstanceArchive.h"

#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/ImplementObjectClass.h"

SubstanceArchive::SubstanceArchive(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

SubstanceArchive::LinkedBytes::~LinkedBytes()
{
    if (bytes != nullptr)
        FreeWithLabel(bytes, kMemSubstance);
}

const uint8_t* SubstanceArchive::GetLinkedData(const std::string& name) const
{
    auto found = m_LinkedDataCache.find(name);
    // The pointer still belongs to the cache; callers must not free it or use it after the archive
    // is gone.
    return found != m_LinkedDataCache.end() ? found->second.bytes : nullptr;
}

bool SubstanceArchive::SaveLinkedData(const std::string& name, const uint8_t* bytes, size_t count)
{
    if (HasLinkedData(name))
    {
        WarningString("Trying to save linked substance data to a package that already has it");
        return false;
    }
    // At least one byte: the cached copy is found by its address.
    void* block = MallocWithLabel(count > 0 ? count : 1, 32, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory,
                                  __FILE__, __LINE__);
    // Nothing has been cached yet at this point, so a later call may try the same name again.
    if (block == nullptr)
    {
        WarningString("Could not allocate memory for a Substance package linked data");
        return false;
    }
    if (count > 0)
        std::memcpy(block, bytes, count);
    LinkedBytes copy;
    copy.bytes = static_cast<uint8_t*>(block);
    // Moving nulls copy.bytes, so the local's destructor does not free the block the map now owns.
    m_LinkedDataCache.emplace(name, std::move(copy));
    return true;
}

template <class TransferFunction> void SubstanceArchive::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_CLASS_WITH_FACTORY(SubstanceArchive, nullptr, true)
