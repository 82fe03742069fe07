/*
 * Lays a blob out as a stack of sections in one growing byte buffer. Push reserves zeroed space at
 * the end and the write functions fill it through the top section's cursor, so nested targets can
 * extend the buffer while their parents stay open. A pointer field is written before its target,
 * from the position the next Push will choose. Once the target is complete, ShareIdenticalData may
 * redirect the field to an equal earlier block and cut the new one off.
 */
#include "Runtime/Animator/movanta/BlobWriter.h"

#include "Runtime/Core/Assert.h"

namespace movanta
{
namespace
{
bool UsesEightByteOffsets(int targetPlatform)
{
    return targetPlatform == 19 || targetPlatform == 22 || targetPlatform == 24 || targetPlatform == 25;
}
} // namespace

BlobWriter::BlobWriter(dynamic_array<unsigned char>& output, uint32_t flags, int targetPlatform)
    : m_Output(output), m_Flags(flags), m_Swap((flags & kSwapBytesFlag) != 0)
{
    // The native number is tested first; a number that UsesEightByteOffsets does not list gets
    // 32-bit offsets.
    if (targetPlatform == kNativeTargetPlatform)
        m_Layout = kBlobLayoutNative;
    else if (UsesEightByteOffsets(targetPlatform))
        m_Layout = kBlobLayout64BitOffsets;
    else
        m_Layout = kBlobLayout32BitOffsets;
}

void BlobWriter::Push(size_t size, const void* source, size_t alignment)
{
    // Must round exactly as WriteOffsetPtr did for this target, with nothing appended in between,
    // or the stored offset misses the section.
    const size_t start = AlignSize(m_Output.size(), alignment);
    // Zero filling gives padding a fixed value, so the byte comparison in ShareIdenticalData is
    // not upset by it.
    m_Output.resize(start + size, 0);
    m_Sections.push_back({start, 0, source, size});
    // Structures met next are embedded in this section until a valid pointer asks for a new one.
    m_PushNext = false;
}

void BlobWriter::Pop()
{
    ARDYN_ASSERT(!m_Sections.empty());
    m_Sections.pop_back();
}

void BlobWriter::AlignCursor(size_t alignment)
{
    Section& section = m_Sections.back();
    // Aligns the absolute position, not the cursor: start 4, cursor 6 and alignment 8 give 16 - 4
    // = 12.
    section.cursor = AlignSize(section.start + section.cursor, alignment) - section.start;
}

void BlobWriter::WriteRaw(size_t position, const void* bytes, size_t n)
{
    ARDYN_ASSERT(position + n <= m_Output.size());
    std::memcpy(m_Output.data() + position, bytes, n);
}

void BlobWriter::WriteWord(const void* value)
{
    AlignCursor(4);
    Section& section = m_Sections.back();
    unsigned char bytes[4];
    std::memcpy(bytes, value, 4);
    if (m_Swap)
    {
        std::swap(bytes[0], bytes[3]);
        std::swap(bytes[1], bytes[2]);
    }
    WriteRaw(section.start + section.cursor, bytes, 4);
    section.cursor += 4;
}

void BlobWriter::WriteByte(unsigned char value)
{
    Section& section = m_Sections.back();
    WriteRaw(section.start + section.cursor, &value, 1);
    section.cursor += 1;
}

void BlobWriter::WriteOffsetValue(size_t field, int64_t offset)
{
    switch (m_Layout)
    {
    case kBlobLayoutNative:
    {
        const intptr_t native = intptr_t(offset);
        WriteRaw(field, &native, sizeof(native));
        break;
    }
    case kBlobLayout64BitOffsets:
    {
        // Low word first; swapped, the whole 64-bit value is reversed.
        const uint64_t value = uint64_t(offset);
        unsigned char bytes[8];
        for (int i = 0; i < 8; ++i)
            bytes[m_Swap ? 7 - i : i] = static_cast<unsigned char>(value >> (8 * i));
        WriteRaw(field, bytes, 8);
        break;
    }
    default:
    {
        const uint32_t value = uint32_t(int32_t(offset));
        unsigned char bytes[4];
        for (int i = 0; i < 4; ++i)
            bytes[m_Swap ? 3 - i : i] = static_cast<unsigned char>(value >> (8 * i));
        WriteRaw(field, bytes, 4);
        break;
    }
    }
}

void BlobWriter::WriteOffsetPtr(bool valid, OffsetPtrInfo& info, size_t alignment)
{
    m_PushNext = valid;
    Section& section = m_Sections.back();
    const size_t target = AlignSize(m_Output.size(), alignment);
    // Offsets count from the field itself: a field at 8 with its target at 32 stores 24.
    const size_t field = section.start + section.cursor;
    // Targets always follow the section that refers to them, so the offset is
    // never negative here.
    if (valid)
        info = {field, target, m_Output.size()};
    else
        info = {};
    WriteOffsetValue(field, valid ? int64_t(target) - int64_t(field) : 0);
    // The native layout's resolved-address word stays zero.
    section.cursor += MeasureOffsetPtr(m_Layout).size;
}

void BlobWriter::ShareIdenticalData(const OffsetPtrInfo& info, size_t step)
{
    if (!m_Share || info.targetPosition == OffsetPtrInfo::kNone || step == 0)
        return;
    const size_t target = info.targetPosition;
    // The block runs to the end of the output, so its nested targets must already be written.
    const size_t length = m_Output.size() - target;
    // Stepping by the alignment keeps a match aligned, and the bound rules out overlap with the
    // block.
    for (size_t candidate = 0; candidate + length <= target; candidate += step)
    {
        if (std::memcmp(m_Output.data() + candidate, m_Output.data() + target, length) != 0)
            continue;
        WriteOffsetValue(info.fieldPosition, int64_t(candidate) - int64_t(info.fieldPosition));
        // Also drops the padding before the target: with size 52 and target 64, the output returns
        // to 52.
        m_Output.resize_uninitialized(info.sizeBeforeTarget);
        return;
    }
}
} // namespace movanta
