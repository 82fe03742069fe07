#pragma once

// Writes one blob into a single relocatable byte block: every structure gets
// a section of the output, structures reached through offset pointers follow
// the section that refers to them, and each pointer holds the distance to its
// target. Copied to any 16-aligned address, the block is the same blob.

#include <cstring>
#include <vector>

#include "Runtime/Animator/movanta/BlobLayout.h"
#include "Runtime/Core/dynamic_array.h"

namespace movanta
{
class BlobWriter
{
public:
    static constexpr bool kIsBlobWriter = true;
    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return true; }
    static constexpr bool IsRemapPPtrTransfer() { return false; }
    static constexpr bool IsTypeTreeTransfer() { return false; }

    enum
    {
        // The transfer flag that asks for the other byte order.
        kSwapBytesFlag = 0x200,
        // The target platform number of this process's own layout.
        kNativeTargetPlatform = -2
    };

    // Where an offset pointer and its target went; kNone in every field for
    // a null pointer.
    struct OffsetPtrInfo
    {
        static constexpr size_t kNone = 0xFFFFF;
        size_t fieldPosition = kNone;
        size_t targetPosition = kNone;
        size_t sizeBeforeTarget = kNone;
    };

    BlobWriter(dynamic_array<unsigned char>& output, uint32_t flags, int targetPlatform);

    // Folds each pointed-to block into an identical block written before it.
    void SetShareIdenticalData(bool share) { m_Share = share; }
    BlobLayoutKind GetLayout() const { return m_Layout; }
    uint32_t GetFlags() const { return m_Flags; }
    bool SwapsBytes() const { return m_Swap; }

    // Writes the whole blob whose root structure is root.
    template <class T>
    void WriteBlob(T& root)
    {
        m_PushNext = true;
        Transfer(root, "Base");
    }

    template <class T>
    void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kMetaNone)
    {
        if constexpr (kIsBlobWord<T>)
            WriteWord(&data);
        else if constexpr (kIsBlobByte<T>)
            WriteByte(static_cast<unsigned char>(data));
        else
            TransferStructure(data);
    }
    // Padding in memory comes from each field's own alignment.
    void Align() {}
    void SetVersion(int) {}
    void AddMetaFlag(TransferMetaFlags) {}

    template <class T>
    void TransferOffsetPtrField(OffsetPtr<T>& pointer)
    {
        const size_t alignment = TargetAlignment<T>();
        AlignCursor(MeasureOffsetPtr(m_Layout).alignment);
        OffsetPtrInfo info;
        WriteOffsetPtr(!pointer.IsNull(), info, alignment);
        if (!pointer.IsNull())
        {
            Transfer(*pointer.Get(), "data");
            ShareIdenticalData(info, alignment);
        }
    }

    template <class E, class ElementTransfer>
    void TransferBlobArrayField(uint32_t& count, OffsetPtr<E>& elements, bool sharesCount,
                                ElementTransfer&& transferElement)
    {
        if (!sharesCount)
            WriteWord(&count);
        const BlobMeasure element = ElementMeasure<E>();
        const size_t alignment = element.alignment > 4 ? element.alignment : 4;
        AlignCursor(MeasureOffsetPtr(m_Layout).alignment);
        const bool valid = count > 0 && !elements.IsNull();
        OffsetPtrInfo info;
        WriteOffsetPtr(valid, info, alignment);
        if (!valid)
            return;
        Push(size_t(count) * element.size, elements.Get(), alignment);
        for (uint32_t i = 0; i < count; ++i)
        {
            Section& section = m_Sections.back();
            section.cursor = AlignSize(section.start + section.cursor, element.alignment) - section.start;
            const size_t start = section.cursor;
            transferElement(elements.Get()[i]);
            m_Sections.back().cursor = start + element.size;
        }
        Pop();
        ShareIdenticalData(info, alignment);
    }

    template <class T, size_t N>
    void TransferStaticArrayField(StaticArray<T, N>& array)
    {
        for (size_t i = 0; i < N; ++i)
            WriteWord(&array.m_Data[i]);
    }

    // The writer's primitives.
    void Push(size_t size, const void* source, size_t alignment);
    void Pop();
    void WriteOffsetPtr(bool valid, OffsetPtrInfo& info, size_t alignment);
    void ShareIdenticalData(const OffsetPtrInfo& info, size_t step);

private:
    struct Section
    {
        size_t start;
        size_t cursor;
        const void* source;
        size_t size;
    };

    template <class T>
    size_t TargetAlignment() const
    {
        if constexpr (kIsBlobWord<T> || kIsBlobByte<T>)
            return 4;
        else
            return MeasureBlob<T>(m_Layout).alignment;
    }
    template <class E>
    BlobMeasure ElementMeasure() const
    {
        if constexpr (kIsBlobWord<E> || kIsBlobByte<E>)
            return {sizeof(E), sizeof(E)};
        else if constexpr (IsOffsetPtr<E>::value)
            return MeasureOffsetPtr(m_Layout);
        else
            return MeasureBlob<E>(m_Layout);
    }

    template <class T>
    void TransferStructure(T& data)
    {
        const BlobMeasure measure = MeasureBlob<T>(m_Layout);
        if (m_PushNext)
        {
            Push(measure.size, &data, measure.alignment);
            data.Transfer(*this);
            Pop();
            return;
        }
        AlignCursor(measure.alignment);
        const size_t start = m_Sections.back().cursor;
        data.Transfer(*this);
        m_Sections.back().cursor = start + measure.size;
    }

    void AlignCursor(size_t alignment);
    void WriteWord(const void* value);
    void WriteByte(unsigned char value);
    void WriteRaw(size_t position, const void* bytes, size_t n);
    void WriteOffsetValue(size_t field, int64_t offset);

    dynamic_array<unsigned char>& m_Output;
    std::vector<Section> m_Sections;
    BlobLayoutKind m_Layout;
    uint32_t m_Flags;
    bool m_PushNext = true;
    bool m_Share = false;
    bool m_Swap;
};
} // namespace movanta
