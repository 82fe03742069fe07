/*
 * Walks the raw bytes of a managed assembly and refuses it at the first thing that does not fit,
 * with a sentence saying why. Checker::Run goes from the outside in: the PE headers give the
 * sections and the metadata's place, the streams give the heaps, the table stream gives row counts
 * and widths, and signatures, field data and method bodies are read through those. Later steps
 * rely on the bounds that earlier ones established and left in members, so their order is fixed.
 * Heaps and tables are pointers into the caller's bytes, which must stay in place during the call.
 */
#include "Runtime/Mono/AssemblyMetadataCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "Runtime/Core/StringUtilities.h"

namespace
{
// Tables 0x00 to 0x2C. CheckTables refuses a file whose mask names a table from 0x2D up, because a
// row size cannot be computed without a layout.
const int kTableCount = 0x2D;

// Column kinds of the metadata tables (the file format's table schema).
enum Column : uint8_t
{
    k2,       // two-byte constant
    k4,       // four-byte constant
    kString,  // #Strings index
    kGuid,    // #GUID index
    kBlob,    // #Blob index
    kTable,   // index into the table given beside it
    kList,    // the first row of a run in the table given beside it (may be one past the end)
    kCoded,   // coded index of the kind given beside it
};

// Indexes kCodedIndices, so the order here and the order of the rows there must change together; a
// mismatch would still compile but would turn tags into the wrong tables.
enum CodedKind
{
    kTypeDefOrRef,
    kHasConstant,
    kHasCustomAttribute,
    kHasFieldMarshal,
    kHasDeclSecurity,
    kMemberRefParent,
    kHasSemantics,
    kMethodDefOrRef,
    kMemberForwarded,
    kImplementation,
    kCustomAttributeType,
    kResolutionScope,
    kTypeOrMethodDef,
    kCodedKindCount
};

// How a coded index splits: the low tagBits bits pick an entry of tables, the bits above are a
// 1-based row, 0 for none. For kHasConstant (2 bits, tables 0x04, 0x08, 0x17) the value 0x0D has
// tag 1 and row 3, so it names row 3 of table 0x08.
struct CodedIndex
{
    int tagBits;
    int count;
    int tables[24]; // -1: a tag no table uses
};

// A table's position in its list is its tag, so the entries cannot be sorted or closed up; that is
// why the attribute-type list keeps its unused tags 0, 1 and 4 as -1. CheckCell refuses tags from
// count on, so the zeros that fill the rest of an array are not taken for table 0x00.
const CodedIndex kCodedIndices[kCodedKindCount] = {
    {2, 3, {0x02, 0x01, 0x1B}},
    {2, 3, {0x04, 0x08, 0x17}},
    {5, 22, {0x06, 0x04, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x00, 0x0E, 0x17, 0x14, 0x11, 0x1A, 0x1B, 0x20, 0x23, 0x26,
             0x27, 0x28, 0x2A, 0x2C, 0x2B}},
    {1, 2, {0x04, 0x08}},
    {2, 3, {0x02, 0x06, 0x20}},
    {3, 5, {0x02, 0x01, 0x1A, 0x06, 0x1B}},
    {1, 2, {0x14, 0x17}},
    {1, 2, {0x06, 0x0A}},
    {1, 2, {0x04, 0x06}},
    {2, 3, {0x26, 0x23, 0x27}},
    {3, 5, {-1, -1, 0x06, 0x0A, -1}},
    {2, 4, {0x00, 0x1A, 0x23, 0x01}},
    {1, 2, {0x02, 0x06}},
};

struct ColumnKind
{
    Column kind;
    int argument; // the table of kTable and kList, the coded kind of kCoded
};

// Set by the widest rows, those of tables 0x20 and 0x23. CheckTables also sizes its array of run
// starts by it.
const int kMaxColumns = 9;

struct TableLayout
{
    int count;
    ColumnKind columns[kMaxColumns];
};

// Shorthand for the rows of kTables: {C2, S, B} is a two-byte constant, a #Strings index and a
// #Blob index.
constexpr ColumnKind C2{k2, 0};
constexpr ColumnKind C4{k4, 0};
constexpr ColumnKind S{kString, 0};
constexpr ColumnKind G{kGuid, 0};
constexpr ColumnKind B{kBlob, 0};
constexpr ColumnKind T(int table) { return ColumnKind{kTable, table}; }
constexpr ColumnKind L(int table) { return ColumnKind{kList, table}; }
constexpr ColumnKind X(CodedKind kind) { return ColumnKind{kCoded, kind}; }

// Both the row widths and the cell checks come from this schema. A missing column or a wrong kind
// shifts the later cells of the row and also the tables stored after it, since the tables lie back
// to back with no offsets between them.
const TableLayout kTables[kTableCount] = {
    {5, {C2, S, G, G, G}},                                      // 0x00 Module
    {3, {X(kResolutionScope), S, S}},                           // 0x01 TypeRef
    {6, {C4, S, S, X(kTypeDefOrRef), L(0x04), L(0x06)}},        // 0x02 TypeDef
    {1, {T(0x04)}},                                             // 0x03 FieldPtr
    {3, {C2, S, B}},                                            // 0x04 Field
    {1, {T(0x06)}},                                             // 0x05 MethodPtr
    {6, {C4, C2, C2, S, B, L(0x08)}},                           // 0x06 MethodDef
    {1, {T(0x08)}},                                             // 0x07 ParamPtr
    {3, {C2, C2, S}},                                           // 0x08 Param
    {2, {T(0x02), X(kTypeDefOrRef)}},                           // 0x09 InterfaceImpl
    {3, {X(kMemberRefParent), S, B}},                           // 0x0A MemberRef
    {3, {C2, X(kHasConstant), B}},                              // 0x0B Constant
    {3, {X(kHasCustomAttribute), X(kCustomAttributeType), B}},  // 0x0C CustomAttribute
    {2, {X(kHasFieldMarshal), B}},                              // 0x0D FieldMarshal
    {3, {C2, X(kHasDeclSecurity), B}},                          // 0x0E DeclSecurity
    {3, {C2, C4, T(0x02)}},                                     // 0x0F ClassLayout
    {2, {C4, T(0x04)}},                                         // 0x10 FieldLayout
    {1, {B}},                                                   // 0x11 StandAloneSig
    {2, {T(0x02), L(0x14)}},                                    // 0x12 EventMap
    {1, {T(0x14)}},                                             // 0x13 EventPtr
    {3, {C2, S, X(kTypeDefOrRef)}},                             // 0x14 Event
    {2, {T(0x02), L(0x17)}},                                    // 0x15 PropertyMap
    {1, {T(0x17)}},                                             // 0x16 PropertyPtr
    {3, {C2, S, B}},                                            // 0x17 Property
    {3, {C2, T(0x06), X(kHasSemantics)}},                       // 0x18 MethodSemantics
    {3, {T(0x02), X(kMethodDefOrRef), X(kMethodDefOrRef)}},     // 0x19 MethodImpl
    {1, {S}},                                                   // 0x1A ModuleRef
    {1, {B}},                                                   // 0x1B TypeSpec
    {4, {C2, X(kMemberForwarded), S, T(0x1A)}},                 // 0x1C ImplMap
    {2, {C4, T(0x04)}},                                         // 0x1D FieldRVA
    {2, {C4, C4}},                                              // 0x1E EncLog
    {1, {C4}},                                                  // 0x1F EncMap
    {9, {C4, C2, C2, C2, C2, C4, B, S, S}},                     // 0x20 Assembly
    {1, {C4}},                                                  // 0x21 AssemblyProcessor
    {3, {C4, C4, C4}},                                          // 0x22 AssemblyOS
    {9, {C2, C2, C2, C2, C4, B, S, S, B}},                      // 0x23 AssemblyRef
    {2, {C4, T(0x23)}},                                         // 0x24 AssemblyRefProcessor
    {4, {C4, C4, C4, T(0x23)}},                                 // 0x25 AssemblyRefOS
    {3, {C4, S, B}},                                            // 0x26 File
    {5, {C4, C4, S, S, X(kImplementation)}},                    // 0x27 ExportedType
    {4, {C4, C4, S, X(kImplementation)}},                       // 0x28 ManifestResource
    {2, {T(0x02), T(0x02)}},                                    // 0x29 NestedClass
    {4, {C2, C2, X(kTypeOrMethodDef), S}},                      // 0x2A GenericParam
    {2, {X(kMethodDefOrRef), B}},                               // 0x2B MethodSpec
    {2, {T(0x2A), X(kTypeDefOrRef)}},                           // 0x2C GenericParamConstraint
};

// Where a section lies in memory and in the file; MapRVA turns the first into the second.
// CheckHeaders stores a section only after its raw bytes proved to lie inside the file.
struct Section
{
    uint32_t virtualAddress, virtualSize, rawOffset, rawSize;
};

// Debug directory entry types the runtime reads.
constexpr uint32_t kDebugCodeView = 2;
constexpr uint32_t kDebugEmbeddedSymbols = 17;

// A metadata stream as a view into the file's bytes. The present flag tells a stream that is there
// but empty from one that is missing.
struct Heap
{
    const unsigned char* data = nullptr;
    uint32_t size = 0;
    bool present = false;
};

// Serves one file: the constructor just stores the bytes and Run fills the members step by step.
// The larger checks record their reason through Fail, while helpers such as CheckCell, TokenFits
// and the signature readers simply return false and leave the wording to a caller that knows the
// row.
class Checker
{
public:
    Checker(const unsigned char* data, size_t size) : m_Data(data), m_Size(size) {}

    // The chain stops at the first failing step, and must: U16, U32, ReadColumn and Cell test no
    // bounds themselves and depend on what ran before. CheckSignatureKinds precedes
    // CheckSignatures because PropertySignature reads its kind byte without testing it, and
    // CheckFieldData precedes CheckMethodBodies because FieldDataSize subtracts 1 from a field row
    // that must not be 0. On success problem ends up empty.
    bool Run(std::string& problem)
    {
        const bool ok =
            CheckHeaders() && CheckStreams() && CheckTables() && CheckSignatureKinds() && CheckSignatures() &&
            CheckFieldData() && CheckMethodBodies();
        problem = m_Problem;
        return ok;
    }

private:
    // Returns false so that a check can record its reason and leave in one statement. A later call
    // replaces the text; CheckMethodBodies uses this to wrap the reason CheckMethodBody left in a
    // sentence that names the method.
    bool Fail(const std::string& why)
    {
        m_Problem = why;
        return false;
    }

    // Subtracts instead of adding, because offset + length could wrap around for numbers read from
    // the file. In a file of 100 bytes (90, 10) fits and (90, 11) does not, while (101, 0) fails
    // on the first test, before the subtraction could wrap.
    bool Within(size_t offset, size_t length) const { return offset <= m_Size && length <= m_Size - offset; }
    // Little-endian values put together byte by byte, so neither the host's byte order nor the
    // alignment of the offset matters. The caller must have established that the bytes exist.
    uint16_t U16(size_t offset) const { return uint16_t(m_Data[offset] | (m_Data[offset + 1] << 8)); }
    uint32_t U32(size_t offset) const
    {
        return uint32_t(m_Data[offset]) | (uint32_t(m_Data[offset + 1]) << 8) | (uint32_t(m_Data[offset + 2]) << 16) |
               (uint32_t(m_Data[offset + 3]) << 24);
    }

    // The file offset of length bytes at the relative virtual address.
    bool MapRVA(uint32_t rva, uint32_t length, size_t& offset) const
    {
        // The first section that holds the start address decides, and the range must end within
        // that section's bytes in the file. With a section at address 0x2000, file offset 0x200
        // and 0x600 raw bytes, 0x2050 maps to 0x250 and length may be at most 0x5B0. An address
        // past the raw size has no bytes in the file and fails.
        for (const Section& section : m_Sections)
        {
            if (rva >= section.virtualAddress && rva - section.virtualAddress < section.rawSize)
            {
                const uint32_t inside = rva - section.virtualAddress;
                if (length > section.rawSize - inside)
                    return false;
                offset = size_t(section.rawOffset) + inside;
                return Within(offset, length);
            }
        }
        return false;
    }

    // Follows the PE headers to the section table and from there to the metadata. The sections
    // have to be collected before the debug, CLI and metadata addresses are looked up, because
    // MapRVA searches m_Sections. Leaves the metadata's file offset and size for CheckStreams.
    bool CheckHeaders()
    {
        // These 0x40 bytes also cover the read of the PE header's position at 0x3C.
        if (!Within(0, 0x40) || m_Data[0] != 'M' || m_Data[1] != 'Z')
            return Fail("it is not a PE file (no MZ header)");
        const uint32_t pe = U32(0x3C);
        if (!Within(pe, 24) || std::memcmp(m_Data + pe, "PE\0\0", 4) != 0)
            return Fail("its PE signature is missing");
        const uint16_t sectionCount = U16(pe + 6);
        const uint16_t optionalSize = U16(pe + 20);
        const size_t optional = pe + 24;
        if (!Within(optional, optionalSize) || optionalSize < 2)
            return Fail("its optional header is cut short");
        const uint16_t magic = U16(optional);
        // The data directories start 16 bytes later in the 64-bit optional header (0x20B) than in
        // the 32-bit one (0x10B). Demanding room for 16 directories of 8 bytes, so at least 240 or
        // 224 bytes of header, covers the reads of directory 6 (debug) and 14 (CLI) below.
        const size_t directories = optional + (magic == 0x20B ? 112 : 96);
        if ((magic != 0x10B && magic != 0x20B) || directories + 16 * 8 > optional + optionalSize)
            return Fail("its optional header is malformed");
        const size_t sections = optional + optionalSize;
        if (sectionCount == 0 || sectionCount > 96 || !Within(sections, size_t(sectionCount) * 40))
            return Fail("its section table is malformed");
        for (int i = 0; i < sectionCount; ++i)
        {
            const size_t entry = sections + size_t(i) * 40;
            // The file stores each size before its address while the struct has the address first,
            // hence the crossed offsets: 12 then 8, 20 then 16.
            Section section = {U32(entry + 12), U32(entry + 8), U32(entry + 20), U32(entry + 16)};
            if (!Within(section.rawOffset, section.rawSize))
                return Fail("a section reaches past the end of the file");
            m_Sections.push_back(section);
        }
        // The runtime walks the debug directory of every assembly it loads
        // (for the path and the identity of its debugging symbols, or the
        // symbols themselves, embedded), trusting its size and the file
        // positions of its entries.
        const uint32_t debugRVA = U32(directories + 6 * 8), debugSize = U32(directories + 6 * 8 + 4);
        if (debugSize != 0)
        {
            size_t debug = 0;
            if (!MapRVA(debugRVA, debugSize, debug))
                return Fail("its debug directory is outside the file");
            // An entry takes 28 bytes, and a remainder too short for one is not read: a directory
            // of 60 bytes gives entries at 0 and 28 and leaves the last 4 bytes alone.
            for (uint32_t entry = 0; entry + 28 <= debugSize; entry += 28)
            {
                const size_t at = debug + entry;
                const uint32_t type = U32(at + 12), dataSize = U32(at + 16), position = U32(at + 24);
                if (dataSize == 0)
                    continue;
                // The position is a file offset and not an address, so it is tested with Within
                // rather than mapped.
                if (!Within(position, dataSize))
                    return Fail("an entry of its debug directory is outside the file");
                // A symbols reference: signature, identity, age, then a path
                // read up to its terminating zero.
                if (type == kDebugCodeView &&
                    (dataSize < 24 || std::memchr(m_Data + position + 24, 0, dataSize - 24) == nullptr))
                    return Fail("the symbols reference of its debug directory is malformed");
                if (type == kDebugEmbeddedSymbols && dataSize < 8)
                    return Fail("the embedded symbols of its debug directory are cut short");
            }
        }
        const uint32_t cliRVA = U32(directories + 14 * 8);
        size_t cli = 0;
        // The 72 bytes of the CLI header include the metadata's address and size, read at offsets
        // 8 and 12.
        if (cliRVA == 0 || !MapRVA(cliRVA, 72, cli))
            return Fail("its CLI header is missing or outside the file");
        const uint32_t metadataRVA = U32(cli + 8);
        m_MetadataSize = U32(cli + 12);
        // The minimum of 32 bytes lets CheckStreams read the signature and the version length
        // without testing the size first.
        if (m_MetadataSize < 32 || !MapRVA(metadataRVA, m_MetadataSize, m_Metadata))
            return Fail("its metadata is outside the file");
        return true;
    }

    // Finds the heaps by name. Offsets in the stream headers count from the start of the metadata,
    // not of the file. When two streams share a name the later one replaces the earlier, and a
    // stream of an unlisted name is bounds-checked and then ignored.
    bool CheckStreams()
    {
        if (U32(m_Metadata) != 0x424A5342)
            return Fail("its metadata signature is wrong");
        const uint32_t versionLength = U32(m_Metadata + 12);
        // The version text follows the first 16 bytes. With 12 bytes of text, at becomes 28, the
        // stream count is read at 30 and the first stream header starts at 32.
        size_t at = 16 + size_t(versionLength);
        if (versionLength > 255 || at + 4 > m_MetadataSize)
            return Fail("its metadata header is malformed");
        const uint16_t streamCount = U16(m_Metadata + at + 2);
        at += 4;
        for (int i = 0; i < streamCount; ++i)
        {
            if (at + 8 > m_MetadataSize)
                return Fail("its stream headers are cut short");
            const uint32_t offset = U32(m_Metadata + at);
            const uint32_t size = U32(m_Metadata + at + 4);
            at += 8;
            const char* name = reinterpret_cast<const char*>(m_Data + m_Metadata + at);
            const size_t room = m_MetadataSize - at;
            // The search stops after 32 bytes or at the end of the metadata, whichever is nearer,
            // and reaching that limit means no zero was found. This must be settled before name is
            // used as a C string in the message and the comparisons below.
            const size_t nameLength = strnlen(name, room < 32 ? room : 32);
            if (nameLength == room || nameLength == 32)
                return Fail("a stream name is not terminated");
            // Steps over the name and its zero, padded to a multiple of four: "#~" takes (2 + 4) &
            // ~3 = 4 bytes and "#Strings" takes 12.
            at += (nameLength + 4) & ~size_t(3);
            if (offset > m_MetadataSize || size > m_MetadataSize - offset)
                return Fail(FormatString("its stream \"%s\" is outside the metadata", name));
            Heap heap;
            heap.data = m_Data + m_Metadata + offset;
            heap.size = size;
            heap.present = true;
            const std::string stream(name);
            if (stream == "#~" || stream == "#-")
                m_TableStream = heap;
            else if (stream == "#Strings")
                m_Strings = heap;
            else if (stream == "#US")
                m_UserStrings = heap;
            else if (stream == "#GUID")
                m_Guids = heap;
            else if (stream == "#Blob")
                m_Blobs = heap;
        }
        if (!m_TableStream.present)
            return Fail("it has no table stream");
        // With a zero as the last byte, a string that starts at an index below the heap's size
        // also ends inside the heap. CheckCell tests the index, and TypeArity depends on both when
        // it searches a name.
        if (m_Strings.present && (m_Strings.size == 0 || m_Strings.data[m_Strings.size - 1] != 0))
            return Fail("its string heap is not terminated");
        if (!m_Guids.present)
            return Fail("it has no GUID heap");
        return true;
    }

    // Two bytes reach row 65535; from 65536 rows on, the column takes four.
    int IndexSize(int rows) const { return rows < 0x10000 ? 2 : 4; }

    // The tag takes bits away from the row number, so the limit falls as tagBits grows: with 2 tag
    // bits the column stays two bytes wide up to 16383 rows, with 5 up to 2047. The largest table
    // of the kind decides even if no cell names it, since the width holds for the whole column.
    int CodedSize(int kind) const
    {
        const CodedIndex& coded = kCodedIndices[kind];
        uint32_t largest = 0;
        for (int i = 0; i < coded.count; ++i)
            if (coded.tables[i] >= 0 && m_Rows[coded.tables[i]] > largest)
                largest = m_Rows[coded.tables[i]];
        return largest < (1u << (16 - coded.tagBits)) ? 2 : 4;
    }

    // Widths differ from file to file: three bits of m_HeapSizes widen the heap indices and the
    // row counts widen the table and coded ones. Both must therefore be complete before the first
    // call.
    int ColumnSize(const ColumnKind& column) const
    {
        switch (column.kind)
        {
        case k2:
            return 2;
        case k4:
            return 4;
        case kString:
            return (m_HeapSizes & 1) != 0 ? 4 : 2;
        case kGuid:
            return (m_HeapSizes & 2) != 0 ? 4 : 2;
        case kBlob:
            return (m_HeapSizes & 4) != 0 ? 4 : 2;
        case kTable:
        case kList:
            return IndexSize(int(m_Rows[column.argument]));
        case kCoded:
            return CodedSize(column.argument);
        }
        return 0;
    }

    uint32_t ReadColumn(const unsigned char* at, int size) const
    {
        return size == 2 ? uint32_t(at[0] | (at[1] << 8))
                         : uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) |
                               (uint32_t(at[3]) << 24);
    }

    // Decodes the length prefix and tests that prefix and content end inside the heap. The top
    // bits of the first byte choose the form: 0x05 is a length of 5, 0x81 0x02 is 258, 0xC0 to
    // 0xDF start a four-byte form, and 0xE0 and above fail. In a heap of 10 bytes a blob at index
    // 4 with the prefix 0x05 just fits, as 5 <= 6 - 1.
    bool BlobFits(const Heap& heap, uint32_t index) const
    {
        if (index >= heap.size)
            return false;
        const unsigned char* at = heap.data + index;
        const uint32_t left = heap.size - index;
        uint32_t length, header;
        if ((at[0] & 0x80) == 0)
            length = at[0], header = 1;
        else if ((at[0] & 0xC0) == 0x80 && left >= 2)
            length = ((at[0] & 0x3Fu) << 8) | at[1], header = 2;
        else if ((at[0] & 0xE0) == 0xC0 && left >= 4)
            length = ((at[0] & 0x1Fu) << 24) | (uint32_t(at[1]) << 16) | (uint32_t(at[2]) << 8) | at[3], header = 4;
        else
            return false;
        return header <= left && length <= left - header;
    }

    // Works in three passes. The row counts come first, because the width of a column can depend
    // on a table that is stored later; then the row sizes and table positions are computed and
    // bounded; the cells come last, because a cell may refer to a later table.
    bool CheckTables()
    {
        const Heap& stream = m_TableStream;
        if (stream.size < 24)
            return Fail("its table stream is cut short");
        m_HeapSizes = stream.data[6];
        uint64_t valid = 0;
        // Bit n of this mask says that table n is stored, and a row count follows only for a set
        // bit. The other tables keep the 0 rows they start with.
        for (int i = 0; i < 8; ++i)
            valid |= uint64_t(stream.data[8 + i]) << (8 * i);
        if ((valid >> kTableCount) != 0)
            return Fail("it names tables this runtime does not know");
        size_t at = 24;
        for (int table = 0; table < kTableCount; ++table)
        {
            if ((valid & (uint64_t(1) << table)) == 0)
                continue;
            if (at + 4 > stream.size)
                return Fail("its table row counts are cut short");
            m_Rows[table] = ReadColumn(stream.data + at, 4);
            // A metadata token has 24 bits for the row, so rows beyond this could not be
            // addressed. The cap also keeps the counts within the int that IndexSize takes.
            if (m_Rows[table] > 0xFFFFFF)
                return Fail(FormatString("its table 0x%02X has too many rows", table));
            at += 4;
        }
        // This flag puts four more bytes between the row counts and the first table.
        if ((m_HeapSizes & 0x40) != 0)
            at += 4;
        for (int table = 0; table < kTableCount; ++table)
        {
            const TableLayout& layout = kTables[table];
            // With small heaps a row of table 0x04 takes 2 + 2 + 2 = 6 bytes; wide #Strings
            // indices make it 8.
            int rowSize = 0;
            for (int c = 0; c < layout.count; ++c)
                rowSize += ColumnSize(layout.columns[c]);
            m_RowSize[table] = rowSize;
            m_TableData[table] = stream.data + at;
            const uint64_t bytes = uint64_t(rowSize) * m_Rows[table];
            // Skipping the four extra bytes may already have moved at past the end, so that is
            // tested first; otherwise the subtraction would wrap to a huge number.
            if (at > stream.size || bytes > stream.size - at)
                return Fail(FormatString("its table 0x%02X reaches past the table stream", table));
            at += size_t(bytes);
        }
        for (int table = 0; table < kTableCount; ++table)
        {
            const TableLayout& layout = kTables[table];
            // A list column gives the first row of each row's run in another
            // table: the runs must not go backwards, or the runtime takes a
            // negative count for the run before.
            uint32_t listStart[kMaxColumns] = {};
            for (uint32_t row = 0; row < m_Rows[table]; ++row)
            {
                const unsigned char* cell = m_TableData[table] + size_t(row) * size_t(m_RowSize[table]);
                for (int c = 0; c < layout.count; ++c)
                {
                    const int size = ColumnSize(layout.columns[c]);
                    const uint32_t value = ReadColumn(cell, size);
                    if (!CheckCell(layout.columns[c], value))
                        return Fail(FormatString("row %u of its table 0x%02X holds an index out of range (column %d)",
                                                 row + 1, table, c + 1));
                    if (layout.columns[c].kind == kList)
                    {
                        // An equal start is accepted and leaves the run before it empty: 1, 4, 4,
                        // 9 passes, while 1, 4, 3 fails at the third row. The starts are kept per
                        // column because table 0x02 has two list columns.
                        if (value < listStart[c])
                            return Fail(FormatString("row %u of its table 0x%02X starts its list (column %d) "
                                                     "before the row above",
                                                     row + 1, table, c + 1));
                        listStart[c] = value;
                    }
                    cell += size;
                }
            }
        }
        // Exactly one row is accepted, so a count of 2 ends here as well as 0.
        if (m_Rows[0x00] != 1)
            return Fail("it has no module row");
        return true;
    }

    // Index 0 stands for none and passes for every kind of index. A check that needs a real row
    // tests for 0 itself, as CheckFieldData does.
    bool CheckCell(const ColumnKind& column, uint32_t value) const
    {
        switch (column.kind)
        {
        case k2:
        case k4:
            return true;
        case kString:
            return value == 0 || (m_Strings.present && value < m_Strings.size);
        case kGuid:
            // Counts 16-byte entries from 1, so a heap of 32 bytes accepts 0, 1 and 2; string and
            // blob indices are byte offsets instead.
            return value <= m_Guids.size / 16;
        case kBlob:
            return value == 0 || (m_Blobs.present && BlobFits(m_Blobs, value));
        case kTable:
            return value <= m_Rows[column.argument];
        case kList:
            return value <= m_Rows[column.argument] + 1;
        case kCoded:
        {
            const CodedIndex& coded = kCodedIndices[column.argument];
            const uint32_t tag = value & ((1u << coded.tagBits) - 1);
            const uint32_t row = value >> coded.tagBits;
            if (row == 0)
                return true;
            // The tag must be below count and its table not -1 before the table number may index
            // m_Rows.
            return int(tag) < coded.count && coded.tables[tag] >= 0 && row <= m_Rows[coded.tables[tag]];
        }
        }
        return false;
    }

    // A metadata token of an instruction or a header.
    bool TokenFits(uint32_t token) const
    {
        // The top byte is the table and the rest the row: 0x06000003 is row 3 of table 0x06. The
        // value 0x70 is no table but marks a byte offset into the #US heap, whose entries carry
        // the same length prefix as blobs. Unlike in a cell, row 0 of a table fails.
        const uint32_t table = token >> 24;
        const uint32_t row = token & 0xFFFFFF;
        if (table == 0x70)
            return m_UserStrings.present && BlobFits(m_UserStrings, row);
        return table < uint32_t(kTableCount) && row >= 1 && row <= m_Rows[table];
    }

    // The first byte of a blob (after its length), false for an empty one.
    bool BlobKind(uint32_t index, unsigned char& kind) const
    {
        if (index == 0 || !m_Blobs.present || !BlobFits(m_Blobs, index))
            return false;
        const unsigned char* at = m_Blobs.data + index;
        // BlobFits has accepted the prefix by now, so two tests are enough to tell the three forms
        // apart.
        const uint32_t header = (at[0] & 0x80) == 0 ? 1 : (at[0] & 0xC0) == 0x80 ? 2 : 4;
        const uint32_t length = header == 1   ? at[0]
                                : header == 2 ? ((at[0] & 0x3Fu) << 8) | at[1]
                                              : ((at[0] & 0x1Fu) << 24) | (uint32_t(at[1]) << 16) |
                                                    (uint32_t(at[2]) << 8) | at[3];
        if (length == 0)
            return false;
        kind = at[header];
        return true;
    }

    // A cell of a row, by column (0-based).
    uint32_t Cell(int table, uint32_t row, int column) const
    {
        // The row is 0-based here while the metadata counts from 1, so a caller that holds an
        // index passes it minus 1. Neither argument is tested, and CheckTables must have set the
        // table positions and row sizes.
        const unsigned char* cell = m_TableData[table] + size_t(row) * size_t(m_RowSize[table]);
        for (int c = 0; c < column; ++c)
            cell += ColumnSize(kTables[table].columns[c]);
        return ReadColumn(cell, ColumnSize(kTables[table].columns[column]));
    }

    // The runtime asserts on the kind byte of field, method and property
    // signatures rather than refusing them.
    bool CheckSignatureKinds()
    {
        unsigned char kind = 0;
        for (uint32_t row = 0; row < m_Rows[0x04]; ++row)
        {
            if (!BlobKind(Cell(0x04, row, 2), kind) || kind != 0x06)
                return Fail(FormatString("the signature of field %u is not a field signature", row + 1));
        }
        // An instance method's 0x20 passes, as its low four bits are 0; 0x06, the mark of a field,
        // fails because it is above 5.
        for (uint32_t row = 0; row < m_Rows[0x06]; ++row)
        {
            // Calling conventions 0-5, with the generic, this and explicit-this bits.
            if (!BlobKind(Cell(0x06, row, 4), kind) || (kind & 0x0F) > 0x05 || (kind & 0x80) != 0)
                return Fail(FormatString("the signature of method %u is not a method signature", row + 1));
        }
        for (uint32_t row = 0; row < m_Rows[0x17]; ++row)
        {
            // Masking out 0x20, the instance bit, lets both 0x08 and 0x28 pass.
            if (!BlobKind(Cell(0x17, row, 2), kind) || (kind & ~0x20) != 0x08)
                return Fail(FormatString("the signature of property %u is not a property signature", row + 1));
        }
        return true;
    }

    // The bytes of a blob, bounded by its length; empty for index 0.
    struct Signature
    {
        const unsigned char* at = nullptr;
        const unsigned char* end = nullptr;
        bool failed = false;

        // A failed read is remembered, so the reads after it fail too and a reader cannot pick up
        // again in the middle. The comma expression sets the flag and returns false in one
        // statement.
        bool Byte(unsigned char& value)
        {
            if (failed || at >= end)
                return failed = true, false;
            value = *at++;
            return true;
        }
        // Changes neither the position nor the failed flag, so a caller can look at the kind byte
        // and still hand the whole signature on.
        bool Peek(unsigned char& value) const
        {
            if (failed || at >= end)
                return false;
            value = *at;
            return true;
        }
        // An unsigned compressed integer of one, two or four bytes.
        bool Compressed(uint32_t& value)
        {
            unsigned char first = 0;
            if (!Byte(first))
                return false;
            if ((first & 0x80) == 0)
                return value = first, true;
            unsigned char b1 = 0, b2 = 0, b3 = 0;
            if ((first & 0xC0) == 0x80)
                return Byte(b1) && (value = ((first & 0x3Fu) << 8) | b1, true);
            if ((first & 0xE0) == 0xC0)
                return Byte(b1) && Byte(b2) && Byte(b3) &&
                       (value = ((first & 0x1Fu) << 24) | (uint32_t(b1) << 16) | (uint32_t(b2) << 8) | b3, true);
            return failed = true, false;
        }
    };

    // Reads the length prefix through a temporary Signature that ends with the heap, then bounds
    // the result to the blob's content. Index 0 or a blob that does not fit gives null pointers,
    // on which the first read fails, so a signature reader needs no test for it.
    Signature SignatureAt(uint32_t index) const
    {
        Signature signature;
        if (index == 0 || !m_Blobs.present || !BlobFits(m_Blobs, index))
            return signature;
        Signature header{m_Blobs.data + index, m_Blobs.data + m_Blobs.size};
        uint32_t length = 0;
        header.Compressed(length);
        signature.at = header.at;
        signature.end = header.at + length;
        return signature;
    }

    // A TypeDefOrRef coded index (the runtime asserts on its tag) naming a row.
    bool TypeDefOrRef(Signature& signature, int* table = nullptr, uint32_t* row = nullptr) const
    {
        // Hides the layout table of the same name inside this method. The order is that of the
        // tags, as in kCodedIndices: the value 0x49 has tag 1 and row 18, so it names row 18 of
        // table 0x01. The outputs are written before the row is tested and count only when the
        // result is true.
        static const int kTables[3] = {0x02, 0x01, 0x1B};
        uint32_t value = 0;
        if (!signature.Compressed(value) || (value & 3) == 3)
            return false;
        if (table != nullptr)
            *table = kTables[value & 3];
        if (row != nullptr)
            *row = value >> 2;
        return (value >> 2) >= 1 && (value >> 2) <= m_Rows[kTables[value & 3]];
    }

    // How many type parameters the type of a row has: a type of this file
    // counts its generic parameters, a referenced one at the top level says
    // it in its name's arity ("List`1"); -1 when that is not known.
    int TypeArity(int table, uint32_t row) const
    {
        if (table == 0x02)
        {
            // The parameters of all types are counted in one pass over table 0x2A, the first time
            // a count is needed. The low bit of an owner tells a type (0) from a method (1), so
            // owner 10 is row 5 of table 0x02. The extra entry lets the vector be indexed by the
            // 1-based row.
            if (m_TypeArity.empty())
            {
                m_TypeArity.assign(size_t(m_Rows[0x02]) + 1, 0);
                for (uint32_t param = 0; param < m_Rows[0x2A]; ++param)
                {
                    const uint32_t owner = Cell(0x2A, param, 2);
                    if ((owner & 1) == 0 && (owner >> 1) <= m_Rows[0x02])
                        ++m_TypeArity[owner >> 1];
                }
            }
            return m_TypeArity[row];
        }
        // A nested type's name gives only its own parameters, not the
        // enclosing type's it has too.
        const uint32_t kResolutionScopeTypeRef = 3;
        if (table != 0x01 || !m_Strings.present || (Cell(0x01, row - 1, 0) & 3) == kResolutionScopeTypeRef)
            return -1;
        const uint32_t name = Cell(0x01, row - 1, 1);
        const char* text = reinterpret_cast<const char*>(m_Strings.data) + name;
        // A name without a tick and a digit after it gives -1, which makes Type skip the
        // comparison of counts.
        const char* tick = std::strrchr(text, '`');
        if (tick == nullptr || tick[1] < '0' || tick[1] > '9')
            return -1;
        return std::atoi(tick + 1);
    }

    // One type of a signature, with the modifiers before it.
    bool Type(Signature& signature, int depth) const
    {
        unsigned char element = 0;
        uint32_t count = 0;
        // Types nest, and this method calls itself for element types, arguments and modified
        // types. The limit bounds the stack: a blob made of 0x0F bytes would otherwise recurse
        // once for each byte.
        if (depth > 64 || !signature.Byte(element))
            return false;
        switch (element)
        {
        // Elements that are complete in one byte: void, the primitives, string, typed reference,
        // the native integers and object.
        case 0x01: case 0x02: case 0x03: case 0x04: case 0x05: case 0x06: case 0x07: case 0x08: case 0x09:
        case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x0E: case 0x16: case 0x18: case 0x19: case 0x1C:
            return true;
        case 0x0F: // pointer
        case 0x10: // by reference
        case 0x1D: // single-dimension array
        case 0x45: // pinned
            return Type(signature, depth + 1);
        case 0x11: // value type
        case 0x12: // class
            return TypeDefOrRef(signature);
        case 0x13: // type parameter
        case 0x1E: // method type parameter
            return signature.Compressed(count);
        case 0x14: // array: element type, rank, sizes, lower bounds
        {
            uint32_t rank = 0, value = 0;
            if (!Type(signature, depth + 1) || !signature.Compressed(rank) || !signature.Compressed(count))
                return false;
            // Sizes and lower bounds are two lists with a count each. Lower bounds are signed but
            // take as many bytes as the unsigned form, so Compressed can step over them. A huge
            // count does not keep a loop running, because the first read past the end fails.
            for (uint32_t i = 0; i < count; ++i)
                if (!signature.Compressed(value))
                    return false;
            if (!signature.Compressed(count))
                return false;
            for (uint32_t i = 0; i < count; ++i)
                if (!signature.Compressed(value))
                    return false;
            return true;
        }
        case 0x15: // generic instance: class or value type, the definition, its arguments
        {
            // A one-parameter class over int32 reads as 0x15, 0x12, the index of the class, 0x01
            // for the count and 0x08 for the argument.
            unsigned char kind = 0;
            int table = 0;
            uint32_t row = 0;
            if (!signature.Byte(kind) || (kind != 0x11 && kind != 0x12) || !TypeDefOrRef(signature, &table, &row) ||
                !signature.Compressed(count) || count == 0)
                return false;
            // The runtime asserts on an instance of another arity than its type's.
            const int arity = TypeArity(table, row);
            if (arity >= 0 && uint32_t(arity) != count)
                return false;
            for (uint32_t i = 0; i < count; ++i)
                if (!Type(signature, depth + 1))
                    return false;
            return true;
        }
        case 0x1B: // function pointer
            return MethodSignature(signature, depth + 1);
        case 0x1F: // required modifier
        case 0x20: // optional modifier
            // The depth grows here too, so a long chain of modifiers meets the same limit as
            // nested types.
            return TypeDefOrRef(signature) && Type(signature, depth + 1);
        }
        return false;
    }

    bool MethodSignature(Signature& signature, int depth) const
    {
        // The order is the convention, the generic parameter count if bit 0x10 is set, the
        // parameter count, the return type and the parameters. A static method that takes one
        // int32 and returns void is 0x00 0x01 0x01 0x08. The depth comes from the caller, so
        // function pointers nested in signatures count toward the limit in Type.
        unsigned char convention = 0;
        uint32_t generics = 0, count = 0;
        if (!signature.Byte(convention) || ((convention & 0x10) != 0 && !signature.Compressed(generics)) ||
            !signature.Compressed(count) || !Type(signature, depth))
            return false;
        for (uint32_t i = 0; i < count; ++i)
        {
            // The sentinel before the variable arguments of a call site.
            unsigned char next = 0;
            if (signature.Peek(next) && next == 0x41)
                signature.Byte(next);
            if (!Type(signature, depth))
                return false;
        }
        return true;
    }

    bool FieldSignature(Signature& signature) const
    {
        unsigned char kind = 0;
        return signature.Byte(kind) && kind == 0x06 && Type(signature, 0);
    }

    bool PropertySignature(Signature& signature) const
    {
        unsigned char kind = 0;
        uint32_t count = 0;
        // The count is that of the index parameters, 0 for a plain property; the property's own
        // type stands before them.
        if (!signature.Byte(kind) || !signature.Compressed(count) || !Type(signature, 0))
            return false;
        for (uint32_t i = 0; i < count; ++i)
            if (!Type(signature, 0))
                return false;
        return true;
    }

    // Locals (0x07) or a call site's method signature.
    bool StandAloneSignature(Signature& signature) const
    {
        unsigned char kind = 0;
        uint32_t count = 0;
        // The kind is looked at without being taken, because MethodSignature reads the same byte
        // as its convention.
        if (!signature.Peek(kind))
            return false;
        if (kind != 0x07)
            return MethodSignature(signature, 0);
        signature.Byte(kind);
        if (!signature.Compressed(count))
            return false;
        for (uint32_t i = 0; i < count; ++i)
            if (!Type(signature, 0))
                return false;
        return true;
    }

    // The type arguments of a generic method's instance, marked by 0x0A. An instance without
    // arguments is refused.
    bool GenericArguments(Signature& signature) const
    {
        unsigned char kind = 0;
        uint32_t count = 0;
        if (!signature.Byte(kind) || kind != 0x0A || !signature.Compressed(count) || count == 0)
            return false;
        for (uint32_t i = 0; i < count; ++i)
            if (!Type(signature, 0))
                return false;
        return true;
    }

    // The types inside every signature: the runtime asserts on a coded
    // index with a tag no table has and reads past a blob that ends early.
    bool CheckSignatures()
    {
        // Hides the enum of the same name inside this method. Here it is a table, the position of
        // its signature column and the words for the message; the positions must follow any change
        // to kTables.
        struct Column
        {
            int table;
            int column;
            const char* what;
        };
        const Column kColumns[] = {{0x04, 2, "field"},      {0x06, 4, "method"},     {0x17, 2, "property"},
                                   {0x0A, 2, "member reference"}, {0x11, 0, "stand-alone signature"},
                                   {0x1B, 0, "TypeSpec row"}, {0x2B, 1, "MethodSpec row"}};
        for (const Column& column : kColumns)
        {
            for (uint32_t row = 0; row < m_Rows[column.table]; ++row)
            {
                const uint32_t index = Cell(column.table, row, column.column);
                // Index 0 is let through for member references and stand-alone signatures. In the
                // other tables listed it gives an empty signature, which fails at its first read.
                if (index == 0 && (column.table == 0x0A || column.table == 0x11))
                    continue;
                Signature signature = SignatureAt(index);
                unsigned char kind = 0;
                bool ok = false;
                switch (column.table)
                {
                case 0x04: ok = FieldSignature(signature); break;
                case 0x06: ok = MethodSignature(signature, 0); break;
                case 0x17: ok = PropertySignature(signature); break;
                // A member reference can name a field or a method, and the first byte tells which
                // reader applies.
                case 0x0A:
                    ok = signature.Peek(kind) && (kind == 0x06 ? FieldSignature(signature)
                                                               : MethodSignature(signature, 0));
                    break;
                case 0x11: ok = StandAloneSignature(signature); break;
                case 0x1B: ok = Type(signature, 0); break;
                case 0x2B: ok = GenericArguments(signature); break;
                }
                if (!ok)
                    return Fail(FormatString("the signature of %s %u names a type it cannot hold", column.what,
                                             row + 1));
            }
        }
        // A custom attribute's value starts with its prolog 0x0001, which the
        // compiler asserts on when it reads the attributes of a method.
        for (uint32_t row = 0; row < m_Rows[0x0C]; ++row)
        {
            Signature value = SignatureAt(Cell(0x0C, row, 2));
            unsigned char low = 0, high = 0;
            // A null position comes from index 0, an attribute without a value, and passes. A blob
            // of one byte or none fails on the reads. The prolog is little-endian, so its 0x01
            // comes first.
            if (value.at != nullptr && (!value.Byte(low) || !value.Byte(high) || low != 0x01 || high != 0x00))
                return Fail(FormatString("the value of custom attribute %u does not start as one", row + 1));
        }
        return true;
    }

    // A field has initial data (a FieldRVA row) exactly when its flags say so.
    bool CheckFieldData()
    {
        const uint32_t kHasFieldRVA = 0x0100;
        // Indexed by the 1-based field row, which leaves entry 0 unused.
        std::vector<bool> hasRow(size_t(m_Rows[0x04]) + 1, false);
        for (uint32_t row = 0; row < m_Rows[0x1D]; ++row)
        {
            const uint32_t field = Cell(0x1D, row, 1);
            // CheckCell lets a field index of 0 through, so it has to be refused here, before
            // FieldDataSize takes 1 from it. The lookup in hasRow comes last because it needs a
            // row in range.
            if (field == 0 || field > m_Rows[0x04] || hasRow[field])
                return Fail(FormatString("field RVA row %u names no field or one named before", row + 1));
            hasRow[field] = true;
        }
        // The rows are marked before this loop so that one comparison catches both cases, a flag
        // without a row and a row without a flag.
        for (uint32_t field = 1; field <= m_Rows[0x04]; ++field)
        {
            const bool flagged = (Cell(0x04, field - 1, 0) & kHasFieldRVA) != 0;
            if (flagged != hasRow[field])
                return Fail(FormatString(flagged ? "field %u says it has initial data but has none"
                                                 : "field %u has initial data its flags do not declare",
                                         field));
        }
        return true;
    }

    bool CheckMethodBodies()
    {
        for (uint32_t row = 0; row < m_Rows[0x06]; ++row)
        {
            const unsigned char* cell = m_TableData[0x06] + size_t(row) * size_t(m_RowSize[0x06]);
            const uint32_t rva = ReadColumn(cell, 4);
            // Address 0 means the method has no IL in the file, as for an abstract or an imported
            // one.
            if (rva == 0)
                continue;
            if (!CheckMethodBody(rva))
                return Fail(FormatString("the body of method %u is damaged (%s)", row + 1, m_Problem.c_str()));
        }
        for (uint32_t row = 0; row < m_Rows[0x1D]; ++row)
        {
            uint32_t size = 0;
            // The size has to come from the field's type first, because it decides how far the
            // data must reach: an address on the last byte of a section passes for a bool and
            // fails for an int32.
            if (!FieldDataSize(Cell(0x1D, row, 1), size))
                return Fail(FormatString("the initial data of field RVA row %u is of a type that cannot hold it",
                                         row + 1));
            size_t offset = 0;
            if (!MapRVA(Cell(0x1D, row, 0), size, offset))
                return Fail(FormatString("the data of field RVA row %u is outside the file", row + 1));
        }
        return true;
    }

    // How many bytes of initial data the runtime copies for a field (its
    // row checked to exist): a primitive's size, one byte for a pointer, and
    // for a value type of this file without instance fields (the compilers'
    // fixed-size blocks) the size its layout row gives. The runtime asserts
    // on data for a reference type; other value types are sized by fields
    // this check does not lay out, and no compiler gives them initial data.
    bool FieldDataSize(uint32_t field, uint32_t& size) const
    {
        Signature signature = SignatureAt(Cell(0x04, field - 1, 2));
        unsigned char element = 0;
        if (!signature.Byte(element) || element != 0x06)
            return false;
        // Custom modifiers may stand before the type. Peeking finds them without taking the
        // element that ends the run.
        while (signature.Peek(element) && (element == 0x1F || element == 0x20))
        {
            signature.Byte(element);
            if (!TypeDefOrRef(signature))
                return false;
        }
        if (!signature.Byte(element))
            return false;
        switch (element)
        {
        case 0x02: case 0x04: case 0x05: size = 1; return true;             // bool, int8, uint8
        case 0x03: case 0x06: case 0x07: size = 2; return true;             // char, int16, uint16
        case 0x08: case 0x09: case 0x0C: size = 4; return true;             // int32, uint32, float
        case 0x0A: case 0x0B: case 0x0D: case 0x18: case 0x19: size = 8; return true; // 64-bit, native ints
        case 0x0F: case 0x1B: size = 1; return true;                        // pointers: one byte is read
        case 0x11: break;
        default: return false;
        }
        int table = 0;
        uint32_t type = 0;
        // A type from another table has no field list or layout row here to take a size from.
        if (!TypeDefOrRef(signature, &table, &type) || table != 0x02)
            return false;
        const uint32_t kStatic = 0x0010;
        // A type's fields run from its own list start to the start of the next type's, or to the
        // end of table 0x04 for the last type. As type is 1-based, type - 1 is its own row and
        // type the next one. CheckTables has ensured that the starts do not go backwards. Static
        // fields take no room in a value, so they are passed over.
        const uint32_t first = std::max(Cell(0x02, type - 1, 4), 1u);
        const uint32_t end = type < m_Rows[0x02] ? Cell(0x02, type, 4) : m_Rows[0x04] + 1;
        for (uint32_t member = first; member < end && member <= m_Rows[0x04]; ++member)
            if ((Cell(0x04, member - 1, 0) & kStatic) == 0)
                return false;
        // The layout table should hold one row a type; with more, any of
        // them may be the one the runtime finds.
        size = 1;
        // Takes the largest size given for the type: rows with 16 and 20 yield 20, and without a
        // row the single byte set above remains.
        for (uint32_t row = 0; row < m_Rows[0x0F]; ++row)
            if (Cell(0x0F, row, 2) == type && Cell(0x0F, row, 1) > size)
                size = Cell(0x0F, row, 1);
        return true;
    }

    // Goes through a body in the order it is stored: header, code, exception sections. The code
    // size from the header bounds the decoding, places the first section and limits the clauses.
    bool CheckMethodBody(uint32_t rva)
    {
        size_t header = 0;
        if (!MapRVA(rva, 1, header))
            return Fail("it is outside the file");
        size_t code = 0;
        uint32_t codeSize = 0;
        bool moreSections = false;
        // A tiny header is one byte with the code size in its upper six bits: 0x0A announces 2
        // bytes of code. It has no field for locals or flags, so moreSections stays false.
        if ((m_Data[header] & 3) == 2)
        {
            codeSize = m_Data[header] >> 2;
            code = header + 1;
        }
        else if ((m_Data[header] & 3) == 3)
        {
            // The lookup above covered a single byte; a fat header needs 12.
            if (!MapRVA(rva, 12, header))
                return Fail("its header is cut short");
            const uint16_t flags = U16(header);
            // The top four bits give the header's length in units of four bytes, and 3 stands for
            // the 12 bytes that the start of the code is computed from.
            if ((flags >> 12) != 3)
                return Fail("its header size is wrong");
            codeSize = U32(header + 4);
            const uint32_t locals = U32(header + 8);
            // A token of 0 means no locals; another one must name a row of table 0x11.
            if (locals != 0 && ((locals >> 24) != 0x11 || !TokenFits(locals)))
                return Fail("its locals signature token is out of range");
            moreSections = (flags & 0x8) != 0;
            code = header + 12;
        }
        else
            return Fail("its header kind is unknown");
        if (!Within(code, codeSize))
            return Fail("its code reaches past the end of the file");
        if (!CheckInstructions(m_Data + code, codeSize))
            return false;
        // Sections start at a multiple of four, so code that ends at 0x262 puts the first one at
        // 0x264.
        size_t section = (code + codeSize + 3) & ~size_t(3);
        while (moreSections)
        {
            if (!Within(section, 4))
                return Fail("its exception section is outside the file");
            const uint8_t kind = m_Data[section];
            const bool fat = (kind & 0x40) != 0;
            const uint32_t size = fat ? (uint32_t(m_Data[section + 1]) | (uint32_t(m_Data[section + 2]) << 8) |
                                         (uint32_t(m_Data[section + 3]) << 16))
                                      : m_Data[section + 1];
            // The size includes the section's own four-byte header. Refusing less also keeps the
            // loop moving: each round advances by at least 4, so a chain of sections ends at the
            // latest with the file.
            if ((kind & 0x3F) != 1 || size < 4 || !Within(section, size))
                return Fail("its exception section is malformed");
            // The small form has 12-byte clauses, so 28 bytes hold two of them, at 4 and 16; in
            // the fat form 28 bytes hold one.
            const uint32_t clauseSize = fat ? 24 : 12;
            for (uint32_t at = 4; at + clauseSize <= size; at += clauseSize)
            {
                const size_t clause = section + at;
                // Both forms have the same fields in the same order. The small one uses two-byte
                // offsets and one-byte lengths, which puts its handler offset at the odd position
                // 5.
                const uint32_t flags = fat ? U32(clause) : U16(clause);
                const uint32_t tryOffset = fat ? U32(clause + 4) : U16(clause + 2);
                const uint32_t tryLength = fat ? U32(clause + 8) : m_Data[clause + 4];
                const uint32_t handlerOffset = fat ? U32(clause + 12) : U16(clause + 5);
                const uint32_t handlerLength = fat ? U32(clause + 16) : m_Data[clause + 7];
                const uint32_t classToken = U32(clause + (fat ? 20 : 8));
                if (tryOffset > codeSize || tryLength > codeSize - tryOffset || handlerOffset > codeSize ||
                    handlerLength > codeSize - handlerOffset)
                    return Fail("an exception clause reaches past the code");
                // Flags of 0 mean a catch of a given type. The other kinds keep a filter's offset
                // or nothing in these four bytes, so there is no token to test.
                if (flags == 0 && !TokenFits(classToken))
                    return Fail("an exception clause's class token is out of range");
            }
            moreSections = (kind & 0x80) != 0;
            section += (size + 3) & ~uint32_t(3);
        }
        return true;
    }

    // Operand sizes of the one-byte and the two-byte (0xFE-prefixed)
    // instructions: -1 unknown, 'T' a token, 'S' a switch table, else bytes.
    static int OneByteOperand(uint8_t op)
    {
        // As integers 'S' and 'T' are 83 and 84, so they cannot be mistaken for the operand sizes
        // 0, 1, 2, 4 and 8. A wrong size here would not stay with one instruction: the decoder
        // would go on to read operand bytes as opcodes.
        if (op <= 0x0D || (op >= 0x14 && op <= 0x1E) || op == 0x25 || op == 0x26 || op == 0x2A ||
            (op >= 0x46 && op <= 0x6E) || op == 0x76 || op == 0x7A || (op >= 0x82 && op <= 0x8B) || op == 0x8E ||
            (op >= 0x90 && op <= 0xA2) || (op >= 0xB3 && op <= 0xBA) || op == 0xC3 ||
            (op >= 0xD1 && op <= 0xDC) || op == 0xDF || op == 0xE0)
            return 0;
        if ((op >= 0x0E && op <= 0x13) || op == 0x1F || (op >= 0x2B && op <= 0x37) || op == 0xDE)
            return 1;
        if (op == 0x20 || op == 0x22 || (op >= 0x38 && op <= 0x44) || op == 0xDD)
            return 4;
        if (op == 0x21 || op == 0x23)
            return 8;
        if (op == 0x45)
            return 'S';
        if (op == 0x27 || op == 0x28 || op == 0x29 || (op >= 0x6F && op <= 0x75) || op == 0x79 ||
            (op >= 0x7B && op <= 0x81) || op == 0x8C || op == 0x8D || op == 0x8F || op == 0xA3 || op == 0xA4 ||
            op == 0xA5 || op == 0xC2 || op == 0xC6 || op == 0xD0)
            return 'T';
        return -1;
    }

    // Takes the byte after the 0xFE prefix. The operands of two bytes belong to the long forms of
    // argument and local access.
    static int TwoByteOperand(uint8_t op)
    {
        if (op <= 0x05 || op == 0x0F || op == 0x11 || op == 0x13 || op == 0x14 || op == 0x17 || op == 0x18 ||
            op == 0x1A || op == 0x1D || op == 0x1E)
            return 0;
        if (op == 0x12 || op == 0x19)
            return 1;
        if (op >= 0x09 && op <= 0x0E)
            return 2;
        if (op == 0x06 || op == 0x07 || op == 0x15 || op == 0x16 || op == 0x1C)
            return 'T';
        return -1;
    }

    // The tables a token operand may name, by instruction: a method, a field,
    // a type, a user string, a stand-alone signature, or (ldtoken) any member.
    enum TokenKind
    {
        kAnyToken,
        kMethodToken,
        kFieldToken,
        kTypeToken,
        kStringToken,
        kSignatureToken
    };

    // Asked only about instructions with a 'T' operand, so the last line covers the remaining
    // ones, such as castclass and newarr. An opcode added to the 'T' lists needs a case here
    // unless it takes a type.
    static TokenKind TokenKindOf(bool twoByte, uint8_t op)
    {
        if (twoByte)
            return op == 0x06 || op == 0x07 ? kMethodToken : op == 0x15 || op == 0x16 || op == 0x1C ? kTypeToken
                                                                                                  : kAnyToken;
        if (op == 0x27 || op == 0x28 || op == 0x6F || op == 0x73)
            return kMethodToken;
        if (op == 0x29)
            return kSignatureToken;
        if (op == 0x72)
            return kStringToken;
        if (op >= 0x7B && op <= 0x80)
            return kFieldToken;
        if (op == 0xD0)
            return kAnyToken;
        return kTypeToken;
    }

    static bool TokenOfKind(uint32_t token, TokenKind kind)
    {
        // Table 0x0A refers to methods as well as fields and passes for both. A call (0x28) with
        // the token 0x04000001 fails here even when that field exists and TokenFits accepts it.
        const uint32_t table = token >> 24;
        switch (kind)
        {
        case kMethodToken: return table == 0x06 || table == 0x0A || table == 0x2B;
        case kFieldToken: return table == 0x04 || table == 0x0A;
        case kTypeToken: return table == 0x01 || table == 0x02 || table == 0x1B;
        case kStringToken: return table == 0x70;
        case kSignatureToken: return table == 0x11;
        case kAnyToken:
            return table == 0x01 || table == 0x02 || table == 0x1B || table == 0x04 || table == 0x06 ||
                   table == 0x0A || table == 0x2B;
        }
        return false;
    }

    // Decodes the method's IL: every instruction known and whole, every token
    // in range and of a table the instruction can take, every branch landing
    // on an instruction of the same body. The runtime's compiler trusts all
    // of these.
    bool CheckInstructions(const unsigned char* code, uint32_t size)
    {
        // One flag per byte of code, set where an instruction begins. Targets are compared with it
        // after the whole body is decoded, because a forward branch names an offset that has not
        // been reached yet.
        std::vector<bool> starts(size_t(size) + 1, false);
        // Holds the branch's own offset for the message and its target in 64 bits, so that a
        // target before the start or far past the end does not wrap into range.
        std::vector<std::pair<uint32_t, int64_t>> branches;
        uint32_t at = 0;
        while (at < size)
        {
            const uint32_t instruction = at;
            starts[instruction] = true;
            int operand;
            const bool twoByte = code[at] == 0xFE;
            uint8_t op;
            if (twoByte)
            {
                // The second byte must exist before it can choose the operand; the operand's own
                // length is tested further down.
                if (at + 1 >= size)
                    return Fail("an instruction is cut short");
                op = code[at + 1];
                operand = TwoByteOperand(op);
                at += 2;
            }
            else
            {
                op = code[at];
                operand = OneByteOperand(code[at++]);
            }
            if (operand < 0)
                return Fail(FormatString("an unknown instruction at offset %u", instruction));
            if (operand == 'T')
            {
                // As at does not pass size, the subtraction cannot wrap.
                if (size - at < 4)
                    return Fail("an instruction is cut short");
                const uint32_t token = uint32_t(code[at]) | (uint32_t(code[at + 1]) << 8) |
                                       (uint32_t(code[at + 2]) << 16) | (uint32_t(code[at + 3]) << 24);
                if (!TokenFits(token))
                    return Fail(FormatString("the token 0x%08X at offset %u is out of range", token, at));
                if (!TokenOfKind(token, TokenKindOf(twoByte, op)))
                    return Fail(FormatString("the token 0x%08X at offset %u names a table its instruction cannot "
                                             "take",
                                             token, at));
                at += 4;
            }
            else if (operand == 'S')
            {
                if (size - at < 4)
                    return Fail("a switch is cut short");
                const uint32_t targets = uint32_t(code[at]) | (uint32_t(code[at + 1]) << 8) |
                                         (uint32_t(code[at + 2]) << 16) | (uint32_t(code[at + 3]) << 24);
                at += 4;
                // Dividing the room that is left avoids computing targets * 4, which overflows 32
                // bits from 0x40000000 targets on.
                if (targets > (size - at) / 4)
                    return Fail("a switch is cut short");
                // Switch offsets count from the end of the whole target list: a switch at 0 with
                // two targets ends at 1 + 4 + 8 = 13, so an offset of 0 leads to 13.
                const uint32_t next = at + targets * 4;
                for (uint32_t t = 0; t < targets; ++t, at += 4)
                {
                    const int32_t offset = int32_t(uint32_t(code[at]) | (uint32_t(code[at + 1]) << 8) |
                                                   (uint32_t(code[at + 2]) << 16) | (uint32_t(code[at + 3]) << 24));
                    branches.emplace_back(instruction, int64_t(next) + offset);
                }
            }
            else
            {
                if (size - at < uint32_t(operand))
                    return Fail("an instruction is cut short");
                // Branches: 1-byte offsets (br.s .. blt.un.s, leave.s) and
                // 4-byte ones (br .. blt.un, leave), counted from the next one.
                const bool shortBranch = !twoByte && ((op >= 0x2B && op <= 0x37) || op == 0xDE);
                const bool longBranch = !twoByte && ((op >= 0x38 && op <= 0x44) || op == 0xDD);
                // Here at stands on the operand, hence the added 1 or 4. A br.s at offset 10 with
                // the operand 0xFE has at = 11 and leads to 11 + 1 - 2 = 10, back to itself.
                if (shortBranch)
                    branches.emplace_back(instruction, int64_t(at) + 1 + int8_t(code[at]));
                else if (longBranch)
                    branches.emplace_back(instruction,
                                          int64_t(at) + 4 +
                                              int32_t(uint32_t(code[at]) | (uint32_t(code[at + 1]) << 8) |
                                                      (uint32_t(code[at + 2]) << 16) | (uint32_t(code[at + 3]) << 24)));
                at += uint32_t(operand);
            }
        }
        for (const auto& branch : branches)
        {
            // The range comes first because the target then indexes starts. A target equal to size
            // is refused too, as no instruction begins there.
            if (branch.second < 0 || branch.second >= int64_t(size) || !starts[size_t(branch.second)])
                return Fail(FormatString("the branch at offset %u leads outside its instructions", branch.first));
        }
        return true;
    }

    const unsigned char* m_Data;
    size_t m_Size;
    std::vector<Section> m_Sections;
    // A file offset; the offsets in the stream headers are added to it.
    size_t m_Metadata = 0;
    uint32_t m_MetadataSize = 0;
    Heap m_TableStream, m_Strings, m_UserStrings, m_Guids, m_Blobs;
    uint8_t m_HeapSizes = 0;
    uint32_t m_Rows[kTableCount] = {};
    int m_RowSize[kTableCount] = {};
    // Start of each table's first row, inside the table stream.
    const unsigned char* m_TableData[kTableCount] = {};
    std::string m_Problem;
    // Generic parameters per type row, counted at the first generic instance.
    mutable std::vector<int> m_TypeArity;
};
} // namespace

// Overwrites problem either way, with the reason on failure and an empty string on success. Input
// shorter than 0x40 bytes, even of size 0, fails before data is read.
bool CheckAssemblyMetadata(const unsigned char* data, size_t size, std::string& problem)
{
    Checker checker(data, size);
    return checker.Run(problem);
}
