#include <gtest/gtest.h>

#include <cstring>

#include <dirent.h>

#include <string>
#include <vector>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Mono/AssemblyMetadataCheck.h"

namespace
{
std::vector<std::string> AssembliesIn(const std::string& folder)
{
    std::vector<std::string> paths;
    if (DIR* directory = opendir(folder.c_str()))
    {
        while (dirent* entry = readdir(directory))
        {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dll") == 0)
                paths.push_back(JoinPath(folder, name));
        }
        closedir(directory);
    }
    return paths;
}

bool Check(const std::string& bytes, std::string& problem)
{
    return CheckAssemblyMetadata(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), problem);
}

// Every assembly the runtime ships and every one this build compiles passes:
// the check refuses only damage.
TEST(AssemblyMetadataCheckTest, AcceptsTheClassLibrariesAndTheBuiltAssemblies)
{
    std::vector<std::string> paths = AssembliesIn("/usr/lib/mono/4.5");
    const std::vector<std::string> built = AssembliesIn(JoinPath(ARDYN_MANAGED_TEST_DATA_FOLDER, "Managed"));
    paths.insert(paths.end(), built.begin(), built.end());
    ASSERT_GT(paths.size(), 9u);
    for (const std::string& path : paths)
    {
        std::string bytes;
        ASSERT_TRUE(ReadFileToString(path, bytes)) << path;
        std::string problem;
        EXPECT_TRUE(Check(bytes, problem)) << path << ": " << problem;
    }
}

uint32_t u32At(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, &bytes[at], 4);
    return value;
}

TEST(AssemblyMetadataCheckTest, RefusesDamageOfTheHeadersStreamsAndTablesWithItsReason)
{
    std::string good;
    ASSERT_TRUE(ReadFileToString(JoinPath(ARDYN_MANAGED_TEST_DATA_FOLDER, "Managed/ArdynEngine.dll"), good));
    const size_t metadata = good.find("BSJB");
    const size_t guid = good.find("#GUID", metadata);
    ASSERT_NE(guid, std::string::npos);
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    auto with = [&good](size_t at, const std::string& replacement) {
        std::string bytes = good;
        bytes.replace(at, replacement.size(), replacement);
        return bytes;
    };
    // The type table's field lists: the engine assembly has small heaps and
    // tables, so its rows are Module 10 bytes, TypeRef 6, TypeDef 14 (the
    // field list at 10).
    const size_t tables = good.find(std::string("#~\0\0", 4), metadata);
    ASSERT_NE(tables, std::string::npos);
    uint32_t tablesOffset = 0;
    std::memcpy(&tablesOffset, &good[tables - 8], 4);
    const size_t stream = metadata + tablesOffset;
    ASSERT_EQ(0, good[stream + 6]) << "heap sizes";
    uint64_t valid = 0;
    std::memcpy(&valid, &good[stream + 8], 8);
    ASSERT_EQ(0x7u, valid & 0x7u) << "module, type reference and type tables";
    uint32_t typeRefs = 0;
    std::memcpy(&typeRefs, &good[stream + 24 + 4], 4);
    int present = 0;
    for (int table = 0; table < 64; ++table)
        present += int((valid >> table) & 1u);
    const size_t secondTypeFieldList = stream + 24 + 4 * size_t(present) + 10 + 6 * size_t(typeRefs) + 14 + 10;
    uint16_t thirdTypeFieldList = 0;
    std::memcpy(&thirdTypeFieldList, &good[secondTypeFieldList + 14], 2);
    ASSERT_GT(thirdTypeFieldList, 1);
    const uint16_t later = uint16_t(thirdTypeFieldList + 1);
    // Then the field table (6-byte rows: flags, name, signature) and the
    // method table (14-byte rows, the signature at 10).
    uint32_t types = 0, fields = 0;
    std::memcpy(&types, &good[stream + 24 + 8], 4);
    std::memcpy(&fields, &good[stream + 24 + 12], 4);
    ASSERT_EQ(0x57u, valid & 0x7Fu) << "no field or method indirection, no field RVA";
    const size_t firstField = secondTypeFieldList - 10 - 14 + 14 * size_t(types);
    const size_t firstMethod = firstField + 6 * size_t(fields);
    uint16_t fieldFlags = 0;
    std::memcpy(&fieldFlags, &good[firstField], 2);
    const uint16_t withData = uint16_t(fieldFlags | 0x0100);
    const std::string methodSignature = good.substr(firstMethod + 10, 2);
    // A field of a class type: its signature is 0x06 0x12 and a one-byte
    // coded index, whose low two bits pick the table (3 picks none).
    const size_t blobHeader = good.find(std::string("#Blob\0", 6), metadata);
    ASSERT_NE(blobHeader, std::string::npos);
    const size_t blobs = metadata + u32At(good, blobHeader - 8);
    size_t classTypeIndex = 0;
    for (uint32_t row = 0; row < fields && classTypeIndex == 0; ++row)
    {
        const size_t blob = blobs + (uint8_t(good[firstField + 6 * row + 4]) | (uint8_t(good[firstField + 6 * row + 5]) << 8));
        if (good[blob] == 3 && good[blob + 1] == 0x06 && good[blob + 2] == 0x12 && (uint8_t(good[blob + 3]) & 0x80) == 0)
            classTypeIndex = blob + 3;
    }
    ASSERT_NE(classTypeIndex, 0u);
    const std::string noTable(1, char(uint8_t(good[classTypeIndex]) | 3));
    // The value of an attribute without arguments: its length, the prolog
    // 0x0001 and no named arguments.
    const size_t attributeValue = good.find(std::string("\x04\x01\x00\x00\x00", 5), blobs);
    ASSERT_NE(attributeValue, std::string::npos);
    // A field of a generic instance with two arguments: 0x06 0x15 0x12, the
    // referenced type, 2, string, int.
    size_t genericPair = good.find(std::string("\x06\x15\x12", 3), blobs);
    while (genericPair != std::string::npos && good[genericPair + 4] != 2)
        genericPair = good.find(std::string("\x06\x15\x12", 3), genericPair + 1);
    ASSERT_NE(genericPair, std::string::npos);

    // The code of the first method with a tiny body of 7 to 120 bytes.
    auto u32 = [&good](size_t at) {
        uint32_t value = 0;
        std::memcpy(&value, &good[at], 4);
        return value;
    };
    const size_t pe = u32(0x3C);
    const size_t sections = pe + 24 + (uint8_t(good[pe + 20]) | (uint8_t(good[pe + 21]) << 8));
    const int sectionCount = uint8_t(good[pe + 6]) | (uint8_t(good[pe + 7]) << 8);
    auto fileOffset = [&](uint32_t rva) -> size_t {
        for (int i = 0; i < sectionCount; ++i)
        {
            const size_t header = sections + 40 * size_t(i);
            const uint32_t address = u32(header + 12), rawSize = u32(header + 16), raw = u32(header + 20);
            if (rva >= address && rva < address + rawSize)
                return raw + (rva - address);
        }
        return 0;
    };
    uint32_t methods = 0;
    std::memcpy(&methods, &good[stream + 24 + 16], 4);
    size_t code = 0, codeSize = 0;
    for (uint32_t row = 0; row < methods && code == 0; ++row)
    {
        const uint32_t rva = u32(firstMethod + 14 * size_t(row));
        const size_t body = rva != 0 ? fileOffset(rva) : 0;
        if (body != 0 && (good[body] & 3) == 2 && (uint8_t(good[body]) >> 2) >= 7 && (uint8_t(good[body]) >> 2) <= 120)
            code = body + 1, codeSize = uint8_t(good[body]) >> 2;
    }
    ASSERT_NE(code, 0u);
    auto withCode = [&](const std::string& instructions) {
        std::string replaced = instructions;
        replaced.resize(codeSize, '\0'); // nop
        return with(code, replaced);
    };

    // A stand-alone signature with one local of a value or reference type
    // (length 5: kind, count 1, element type, two-byte type token), found
    // by walking the blob heap from its first entry.
    const uint32_t blobsSize = u32(blobHeader - 4);
    size_t oneLocal = 0;
    for (uint32_t at = 1; at < blobsSize && oneLocal == 0;)
    {
        const uint8_t lead = uint8_t(good[blobs + at]);
        const uint32_t header = (lead & 0x80) == 0 ? 1 : (lead & 0xC0) == 0x80 ? 2 : 4;
        auto byte = [&](uint32_t i) { return uint32_t(uint8_t(good[blobs + at + i])); };
        const uint32_t length = header == 1 ? lead
                                : header == 2
                                    ? ((lead & 0x3Fu) << 8) | byte(1)
                                    : ((lead & 0x1Fu) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
        const std::string entry = good.substr(blobs + at, 4);
        if (entry == std::string("\x05\x07\x01\x11", 4) || entry == std::string("\x05\x07\x01\x12", 4))
            oneLocal = blobs + at;
        at += header + length;
    }
    ASSERT_NE(oneLocal, 0u);

    const Case cases[] = {
        {"empty", "", "not a PE file"},
        {"a type's fields start after the next type's",
         with(secondTypeFieldList, std::string(reinterpret_cast<const char*>(&later), 2)),
         "row 3 of its table 0x02 starts its list (column 5) before the row above"},
        {"a field whose signature is a method's", with(firstField + 4, methodSignature),
         "the signature of field 1 is not a field signature"},
        {"a field of a type whose coded index names no table", with(classTypeIndex, noTable),
         "names a type it cannot hold"},
        {"an instance of a two-parameter type with one argument", with(genericPair + 4, std::string("\x01", 1)),
         "names a type it cannot hold"},
        {"an attribute value without its prolog", with(attributeValue + 1, std::string("\x02", 1)),
         "does not start as one"},
        {"a field that says it has initial data", with(firstField, std::string(reinterpret_cast<const char*>(&withData), 2)),
         "field 1 says it has initial data but has none"},
        {"a branch past the end of its method", withCode(std::string("\x2B\x7F", 2)),
         "the branch at offset 0 leads outside its instructions"},
        {"a branch into the middle of an instruction", withCode(std::string("\x2B\x01\x20\x00\x00\x00\x00", 7)),
         "the branch at offset 0 leads outside its instructions"},
        {"a call of a type", withCode(std::string("\x28\x01\x00\x00\x01", 5)),
         "the token 0x01000001 at offset 1 names a table its instruction cannot take"},
        {"a local signature that counts more locals than it holds", with(oneLocal + 2, "\x11"),
         "the signature of stand-alone signature"},
        {"cut short", good.substr(0, 200), "optional header is cut short"},
        // The runtime reads a debug directory's entries wherever its size says.
        {"a debug directory of a huge size at address 0",
         with(pe + 24 + 96 + 6 * 8, std::string("\0\0\0\0\xff\xff\xff\xfc", 8)),
         "its debug directory is outside the file"},
        {"no metadata signature", with(metadata, "XSJB"), "metadata signature is wrong"},
        {"the GUID heap renamed", with(guid, "#GUIX"), "no GUID heap"},
        {"the file ends inside the metadata", good.substr(0, metadata + 64), "a section reaches past the end"},
    };
    for (const Case& test : cases)
    {
        std::string problem;
        EXPECT_FALSE(Check(test.bytes, problem)) << test.name;
        EXPECT_NE(problem.find(test.reason), std::string::npos) << test.name << ": " << problem;
    }
}

// The sprite kit's assembly gives fields initial data: fixed-size blocks, a
// value type of its own with a layout row (packing 1, the block's size, the
// type) each. The runtime copies as many bytes as the type's size says.
TEST(AssemblyMetadataCheckTest, RefusesInitialDataItsFieldsTypeCannotHoldOrTheFileDoesNotHold)
{
    std::string good;
    ASSERT_TRUE(ReadFileToString(JoinPath(ARDYN_MANAGED_TEST_DATA_FOLDER, "Managed/SpriteKit.dll"), good));
    std::string problem;
    ASSERT_TRUE(Check(good, problem)) << problem;
    auto u16At = [&good](size_t at) { return uint16_t(uint8_t(good[at]) | (uint8_t(good[at + 1]) << 8)); };
    // The layout table: rows of 8 bytes, packing 1, a small size, types in
    // ascending order.
    size_t layout = 0;
    for (size_t at = 0; at + 16 <= good.size() && layout == 0; ++at)
    {
        if (u16At(at) == 1 && u16At(at + 8) == 1 && u32At(good, at + 2) - 1 < 4096 && u32At(good, at + 10) - 1 < 4096 &&
            u16At(at + 6) != 0 && u16At(at + 14) > u16At(at + 6))
            layout = at;
    }
    ASSERT_NE(layout, 0u);
    // The signature of a field of the first block's type: 0x06, value type,
    // the type's coded index (two bytes for the kit's type count).
    const uint32_t coded = uint32_t(u16At(layout + 6)) << 2;
    ASSERT_GE(coded, 0x80u);
    const std::string valueTypeField = std::string("\x04\x06\x11", 3) + char(0x80 | (coded >> 8)) + char(coded & 0xFF);
    const size_t signature = good.find(valueTypeField);
    ASSERT_NE(signature, std::string::npos);

    struct Case
    {
        const char* name;
        size_t at;
        std::string replacement;
        const char* reason;
    };
    const Case cases[] = {
        {"a block larger than the file", layout + 2, std::string("\x00\x00\xFF\x00", 4), "is outside the file"},
        {"a block of a class type", signature + 2, "\x12", "of a type that cannot hold it"},
        {"a block of a string", signature + 2, "\x0E", "of a type that cannot hold it"},
    };
    for (const Case& test : cases)
    {
        std::string bytes = good;
        bytes.replace(test.at, test.replacement.size(), test.replacement);
        EXPECT_FALSE(Check(bytes, problem)) << test.name;
        EXPECT_NE(problem.find(test.reason), std::string::npos) << test.name << ": " << problem;
    }
}
} // namespace
