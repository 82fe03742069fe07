#include "Runtime/Shaders/SubstanceArchive.h"

#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ImplementObjectClass.h"

SubstanceArchive::SubstanceArchive(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

const uint8_t* SubstanceArchive::GetLinkedData(const std::string& name) const
{
    auto found = m_LinkedDataCache.find(name);
    return found != m_LinkedDataCache.end() ? found->second.data() : nullptr;
}

bool SubstanceArchive::SaveLinkedData(const std::string& name, const uint8_t* bytes, size_t count)
{
    if (HasLinkedData(name))
    {
        WarningString("Trying to save linked substance data to a package that already has it");
        return false;
    }
    dynamic_array<uint8_t> copy(kMemSubstance);
    copy.assign(bytes, bytes + count);
    m_LinkedDataCache.emplace(name, std::move(copy));
    return true;
}

template <class TransferFunction> void SubstanceArchive::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_CLASS_WITH_FACTORY(SubstanceArchive, nullptr, true)
