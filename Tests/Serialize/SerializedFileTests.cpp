/*
 * Checks which serialized files the reader opens and which it refuses, by building them from a
 * RawFile description. A test starts from a valid description, edits some fields, calls Build, and
 * usually hands the bytes to the fixture's Open, which writes them to disk and opens them for
 * reading. It then looks at the success flag, the object and external tables, the objects
 * ReadObject creates, or the captured log. Open also records the path in m_Path, which many
 * expected messages quote, so such a message has to be composed after the Open call it belongs to.
 */
#include <memory>

#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Serialize/SerializedFileTestSupport.h"

using namespace FileTests;

namespace
{
class SerializedFileTest : public PersistentManagerTest
{
protected:
    // Writes the bytes to a file and opens it as a serialized file.
    std::unique_ptr<SerializedAssetFile> Open(const std::vector<unsigned char>& bytes, bool& ok,
                                              const std::string& name = "file.assets")
    {
        // Stored before the file is opened, so the expected message is right on a refusal too.
        // Calls with the same name share one path; a test that keeps an earlier file open has to
        // pass another name.
        m_Path = PathOf(name);
        WriteBytes(m_Path, bytes);
        auto file = std::make_unique<SerializedAssetFile>();
        // The file object is returned even when ok is false, so callers check ok before they use
        // its tables.
        ok = file->InitializeRead(m_Path, nullptr, SerializedAssetFile::kFileCacheBlockSize, 2, 0);
        return file;
    }

    std::string CorruptionMessage() const { return "Failed to read file '" + m_Path + "' because it is corrupted."; }

    // The valid starting point of most tests: path IDs 1 and 2 in ascending order, the first with
    // three bytes of pixels and the second without. Edits through objects[0] and objects[1] rely
    // on this order.
    RawFile TwoTextures()
    {
        RawFile raw;
        raw.Add(1, ClassID::Texture2D, TextureBytes("first", 16, 0, 0, {1, 2, 3}));
        raw.Add(2, ClassID::Texture2D, TextureBytes("second", 32, 0, 1));
        return raw;
    }

    std::string m_Path;
};

// One way to spoil a valid file: breakIt edits the description before Build turns it into bytes,
// and what names the case in a failure's trace.
struct BrokenHeader
{
    const char* what;
    std::function<void(RawFile&)> breakIt;
};
} // namespace

TEST_F(SerializedFileTest, HeadersTablesAndObjectsThatDoNotFitTheFileAreRefused)
{
    // Each edit is applied to a fresh TwoTextures, so the cases do not add up. Path ID 0 behind 1
    // breaks the ascending order, and 1 behind 1 is refused as well: IDs have to increase
    // strictly.
    const BrokenHeader cases[] = {
        {"data offset past the file size", [](RawFile& raw) { raw.dataOffset = 100000; }},
        {"file size past the stream", [](RawFile& raw) { raw.fileSize = 100000; }},
        {"metadata size marked invalid", [](RawFile& raw) { raw.metadataSize = 0xFFFFFFFF; }},
        {"metadata reaching past the file", [](RawFile& raw) { raw.metadataSize = 5000; }},
        {"metadata cut short", [](RawFile& raw) { raw.metadataSize = 30; }},
        {"version 1", [](RawFile& raw) { raw.version = 1; }},
        {"version 10", [](RawFile& raw) { raw.version = 10; }},
        {"endianness byte 2", [](RawFile& raw) { raw.endianness = 2; }},
        {"object past the file size", [](RawFile& raw) { raw.objects[1].start = 200; }},
        {"negative object size", [](RawFile& raw) { raw.objects[0].size = -4; }},
        {"negative object start", [](RawFile& raw) { raw.objects[0].start = -8; }},
        {"object count beyond the metadata", [](RawFile& raw) { raw.objectCount = 0x10000000; }},
        {"negative object count", [](RawFile& raw) { raw.objectCount = -1; }},
        {"path IDs out of order", [](RawFile& raw) { raw.objects[1].pathID = 0; }},
        {"a path ID twice", [](RawFile& raw) { raw.objects[1].pathID = 1; }},
        {"version 8 without metadata", [](RawFile& raw) {
             raw.version = 8;
             raw.metadataSize = 0;
         }},
        {"version 8 metadata larger than the file", [](RawFile& raw) {
             raw.version = 8;
             raw.metadataSize = 100000;
         }},
    };
    for (const BrokenHeader& broken : cases)
    {
        SCOPED_TRACE(broken.what);
        RawFile raw = TwoTextures();
        broken.breakIt(raw);
        // A new capture for each case, so the count of one covers this file alone and also rules
        // out a second report of the same failure.
        EngineLogCapture log;
        // Starts as the opposite of the expected result, so the check passes only on a value that
        // Open has written.
        bool ok = true;
        auto file = Open(raw.Build(), ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(1, log.Count(CorruptionMessage()));
    }

    // A file shorter than its header.
    EngineLogCapture log;
    bool ok = true;
    auto file = Open(std::vector<unsigned char>(12, 0), ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(1, log.Count(CorruptionMessage()));
}

TEST_F(SerializedFileTest, ObjectsEndingExactlyAtTheFileSizeAreAcceptedAndPlacedAfterTheDataOffset)
{
    RawFile raw = TwoTextures();
    const std::vector<unsigned char> bytes = raw.Build();
    EngineLogCapture log;
    bool ok = false;
    auto file = Open(bytes, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(0, log.EntryCount());

    // The header stores the data offset big-endian in bytes 12 to 15, so it is put together by
    // hand: the bytes 0, 0, 1, 0 would give 256.
    const uint32_t dataOffset = (uint32_t(bytes[12]) << 24) | (uint32_t(bytes[13]) << 16) |
                                (uint32_t(bytes[14]) << 8) | uint32_t(bytes[15]);
    const auto& table = file->GetObjectTable();
    ASSERT_EQ(2u, table.size());
    EXPECT_EQ(dataOffset, table[0].byteStart);
    // Table positions count from the start of the file, not from the data offset. The last
    // object's end equals the file size here, which is the largest end the reader accepts.
    EXPECT_EQ(bytes.size(), size_t(table[1].byteStart) + size_t(table[1].byteSize));
    EXPECT_EQ(9, file->GetTargetPlatform());
    EXPECT_EQ(ClassID::Texture2D, file->GetClassID(2));
    // A path ID without an entry answers -1.
    EXPECT_EQ(-1, file->GetClassID(3));
}

TEST_F(SerializedFileTest, Version8KeepsItsMetadataAtTheEndAndLimitsObjectsToTheBytesBefore)
{
    RawFile raw = TwoTextures();
    raw.version = 8;
    raw.externals = {"sharedassets0.assets"};
    bool ok = false;
    auto file = Open(raw.Build(), ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(2u, file->GetObjectTable().size());
    // Position 20 puts the first object ahead of the tables, where the metadata would otherwise
    // be.
    EXPECT_EQ(20u, file->GetObjectTable()[0].byteStart);
    ASSERT_EQ(1, file->GetExternalCount());
    EXPECT_EQ("sharedassets0.assets", file->GetExternalRef(0).path);

    Object* object = nullptr;
    file->ReadObject(1, 1000002, kCreateObjectDefault, true, &object);
    ASSERT_NE(nullptr, object);
    Texture2D& texture = *static_cast<Texture2D*>(object);
    EXPECT_STREQ("first", texture.GetName());
    EXPECT_EQ(16, texture.m_Width);
    EXPECT_EQ((std::vector<unsigned char>{1, 2, 3}), texture.m_Pixels);
    EXPECT_TRUE(texture.IsPersistent());

    // The last object may end at file size - metadata size, not one byte later.
    RawFile pastLimit = TwoTextures();
    pastLimit.version = 8;
    // The extra byte reaches into the metadata but is still inside the file, so a check against
    // the file size alone would let it through.
    pastLimit.objects[1].size = int64_t(pastLimit.objects[1].data.size()) + 1;
    EngineLogCapture log;
    // The first file is still open, so this one is written under its own name.
    auto refused = Open(pastLimit.Build(), ok, "past.assets");
    EXPECT_FALSE(ok);
    EXPECT_EQ(1, log.Count(CorruptionMessage()));
}

TEST_F(SerializedFileTest, LongPathIDsKeepTheirLowWordAndClass1012IsRead1011)
{
    RawFile raw;
    raw.longPathIDs = 1;
    // As 64-bit numbers the two IDs descend, 4294967301 before 7, but their low words 5 and 7
    // ascend. The file is accepted, so the order that counts is that of the shortened IDs.
    raw.Add((int64_t(1) << 32) | 5, 1012, TextureBytes("a", 1, 0, 0));
    raw.Add(7, 1013, TextureBytes("b", 1, 0, 0));
    // The type ID is set apart from the class given to Add, because 1012 has to become 1011 in
    // both fields while 1013 stays as it is in both.
    raw.objects[0].typeID = 1012;
    raw.objects[1].typeID = 1013;
    bool ok = false;
    auto file = Open(raw.Build(), ok);
    ASSERT_TRUE(ok);
    const auto& table = file->GetObjectTable();
    ASSERT_EQ(2u, table.size());
    EXPECT_EQ(5, table[0].pathID);
    EXPECT_EQ(1011, table[0].classID);
    EXPECT_EQ(1011, table[0].typeID);
    EXPECT_EQ(7, table[1].pathID);
    EXPECT_EQ(1013, table[1].classID);
    EXPECT_EQ(1013, table[1].typeID);
}

TEST_F(SerializedFileTest, OnlyTheEngineVersionOrAReleaseSuffixOfOnePasses)
{
    // Without a line break only the exact text 4.5.2f1 passes; one trailing space is enough to
    // fail. With a line break the part behind it decides: a lone 1 passes whatever stands before
    // it, while 12 or nothing fails even behind the right version.
    const struct
    {
        const char* version;
        bool passes;
    } cases[] = {
        {"4.5.2f1", true},  {"4.5.2f2", false},       {"4.5.2", false},      {"", false},
        {"4.5.2f1 ", false}, {"3.0.0\n1", true},      {"anything\n1", true}, {"4.5.2f1\n12", false},
        {"4.5.2f1\n", false},
    };
    int index = 0;
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.version);
        RawFile raw = TwoTextures();
        raw.engineVersion = test.version;
        EngineLogCapture log;
        bool ok = !test.passes;
        auto file = Open(raw.Build(), ok, "version" + std::to_string(index++) + ".assets");
        EXPECT_EQ(test.passes, ok);
        // Built after Open, since m_Path changes with each case's file name.
        const std::string message = "Invalid serialized file version. File: \"" + m_Path +
                                    "\". Expected version: 4.5.2f1. Actual version: " + test.version + ".";
        EXPECT_EQ(test.passes ? 0 : 1, log.Count(message));
    }

    // A file without objects is not checked; neither is a built-in resource
    // file.
    RawFile empty;
    empty.engineVersion = "1.0";
    bool ok = false;
    auto file = Open(empty.Build(), ok, "empty.assets");
    EXPECT_TRUE(ok);

    RawFile builtin = TwoTextures();
    builtin.engineVersion = "1.0";
    WriteBytes(PathOf("builtin"), builtin.Build());
    SerializedAssetFile builtinFile;
    // Opened directly because the fixture's Open passes 0 as the last argument, and the flag in
    // that place is what turns the version check off.
    EXPECT_TRUE(builtinFile.InitializeRead(PathOf("builtin"), nullptr, 7168, 2, kTransferBuiltinResources));

    // Files older than version 7 carry no version at all, so their objects
    // fail the check.
    RawFile old = TwoTextures();
    old.version = 6;
    // ok still holds true from the empty file, so the refusal has to be written by this call.
    auto oldFile = Open(old.Build(), ok, "old.assets");
    EXPECT_FALSE(ok);
}

TEST_F(SerializedFileTest, TypeTreesByteSwappedFilesAndOtherPlatformsAreRefusedWithTheirReason)
{
    RawFile withTypeTrees = TwoTextures();
    withTypeTrees.typeTreeCount = 1;
    EngineLogCapture log;
    bool ok = true;
    auto first = Open(withTypeTrees.Build(), ok, "typetrees.assets");
    EXPECT_FALSE(ok);
    EXPECT_EQ(1, log.Count("The file '" + m_Path +
                           "' can not be loaded because it contains type trees, which this player does not read."));

    RawFile swapped = TwoTextures();
    swapped.endianness = 1;
    auto second = Open(swapped.Build(), ok, "swapped.assets");
    EXPECT_FALSE(ok);
    EXPECT_EQ(1, log.Count("The file '" + m_Path +
                           "' can not be loaded because it was written in big-endian byte order, which this player "
                           "does not read."));

    RawFile otherPlatform = TwoTextures();
    otherPlatform.platform = 13;
    auto third = Open(otherPlatform.Build(), ok, "platform.assets");
    EXPECT_FALSE(ok);
    EXPECT_EQ(1, log.Count("The file can not be loaded because it was created for another build target that is not "
                           "compatible with this platform.\nPlease make sure to build asset bundles using the build "
                           "target platform that it is used by.\nFile's Build target is: 13\n"));
    // m_Path names platform.assets by now, so this counts that file's line only: the wrong
    // platform is reported with its reason and also as corruption.
    EXPECT_EQ(1, log.Count(CorruptionMessage()));
}

TEST_F(SerializedFileTest, AnObjectWhoseStoredSizeDiffersFromWhatItsClassReadIsReportedAndKept)
{
    RawFile raw;
    dynamic_array<unsigned char> longer = TextureBytes("long", 3, 0, 0);
    // Eight bytes more than the class reads: 24 of the 32 stored bytes are used, and the object is
    // still created.
    for (int i = 0; i < 8; ++i)
        longer.push_back(0);
    raw.Add(1, ClassID::Texture2D, std::move(longer));
    // Cut inside the pixel count: the rest reads as zeros.
    dynamic_array<unsigned char> shorter = TextureBytes("short", 5, 0, 0);
    // The whole texture takes 28 bytes. Without the last four the file stores 24, so the read ends
    // four bytes beyond the object's data.
    shorter.resize_uninitialized(shorter.size() - 4);
    raw.Add(2, ClassID::Texture2D, std::move(shorter));
    bool ok = false;
    auto file = Open(raw.Build(), ok);
    ASSERT_TRUE(ok);

    EngineLogCapture log;
    Object* longObject = nullptr;
    file->ReadObject(1, 1000002, kCreateObjectDefault, true, &longObject);
    ASSERT_NE(nullptr, longObject);
    EXPECT_EQ(3, static_cast<Texture2D*>(longObject)->m_Width);
    EXPECT_EQ(1, log.Count("Mismatched serialization in the builtin class 'Texture2D'. (Read 24 bytes but expected "
                           "32 bytes)"));

    Object* shortObject = nullptr;
    file->ReadObject(2, 1000004, kCreateObjectDefault, true, &shortObject);
    ASSERT_NE(nullptr, shortObject);
    EXPECT_EQ(5, static_cast<Texture2D*>(shortObject)->m_Width);
    EXPECT_TRUE(static_cast<Texture2D*>(shortObject)->m_Pixels.empty());
    EXPECT_EQ(1, log.Count("[Position out of bounds!"));
    EXPECT_EQ(1, log.Count("Mismatched serialization in the builtin class 'Texture2D'. (Read 28 bytes but expected "
                           "24 bytes)"));
}

TEST_F(SerializedFileTest, DestroyedAndUncreatableObjectsAreNotListedAndMarkingInsertsMissingEntries)
{
    RawFile raw = TwoTextures();
    raw.objects[0].destroyed = 1;
    raw.Add(3, 1011, TextureBytes("unknown class", 1, 0, 0));
    // A Mesh without a single byte is listed all the same, while class 1011 is not: listing goes
    // by the class and the destroyed mark, not by the content.
    raw.Add(6, ClassID::Mesh, dynamic_array<unsigned char>(kMemTempAllocId));
    bool ok = false;
    auto file = Open(raw.Build(), ok);
    ASSERT_TRUE(ok);

    std::vector<int> listed;
    file->ListObjects(listed);
    EXPECT_EQ((std::vector<int>{2, 6}), listed);
    EXPECT_FALSE(file->IsAvailable(1));
    EXPECT_TRUE(file->IsAvailable(2));

    Object* nothing = nullptr;
    file->ReadObject(1, 1000002, kCreateObjectDefault, true, &nothing);
    EXPECT_EQ(nullptr, nothing);

    // An existing entry is marked in place and answers true. A path ID without one answers false
    // and gets an entry, so the table grows from 1, 2, 3, 6 to 1, 2, 3, 4, 6, with the new entry
    // at index 3 to keep the order.
    EXPECT_TRUE(file->MarkDestroyed(2));
    EXPECT_FALSE(file->MarkDestroyed(4));
    EXPECT_FALSE(file->IsAvailable(4));
    const auto& table = file->GetObjectTable();
    ASSERT_EQ(5u, table.size());
    EXPECT_EQ(4, table[3].pathID);
    EXPECT_EQ(1, table[3].destroyed);
    EXPECT_EQ(0u, table[3].byteStart);
}

TEST_F(SerializedFileTest, AddingAnExternalAnswersItsLocalFileID)
{
    RawFile raw = TwoTextures();
    raw.externals = {"first.assets"};
    bool ok = false;
    auto file = Open(raw.Build(), ok);
    ASSERT_TRUE(ok);
    SerializedExternalReference reference;
    reference.path = "second.assets";
    // File IDs count from 1 while GetExternalRef takes an index from 0: the external already in
    // the file is ID 1 at index 0, the added one ID 2 at index 1.
    EXPECT_EQ(2, file->AddExternalRef(reference));
    EXPECT_EQ("second.assets", file->GetExternalRef(1).path);
}
