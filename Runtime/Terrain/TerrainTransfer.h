#pragma once

// Transfer helpers shared by the terrain data's stored records.

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace TerrainTransfer
{
// A read leaves exactly the stored count with exactly that capacity: an
// array that held as many keeps its storage, any other gets a block of n.
template <class T, class TransferFunction>
void TransferExact(TransferFunction& transfer, dynamic_array<T>& array, const char* name,
                   TransferMetaFlags metaFlags = kMetaNone)
{
    transfer.Transfer(array, name, metaFlags);
    if constexpr (TransferFunction::IsReading())
    {
        if (array.capacity() == array.size())
            return;
        dynamic_array<T> exact(array.get_label());
        exact.reserve(array.size());
        for (T& element : array)
            exact.push_back(std::move(element));
        array.swap(exact);
    }
}

// A byte array padded to 4 bytes, the align flag on its "Array" node.
template <class TransferFunction>
void TransferAlignedBytes(TransferFunction& transfer, dynamic_array<uint8_t>& bytes, const char* name)
{
    TransferExact(transfer, bytes, name);
    if constexpr (TransferFunction::IsTypeTreeTransfer())
    {
        TypeTree* node = transfer.GetCurrentNode();
        if (node != nullptr && !node->m_Children.empty() && !node->m_Children.back().m_Children.empty())
        {
            TypeTree& vectorNode = node->m_Children.back();
            vectorNode.m_Children.front().m_MetaFlags |= kMetaAligned;
            vectorNode.m_MetaFlags |= kMetaChildAligned;
            node->m_MetaFlags |= kMetaChildAligned;
        }
    }
    else
        transfer.Align();
}
} // namespace TerrainTransfer

// The object a stored reference names, resolved from a copy so that the
// stored word keeps the instance ID (the target may go away later).
template <class T> T* ResolveTerrainReference(const PPtr<T>& reference)
{
    if (reference.GetWord() == 0)
        return nullptr;
    PPtr<T> copy = PPtr<T>::FromInstanceID(PPtrWord::GetInstanceID(reference.GetWord()));
    return copy.Resolve();
}

// Terrain messages name the terrain data as their context.
#define TerrainError(terrainData, ...) \
    LogMessage(FormatString(__VA_ARGS__), 0, __FILE__, __LINE__, kLogModeError, (terrainData), 0)
#define TerrainWarning(terrainData, ...) \
    LogMessage(FormatString(__VA_ARGS__), 0, __FILE__, __LINE__, kLogModeWarning, (terrainData), 0)
