#pragma once

#include <cstdint>

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferAllocator.h"
#include "Runtime/Serialize/TransferFlags.h"

// Visits every object reference of an object and hands its instance ID to a
// GenerateIDFunctor; with write-back each reference becomes the answer.
class ReferenceRemapTransfer
{
public:
    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsRemapPPtrTransfer() { return true; }
    static constexpr bool IsTypeTreeTransfer() { return false; }

    ReferenceRemapTransfer(uint32_t flags, bool writeBack);

    uint32_t GetFlags() const { return m_Flags; }
    // The allocator blob fields take their parts from (see TransferAllocator.h).
    void SetAllocator(movanta::memory::Allocator* allocator) { m_Allocator = allocator; }
    movanta::memory::Allocator* GetAllocator() const { return m_Allocator; }
    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_Functor = functor; }
    GenerateIDFunctor* GetGenerateIDFunctor() const { return m_Functor; }
    bool IsWriteBack() const { return m_WriteBack; }

    // Pushes flags ORed with the current ones.
    void PushMetaFlag(TransferMetaFlags flags);
    void PopMetaFlag();
    TransferMetaFlags GetMetaFlags() const { return m_CurrentMeta; }

    void Align() {}
    void SetVersion(int version) {}
    void AddMetaFlag(TransferMetaFlags metaFlags) {}
    void TransferTypeless(unsigned* byteCount, const char* name, TransferMetaFlags metaFlags = kMetaNone) {}
    void TransferTypelessData(unsigned byteCount, void* data) {}

    template <class T>
    void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kMetaNone)
    {
        if constexpr (SerializeTraits<T>::kMayContainReferences)
        {
            if (metaFlags != 0)
                PushMetaFlag(metaFlags);
            SerializeTraits<T>::Transfer(data, *this);
            if (metaFlags != 0)
                PopMetaFlag();
        }
    }

    template <class Container>
    void TransferSTLStyleArray(Container& data)
    {
        typedef typename SerializeContainer<Container>::Element Element;
        if constexpr (SerializeTraits<Element>::kMayContainReferences)
        {
            if constexpr (SerializeContainer<Container>::kResizable)
            {
                for (auto& element : data)
                    Transfer(element, "data");
            }
            else
            {
                // Set and map elements are const in place: remap copies and
                // rebuild the container when the results are stored.
                dynamic_array<Element> elements(kMemTempAllocId);
                elements.reserve(data.size());
                for (const auto& element : data)
                    elements.push_back(Element(element));
                for (Element& element : elements)
                    Transfer(element, "data");
                if (m_WriteBack)
                {
                    data.clear();
                    for (Element& element : elements)
                        data.insert(std::move(element));
                }
            }
        }
    }

    void TransferPPtr(uintptr_t& word);

private:
    movanta::memory::Allocator* m_Allocator = nullptr;
    uint32_t m_Flags;
    GenerateIDFunctor* m_Functor;
    dynamic_array<TransferMetaFlags> m_MetaStack;
    TransferMetaFlags m_CurrentMeta;
    bool m_WriteBack;
};
