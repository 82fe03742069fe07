/*
 * Runs web requests end to end against a loopback HTTP server, and checks when an archive's stream
 * appears, which files it hands on and what ends up in the download cache. The fixture puts its
 * own folders, persistent manager and cache provider in place before a test and clears them
 * afterwards. RunUntil polls the connections and decompressors, so the tests move a request
 * forward by waiting for a condition through it. ServeInPieces and the gate let a test decide how
 * many bytes the client has at the moment of a check.
 */
#include "Classes/Ardyn/WWWConnection.h"
#include "Runtime/Core/Files/ApplicationPaths.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Streams/PersistentManagerInterface.h"
#include "Runtime/Serialize/AssetBundleCache.h"
#include "Runtime/Serialize/WWW.h"
#include "Tests/Core/FilesTestFolder.h"
#include "Tests/Core/WebArchiveBuilder.h"
#include "Tests/Web/LoopbackHttpServer.h"
#include "Tests/Web/WebTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Keeps the path of each file handed over, in order, and reports success without looking at the
// data, so that a test can compare names and order.
class RecordingPersistentManager : public IPersistentManager
{
public:
    void Lock() override {}
    void Unlock() override {}
    // Answers from the recorded list, so a path counts as loaded from the moment
    // LoadFileFromStream took it.
    bool IsStreamLoaded(const std::string& path) override
    {
        for (const std::string& file : files)
            if (file == path)
                return true;
        return false;
    }
    bool LoadFileFromStream(const std::string& path, uint8_t**, uint32_t, uint32_t) override
    {
        files.push_back(path);
        return true;
    }
    std::vector<std::string> files;
};

std::vector<ArchiveFile> Files()
{
    // Random contents hardly shrink under LZMA, so the compressed archive too is far longer than
    // the 5 + 20 + 3 * 700 = 2125 bytes covered by the first test's pieces.
    return {{"CAB-level", RandomBytes(40000, 3)}, {"CAB-shared", RandomBytes(9000, 4)}};
}

std::string ArchiveText(const std::vector<ArchiveFile>& files, bool compressed)
{
    ArchiveLayout layout;
    layout.compressed = compressed;
    layout.blockEnds = FileEndOffsets(files);
    layout.blocksRequired = uint32_t(files.size());
    const Bytes data = BuildDataSection(files);
    const Bytes archive = BuildWebArchive(layout, compressed ? LzmaCompress(data) : data);
    return std::string(archive.begin(), archive.end());
}

// Serves the bytes in the given pieces, each after the test lets it go.
void ServeInPieces(LoopbackHttpServer& server, const std::string& path, const std::string& bytes,
                   const std::vector<size_t>& pieces, Gate& gate)
{
    // The handler keeps its own copies of bytes and pieces, because it runs after the caller's
    // locals may be gone. The gate is held by reference and has to outlive the server.
    server.Handle(path,
                  [bytes, pieces, &gate](const RecordedRequest&, ServerConnection& connection)
                  {
                      // The full length is promised at once, so the client can tell that the
                      // response is unfinished while pieces are held back.
                      connection.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(bytes.size()) +
                                      "\r\n\r\n");
                      size_t offset = 0;
                      for (size_t piece : pieces)
                      {
                          // The wait is bounded: when a test ends early and no pass comes, the
                          // handler gives up after 3 seconds instead of blocking on.
                          if (!gate.Wait(3.0))
                              return;
                          connection.Send(bytes.substr(offset, piece));
                          offset += piece;
                      }
                      // What the pieces leave over needs one more pass. Pieces of 1, 1000 and 1000
                      // out of 5000 bytes leave 2999, so that test passes the gate four times.
                      if (offset < bytes.size() && gate.Wait(3.0))
                          connection.Send(bytes.substr(offset));
                  });
}

// GoogleTest makes a new fixture for each test, so members start fresh. The hooks set in SetUp are
// shared by the whole process and have to be undone in TearDown.
class WWWWebArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Keeps a proxy configured in the environment from taking the loopback requests; the 1
        // overwrites a value that is already set.
        setenv("no_proxy", "127.0.0.1", 1);
        InstallPlatformWWW();
        SetWebRequestTimeout(5.0);
        SetIPersistentManager(&manager);
        SetApplicationFoldersOverride(folder / "bundle", folder / "documents", folder / "caches");
        SetCurrentCacheProvider([]() -> ICache* { return &GetCachingManager().GetCurrentCache(); });
    }
    void TearDown() override
    {
        // Gives open connections up to 2 seconds to finish while the folders and managers are
        // still in place; after that the teardown goes on regardless.
        RunUntil([] { return GetActiveURLConnectionCount() == 0; }, 2.0);
        // The provider reaches into the caching manager, so it is removed before that manager is
        // destroyed.
        SetCurrentCacheProvider(nullptr);
        DestroyCachingManager();
        ClearApplicationFoldersOverride();
        // The hook points at a member of the fixture and must be cleared before the fixture goes
        // away.
        SetIPersistentManager(nullptr);
    }

    static std::vector<std::string> List(const std::string& path)
    {
        std::set<std::string> entries;
        ListDirectory(path, entries);
        return std::vector<std::string>(entries.begin(), entries.end());
    }

    RecordingPersistentManager manager;
    FilesTestFolder folder;
    // Handlers wait on it; the server (declared after it) is stopped first.
    Gate gate;
    LoopbackHttpServer server;
};

TEST_F(WWWWebArchiveTest, AnArchiveArrivingInSmallPiecesIsParsedAsItArrivesAndLoads)
{
    const std::vector<ArchiveFile> files = Files();
    for (bool compressed : {true, false})
    {
        // Both rounds share one manager; without this the second round would count four files
        // instead of two.
        manager.files.clear();
        const std::string archive = ArchiveText(files, compressed);
        // A piece that ends inside the signature, one inside the header, then small pieces.
        ServeInPieces(server, "/bundle", archive, {5, 20, 700, 700, 700}, gate);
        WWW* request = WWW::Create(server.URL("/bundle").c_str(), nullptr, -1, {});

        gate.Pass();
        // Waiting for an exact count, 5 and then 5 + 20 = 25, makes sure that the missing stream
        // is checked at a known point of the transfer.
        ASSERT_TRUE(RunUntil([&] { return request->GetPartialSize() == 5; }));
        EXPECT_EQ(request->GetWebStream(), nullptr);
        gate.Pass();
        ASSERT_TRUE(RunUntil([&] { return request->GetPartialSize() == 25; }));
        EXPECT_EQ(request->GetWebStream(), nullptr) << "25 bytes cannot hold the header";
        gate.Pass();
        // After the third piece 725 bytes have arrived, and the stream must exist although most of
        // the archive is still held back.
        ASSERT_TRUE(RunUntil([&] { return request->GetWebStream() != nullptr; }));
        // Turned on before the next pass, when the 725 bytes that have arrived cannot yet complete
        // either file.
        request->GetWebStream()->SetRegisterFiles(true);
        EXPECT_FALSE(WWW::IsDone(request));
        // Three passes release the two remaining pieces of 700 and then the rest of the archive.
        for (int i = 0; i < 3; ++i)
            gate.Pass();
        ASSERT_TRUE(RunUntil([&] { return request->IsRequestDone(); }));
        ASSERT_TRUE(RunUntil([&] { return WWW::IsDone(request); }));
        EXPECT_EQ(request->GetError(), nullptr) << request->GetError();
        EXPECT_EQ(request->GetSize(), int32_t(archive.size()));
        EXPECT_EQ(request->GetWebStream()->GetBytesConsumed(), archive.size());
        ASSERT_EQ(manager.files.size(), files.size()) << (compressed ? "compressed" : "stored");
        EXPECT_EQ(manager.files[0], "CAB-level");
        EXPECT_EQ(manager.files[1], "CAB-shared");
        WWW::Release(request);
    }
}

TEST_F(WWWWebArchiveTest, DataThatIsNotAnArchiveNeverMakesAStream)
{
    const std::string text(5000, 'a');
    ServeInPieces(server, "/text", text, {1, 1000, 1000}, gate);
    WWW* request = WWW::Create(server.URL("/text").c_str(), nullptr, -1, {});
    for (int i = 0; i < 4; ++i)
        gate.Pass();
    ASSERT_TRUE(RunUntil([&] { return WWW::IsDone(request); }));
    // Plain data is no failure: the request ends without a stream, but also without an error and
    // with its full size.
    EXPECT_EQ(request->GetWebStream(), nullptr);
    EXPECT_EQ(request->GetError(), nullptr);
    EXPECT_EQ(request->GetSize(), 5000);
    WWW::Release(request);
}

TEST_F(WWWWebArchiveTest, ACompleteCachedDownloadEntersTheCacheUnderItsURLAndVersion)
{
    const std::vector<ArchiveFile> files = Files();
    const std::string archive = ArchiveText(files, true);
    server.Handle("/bundle", [archive](const RecordedRequest&, ServerConnection& connection)
                  { connection.SendResponse(200, "OK", archive); });
    const std::string url = server.URL("/bundle");
    // One URL under two versions has to give two separate entries, which the count of 2 below
    // confirms.
    for (int version : {3, 4})
    {
        WWW* request = WWW::Create(url.c_str(), nullptr, -1, {}, true, version, CrcOfFiles(files));
        ASSERT_TRUE(RunUntil([&] { return WWW::IsDone(request); }));
        // Joins the decompression thread, which moved the entry into place.
        request->StopStream();
        EXPECT_EQ(request->GetError(), nullptr) << request->GetError();
        EXPECT_TRUE(request->IsCached());
        WWW::Release(request);
        const std::string entry =
            GetCachingManager().GetCurrentCache().GetFolder(ICache::MakeEntryName(url, version), false);
        EXPECT_TRUE(FileExists(JoinPath(entry, "CAB-level"))) << entry;
        EXPECT_TRUE(FileExists(JoinPath(entry, "__info")));
    }
    Cache& cache = GetCachingManager().GetCurrentCache();
    EXPECT_EQ(cache.GetEntryCount(), 2u);
    // The files alone take 2 * 49000 = 98000 bytes. Strictly more is expected, since an entry also
    // holds its __info file.
    EXPECT_GT(cache.GetBytesUsed(), 2u * (40000 + 9000));
    EXPECT_TRUE(List(JoinPath(GetCacheRoot(), "Temp")).empty());
}

TEST_F(WWWWebArchiveTest, ADownloadCancelledMidwayCommitsNothingToTheCache)
{
    // Large enough that the first half fills the decompressor's first buffer and is written.
    const std::vector<ArchiveFile> files = {{"CAB-large", RandomBytes(400000, 5)}};
    const std::string archive = ArchiveText(files, false);
    ServeInPieces(server, "/bundle", archive, {archive.size() / 2}, gate);
    WWW* request = WWW::Create(server.URL("/bundle").c_str(), nullptr, -1, {}, true, 1, 0);
    gate.Pass();
    ASSERT_TRUE(RunUntil([&] { return request->GetWebStream() != nullptr; }));
    // Makes sure that the cancel meets a download which has already written to disk; otherwise the
    // test could pass with nothing to clear away.
    ASSERT_TRUE(RunUntil([&] { return !List(JoinPath(GetCacheRoot(), "Temp")).empty(); }));
    request->Cancel();
    WWW::Release(request);
    // Lets the handler go, which still waits to send the second half, so that it need not run out
    // its 3 seconds.
    gate.Pass();

    Cache& cache = GetCachingManager().GetCurrentCache();
    EXPECT_EQ(cache.GetEntryCount(), 0u);
    EXPECT_EQ(cache.GetBytesUsed(), 0u);
    EXPECT_TRUE(List(cache.GetFolder("", false)).empty());
    EXPECT_TRUE(List(JoinPath(GetCacheRoot(), "Temp")).empty());
}

TEST_F(WWWWebArchiveTest, AWrongCrcFailsTheRequestAndLeavesTheCacheEmpty)
{
    const std::vector<ArchiveFile> files = Files();
    const std::string archive = ArchiveText(files, true);
    server.Handle("/bundle", [archive](const RecordedRequest&, ServerConnection& connection)
                  { connection.SendResponse(200, "OK", archive); });
    const std::string url = server.URL("/bundle");
    // Flipping the lowest bit gives a value sure to differ from the right CRC, whatever the files
    // hold.
    WWW* request = WWW::Create(url.c_str(), nullptr, -1, {}, true, 1, CrcOfFiles(files) ^ 1);
    ASSERT_TRUE(RunUntil([&] { return WWW::IsDone(request); }));
    ASSERT_NE(request->GetError(), nullptr);
    EXPECT_NE(std::string(request->GetError()).find("CRC Mismatch"), std::string::npos)
        << request->GetError();
    EXPECT_NE(std::string(request->GetError()).find(" URL: " + url), std::string::npos)
        << request->GetError();
    WWW::Release(request);
    EXPECT_EQ(GetCachingManager().GetCurrentCache().GetEntryCount(), 0u);
}
} // namespace
