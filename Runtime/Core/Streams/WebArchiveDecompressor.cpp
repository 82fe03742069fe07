/*
 * Moves a download through three threads. The receiving thread packs pieces into fixed-size
 * buffers and queues them; the decompression thread parses the header from the first buffer and
 * feeds the rest to a stream; the main thread compares the stream's progress with the block table
 * and publishes readiness. The queue has its own mutex, the list mutex covers the stream pointer,
 * and atomic flags carry the state between threads. An owner creates and retains the object, feeds
 * it until the finished call, and releases it.
 */
#include "Runtime/Core/Streams/WebArchiveDecompressor.h"

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Streams/DiskCacheFileStream.h"
#include "Runtime/Core/Streams/FileStream.h"
#include "Runtime/Core/Streams/PersistentManagerInterface.h"

#include <algorithm>
#include <cstring>
#include <vector>

static const double kWaitSeconds = 0.05;
static const char kCantParseHeader[] = "Invalid Ardyn Web File (Can't parse header).";

// ---- The persistent manager's hook ----

static IPersistentManager* gPersistentManager = nullptr;

void SetIPersistentManager(IPersistentManager* manager)
{
    gPersistentManager = manager;
}

IPersistentManager* GetIPersistentManager()
{
    return gPersistentManager;
}

// ---- The list of active decompressors ----

namespace
{
struct DecompressorList
{
    // Also guards the reference counts and replacement of a decompressor's m_Stream. The
    // decompression thread, which does the replacing while it runs, reads its own pointer without
    // it.
    Mutex mutex;
    WebArchiveDecompressor* first = nullptr;
};

DecompressorList& GetList()
{
    // Never destroyed: decompressors released during exit still unlink.
    static DecompressorList* list = new DecompressorList();
    return *list;
}

// One shared pool of free download buffers; it keeps at most 4.
struct ArchiveBufferPool
{
    enum
    {
        kMaxPooled = 4
    };
    Mutex mutex;
    // Entries 0 to count - 1 hold free buffers; slots from count on are stale and must not be
    // read.
    int count = 0;
    uint8_t* buffers[kMaxPooled] = {};
};

ArchiveBufferPool& GetPool()
{
    static ArchiveBufferPool* pool = new ArchiveBufferPool();
    return *pool;
}

void CleanupArchiveBufferPool()
{
    // Only idle buffers are freed here. Those still queued belong to their decompressor, which
    // hands them back when it is destroyed.
    ArchiveBufferPool& pool = GetPool();
    Mutex::AutoLock lock(pool.mutex);
    for (int i = 0; i < pool.count; ++i)
        FreeWithLabel(pool.buffers[i], kMemFile);
    pool.count = 0;
}

RegisterInitAndCleanup gRegisterArchiveBufferPool(nullptr, CleanupArchiveBufferPool);
RegisterInitAndCleanup gRegisterDecompressorList(nullptr, StopAllWebArchiveDecompressors);
} // namespace

Mutex& GetWebArchiveListMutex()
{
    return GetList().mutex;
}

// ---- Construction and lifetime ----

WebArchiveDecompressor* WebArchiveDecompressor::Create(const char* cacheURL, int cacheVersion, uint32_t expectedCRC)
{
    return ARDYN_NEW(WebArchiveDecompressor, kMemFile)(cacheURL, cacheVersion, expectedCRC);
}

WebArchiveDecompressor::WebArchiveDecompressor(const char* cacheURL, int cacheVersion, uint32_t expectedCRC)
    : m_Previous(nullptr), m_Next(nullptr), m_Linked(false), m_BuffersInFlight(0),
      m_CacheURL(cacheURL != nullptr ? cacheURL : ""), m_CacheVersion(cacheVersion), m_CompleteBlocks(0),
      m_ReferenceCount(0), m_BytesConsumed(0), m_ExpectedCRC(expectedCRC), m_RegisterFiles(false),
      m_StreamFed(false), m_Ready(false), m_HeaderParsed(false), m_Stop(false), m_AllFed(false), m_Done(false),
      m_Error(false), m_Stream(nullptr)
{
    m_Thread.SetName("WebArchiveDecompression");
    // Started in the constructor's body, when all members exist, because the thread uses the flags
    // and the queue at once.
    m_Thread.Run(StreamDecompressionThread, this, 0);

    DecompressorList& list = GetList();
    Mutex::AutoLock lock(list.mutex);
    m_Next = list.first;
    if (list.first != nullptr)
        list.first->m_Previous = this;
    list.first = this;
    m_Linked = true;
}


WebArchiveDecompressor::~WebArchiveDecompressor()
{
    // The stop flag must come before the join, or a thread still waiting for data would not leave
    // its loop. The join must come before the list mutex is taken, because CreateStream on that
    // thread needs it. After the join the queue is emptied without its mutex, so the owner must
    // have stopped feeding.
    m_Stop.store(true, std::memory_order_release);
    m_Thread.WaitForExit(true);
    DecompressorList& list = GetList();
    Mutex::AutoLock lock(list.mutex);
    DeleteStream();
    for (const QueuedBuffer& node : m_Queue)
        ReleaseArchiveBuffer(node.buffer);
    m_Queue.clear();
    UnlinkFromList();
}

void WebArchiveDecompressor::UnlinkFromList()
{
    DecompressorList& list = GetList();
    Mutex::AutoLock lock(list.mutex);
    // The per-frame step unlinks a decompressor once its blocks are complete, and the destructor
    // unlinks again; the flag makes the second call harmless. Both callers already hold the list
    // mutex, so it has to allow locking again by the same thread.
    if (!m_Linked)
        return;
    if (m_Previous != nullptr)
        m_Previous->m_Next = m_Next;
    else
        list.first = m_Next;
    if (m_Next != nullptr)
        m_Next->m_Previous = m_Previous;
    m_Previous = m_Next = nullptr;
    m_Linked = false;
}

void WebArchiveDecompressor::Retain()
{
    Mutex::AutoLock lock(GetList().mutex);
    ++m_ReferenceCount;
}

void WebArchiveDecompressor::Release()
{
    int found;
    {
        Mutex::AutoLock lock(GetList().mutex);
        // Yields the count before the decrement. After Create and one Retain it is 1, so the first
        // Release finds 1 and destroys the object; with two owners the first finds 2 and leaves it
        // alive.
        found = m_ReferenceCount--;
    }
    // Destroyed outside the list mutex: the thread being joined may be waiting for it.
    if (found <= 1)
    {
        this->~WebArchiveDecompressor();
        FreeWithLabel(this, kMemFile);
    }
}

// ---- Feeding (the downloading thread) ----

uint8_t* WebArchiveDecompressor::AcquireArchiveBuffer()
{
    // Reserves a slot first and gives it back if that was one too many: a count of 8 becomes 9 and
    // passes, a count of 9 becomes 10 and is undone. Waiting here slows the download down to the
    // pace of decoding.
    while (m_BuffersInFlight.fetch_add(1) + 1 > kMaxBuffersInFlight)
    {
        m_BuffersInFlight.fetch_sub(1);
        // A decompressor that stopped no longer drains its queue.
        if (m_Error.load(std::memory_order_acquire) || m_Stop.load(std::memory_order_acquire))
            return nullptr;
        Thread::Sleep(kWaitSeconds);
    }
    ArchiveBufferPool& pool = GetPool();
    {
        // The lock covers only the pool; when the pool is empty, the allocation below runs without
        // holding up other decompressors.
        Mutex::AutoLock lock(pool.mutex);
        if (pool.count > 0)
            return pool.buffers[--pool.count];
    }
    return static_cast<uint8_t*>(ARDYN_MALLOC(kMemFile, kArchiveBufferSize));
}

void WebArchiveDecompressor::ReleaseArchiveBuffer(uint8_t* buffer)
{
    // The slot is freed whether the buffer goes to the pool or back to the heap, since the limit
    // counts this decompressor's buffers in use, not the memory kept.
    m_BuffersInFlight.fetch_sub(1);
    ArchiveBufferPool& pool = GetPool();
    Mutex::AutoLock lock(pool.mutex);
    if (pool.count >= ArchiveBufferPool::kMaxPooled)
        FreeWithLabel(buffer, kMemFile);
    else
        pool.buffers[pool.count++] = buffer;
}

void WebArchiveDecompressor::Feed(const uint8_t* data, size_t length, bool finished)
{
    while (length > 0)
    {
        QueuedBuffer node = {0, nullptr};
        {
            Mutex::AutoLock lock(m_QueueMutex);
            // A partly filled last buffer is taken out of the queue while it is topped up, so the
            // copy needs no lock and the decompression thread cannot take it half written. A piece
            // of 200,000 bytes fills one buffer with 131,072 and leaves 68,928 in the next, which
            // then has room for 62,144 more. This relies on a single feeding thread.
            if (!m_Queue.empty() && m_Queue.back().fill < kArchiveBufferSize)
            {
                node = m_Queue.back();
                m_Queue.pop_back();
            }
        }
        if (node.buffer == nullptr)
        {
            node.buffer = AcquireArchiveBuffer();
            // Acquiring gives up after an error or a stop; the rest of the piece is dropped, as
            // nothing would decode it.
            if (node.buffer == nullptr)
                break;
        }
        const uint32_t copied = uint32_t(std::min<size_t>(kArchiveBufferSize - node.fill, length));
        std::memcpy(node.buffer + node.fill, data, copied);
        node.fill += copied;
        {
            Mutex::AutoLock lock(m_QueueMutex);
            m_Queue.push_back(node);
        }
        data += copied;
        length -= copied;
    }
    // Set after the last push, so a thread that sees the flag also finds all the queued data.
    if (finished)
        m_AllFed.store(true, std::memory_order_release);
}

// ---- The decompression thread ----

int WebArchiveDecompressor::StreamDecompressionThread(void* userData)
{
    static_cast<WebArchiveDecompressor*>(userData)->RunDecompression();
    return 0;
}

void WebArchiveDecompressor::RunDecompression()
{
    while (!m_Stop.load(std::memory_order_acquire))
    {
        // Read before the queue is looked at. In the opposite order the last buffer could arrive
        // between the two steps, and an empty queue would be mistaken for the end of the data.
        const bool allFed = m_AllFed.load(std::memory_order_acquire);
        for (;;)
        {
            QueuedBuffer node;
            {
                Mutex::AutoLock lock(m_QueueMutex);
                if (m_Queue.empty())
                {
                    if (!allFed)
                        break;
                    // CheckLength returns 1 when it has just recorded a wrong length and finished
                    // the stream itself, so Finish is skipped then.
                    if (CheckLength() == 0)
                        Finish();
                    return;
                }
                // Until the download has finished only full buffers are taken,
                // so that decoding works on large pieces.
                if (m_Queue.front().fill < kArchiveBufferSize && !allFed)
                    break;
                node = m_Queue.front();
                m_Queue.pop_front();
            }
            // Runs outside the queue mutex, so that feeding goes on during a long decode. A result
            // of 0 means an error was recorded and ends the thread; buffers still queued are
            // released by the destructor.
            const int result = ProcessBuffer(node.buffer, node.fill);
            ReleaseArchiveBuffer(node.buffer);
            if (result == 0)
                return;
            if (m_Stop.load(std::memory_order_acquire))
                break;
        }
        Thread::Sleep(kWaitSeconds);
    }
    // A stopped download is finished in memory, but never enters the cache.
    if (m_Stream != nullptr && m_Stream->GetKind() != kCompressedFileStreamDiskCache &&
        m_Stream->GetKind() != kUncompressedFileStreamDiskCache)
        m_Stream->Finish();
}

void WebArchiveDecompressor::SetError(const std::string& text)
{
    // The text is written before the flag is released, so a reader that sees HasError also sees
    // the whole message.
    m_ErrorText = text;
    m_Error.store(true, std::memory_order_release);
}

int WebArchiveDecompressor::ParseHeader(const uint8_t* buffer, uint32_t size)
{
    return ParseWebArchiveHeader(m_Header, buffer, buffer + size);
}

int WebArchiveDecompressor::ProcessBuffer(const uint8_t* buffer, uint32_t size)
{
    const uint32_t bufferSize = size;
    const uint8_t* data = buffer;
    // The header has to fit in the first buffer. That buffer is either full or holds the entire
    // download, so a parse that asks for more data counts as a failure here and is not repeated.
    if (!m_HeaderParsed.load(std::memory_order_relaxed))
    {
        // A stored archive tells its data size only through the complete size,
        // which format version 1 lacks.
        if (ParseHeader(buffer, size) != kWebArchiveParsed ||
            (!m_Header.compressed && m_Header.completeSize < m_Header.headerSize))
        {
            SetError(kCantParseHeader);
            m_Stop.store(true, std::memory_order_release);
            return 0;
        }
        data += m_Header.headerSize;
        size -= m_Header.headerSize;
        // Set only after the last write to m_Header; from then on the main thread may read the
        // header without a lock.
        m_HeaderParsed.store(true, std::memory_order_release);
    }
    if (m_Stream == nullptr)
        CreateStream();
    if (size > 0)
    {
        // A buffer that held nothing but the header does not get here, so the next one still
        // counts as the first data.
        const bool firstData = !m_StreamFed;
        m_StreamFed = true;
        m_Stream->Feed(data, size);
        // Falling back works only for the first data, because it is still at hand and can be fed
        // again. Buffers consumed earlier have already been released, so a later cache failure is
        // reported as an error.
        if (!m_Stream->GetError().empty() && firstData && !m_CacheURL.empty())
        {
            // The cache could not take the download (no room, no folder): it
            // continues in memory without an error.
            {
                Mutex::AutoLock lock(GetList().mutex);
                m_Stream->Finish();
                DeleteStream();
            }
            // An empty URL is what makes CreateStream choose the in-memory stream.
            m_CacheURL.clear();
            CreateStream();
            m_Stream->Feed(data, size);
        }
        if (!m_Stream->GetError().empty())
        {
            SetError(m_Stream->GetError());
            m_Stream->Finish();
            return 0;
        }
    }
    // Only this thread writes the counter, so a separate load and store suffice. The buffer's
    // original size is added, header bytes included.
    m_BytesConsumed.store(m_BytesConsumed.load(std::memory_order_relaxed) + bufferSize, std::memory_order_release);
    return 1;
}

void WebArchiveDecompressor::CreateStream()
{
    Mutex::AutoLock lock(GetList().mutex);
    if (m_Header.compressed)
    {
        if (m_CacheURL.empty())
            m_Stream = ARDYN_NEW(CompressedFileStreamMemory, kMemFile)();
        else
            m_Stream = ARDYN_NEW(CompressedFileStreamDiskCache, kMemFile)(m_CacheURL, m_CacheVersion);
    }
    else
    {
        UncompressedFileStream* stream;
        if (m_CacheURL.empty())
            stream = ARDYN_NEW(UncompressedFileStream, kMemFile)();
        else
            stream = ARDYN_NEW(UncompressedFileStreamDiskCache, kMemFile)(m_CacheURL, m_CacheVersion);
        // The stored data is the file without its header: 1,000,000 bytes with a header of 60
        // leave 999,940. ProcessBuffer has refused a complete size below the header size, so the
        // subtraction cannot wrap.
        stream->SetTotalSize(m_Header.completeSize - m_Header.headerSize);
        m_Stream = stream;
    }
    m_Stream->SetExpectedCRC(m_ExpectedCRC);
}

void WebArchiveDecompressor::DeleteStream()
{
    // Both callers hold the list mutex, which keeps the per-frame step from using the stream while
    // it goes away.
    ARDYN_DELETE(m_Stream, kMemFile);
    m_Stream = nullptr;
}

int WebArchiveDecompressor::CheckLength()
{
    if (m_Error.load(std::memory_order_acquire))
        return 0;
    // A download that brought no data has no stream at all and fails here too.
    if (m_Stream == nullptr || !m_Stream->IsTotalSizeKnown() ||
        m_Stream->GetProcessedSize() != m_Stream->GetTotalSize())
    {
        SetError("Bad file length.");
        m_Done.store(true, std::memory_order_release);
        if (m_Stream != nullptr)
            m_Stream->Finish();
        return 1;
    }
    return 0;
}

void WebArchiveDecompressor::Finish()
{
    // The stream is finished first because that can still produce an error. The done flag comes
    // last, so whoever sees it also sees that error.
    m_Stream->Finish();
    if (!m_Stream->GetError().empty())
        SetError(m_Stream->GetError());
    m_Done.store(true, std::memory_order_release);
}

// ---- The main thread ----

bool WebArchiveDecompressor::IsDone() const
{
    if (m_Error.load(std::memory_order_acquire))
        return true;
    // With a CRC requested the whole data has to pass the test first.
    if (m_ExpectedCRC == 0 || m_Done.load(std::memory_order_acquire))
        return m_Ready.load(std::memory_order_acquire);
    return false;
}

static int ReadDirectoryFromFirstBlock(FileStream& stream, int mode)
{
    // The casts depend on the kind, and UpdateBlocks calls this only for streams that are not
    // disk-cached.
    if (stream.GetKind() == kCompressedFileStreamMemory)
        return static_cast<CompressedFileStreamMemory&>(stream).ReadDirectoryFromFirstBlock(mode);
    return static_cast<UncompressedFileStream&>(stream).ReadDirectoryFromFirstBlock(mode);
}

void WebArchiveDecompressor::RegisterFiles()
{
    IPersistentManager* manager = GetIPersistentManager();
    if (manager == nullptr)
        return;
    manager->Lock();
    {
        Mutex::AutoLock lock(m_Stream->GetMutex());
        for (const FileStreamEntry& entry : m_Stream->GetFiles())
        {
            // The whole directory is walked each time further blocks complete, so files registered
            // on an earlier pass are skipped. An entry from 500 to 1500 is passed as offset 500
            // and length 1000.
            if (!manager->IsStreamLoaded(entry.name))
                manager->LoadFileFromStream(entry.name, entry.blocks, entry.start, entry.end - entry.start);
        }
    }
    manager->Unlock();
}

void WebArchiveDecompressor::Update()
{
    // Read first: what the thread wrote before it finished is all there is.
    const bool finished = m_Done.load(std::memory_order_acquire);
    UpdateBlocks();
    // A finished download whose blocks never reach what the header requires
    // (a damaged header, or data that ends early) would otherwise never be
    // done: it fails like a download of the wrong length.
    if (finished && !m_Error.load(std::memory_order_acquire) && !m_Ready.load(std::memory_order_acquire))
        SetError("Bad file length.");
}

void WebArchiveDecompressor::UpdateBlocks()
{
    // The header is written by the decompression thread until it counts as parsed.
    if (m_Error.load(std::memory_order_acquire) || !m_HeaderParsed.load(std::memory_order_acquire) ||
        m_Stream == nullptr)
        return;
    const uint32_t blockCount = uint32_t(m_Header.blocks.size());
    if (m_CompleteBlocks >= blockCount)
        return;
    // Sampled once, so the count below rests on one value while the thread keeps decoding. With
    // block ends at 1000, 5000 and 9000 and 6000 bytes processed, two blocks are complete.
    const uint32_t processed = m_Stream->GetProcessedSize();
    uint32_t complete = m_CompleteBlocks;
    while (complete < blockCount && processed >= m_Header.blocks[complete].endOffset)
        ++complete;
    if (complete == m_CompleteBlocks)
        return;

    const int kind = m_Stream->GetKind();
    if (kind == kCompressedFileStreamDiskCache || kind == kUncompressedFileStreamDiskCache)
    {
        // Returning leaves m_CompleteBlocks unchanged, so a later frame counts the same blocks
        // again. The same holds when the directory cannot be read yet.
        if (!m_Done.load(std::memory_order_acquire))
            return;
    }
    else
    {
        if (!ReadDirectoryFromFirstBlock(*m_Stream, kDirectoryReadProgressive))
            return;
        if (m_RegisterFiles)
            RegisterFiles();
    }
    m_CompleteBlocks = complete;
    // Ready can come well before the end: with 2 blocks required out of 5, the second one sets it
    // while the rest still arrives.
    m_Ready.store(m_CompleteBlocks >= m_Header.blocksRequired, std::memory_order_release);

    if (m_CompleteBlocks == blockCount)
        UnlinkFromList();
}

void WebArchiveDecompressor::WaitAndUpdate()
{
    // Joined before the list mutex is taken, since the thread may need that mutex to create its
    // stream. The thread ends only after the finished Feed, an error or a stop, so one of these
    // must come first or this call does not return.
    m_Thread.WaitForExit(true);
    Mutex::AutoLock lock(GetList().mutex);
    Update();
}

void UpdateWebArchiveDecompressors()
{
    DecompressorList& list = GetList();
    Mutex::AutoLock lock(list.mutex);
    for (WebArchiveDecompressor* decompressor = list.first; decompressor != nullptr;)
    {
        // Saved beforehand because Update may unlink the decompressor, which clears its m_Next and
        // would cut the walk short.
        WebArchiveDecompressor* next = decompressor->m_Next;
        decompressor->Update();
        decompressor = next;
    }
}

void StopAllWebArchiveDecompressors()
{
    DecompressorList& list = GetList();
    std::vector<WebArchiveDecompressor*> active;
    {
        Mutex::AutoLock lock(list.mutex);
        for (WebArchiveDecompressor* decompressor = list.first; decompressor != nullptr;
             decompressor = decompressor->m_Next)
        {
            // All flags are set before the first join, so the threads wind down side by side. A
            // feeder waiting for a free buffer also gives up on this flag. The decompressors
            // themselves stay alive until their owners release them.
            decompressor->m_Stop.store(true, std::memory_order_release);
            active.push_back(decompressor);
        }
    }
    // Joined outside the mutex: a thread creating its stream waits for it.
    for (WebArchiveDecompressor* decompressor : active)
        decompressor->m_Thread.WaitForExit(true);
}
