#pragma once

// Turns a downloaded web archive into one of the file streams on a thread of
// its own. The web request hands it every received piece; once per frame the
// main thread counts the complete blocks, reads the directory and registers the
// complete files with the persistent manager.

#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/Streams/WebArchive.h"
#include "Runtime/Core/Thread.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <string>

class FileStream;

class WebArchiveDecompressor
{
public:
    enum
    {
        kArchiveBufferSize = 131072,
        kMaxBuffersInFlight = 9
    };

    // A null cache URL keeps the data in memory. Starts the decompression thread
    // and enters the list of active decompressors; the reference count is 0 and
    // the creator retains it.
    static WebArchiveDecompressor* Create(const char* cacheURL, int cacheVersion, uint32_t expectedCRC);

    void Retain();
    // Destroys the object when the count it found was 1 or less.
    void Release();

    // On the thread that receives the download; finished on the last call.
    void Feed(const uint8_t* data, size_t length, bool finished);
    bool IsDone() const;
    // The per-frame step, main thread, under the archive-list mutex.
    void Update();
    // Joins the decompression thread, then runs the per-frame step.
    void WaitAndUpdate();

    // Set by the consumer that loads the archive's files through the persistent manager.
    void SetRegisterFiles(bool registerFiles) { m_RegisterFiles = registerFiles; }
    Thread& GetThread() { return m_Thread; }

    bool HasError() const { return m_Error.load(std::memory_order_acquire); }
    // Read once HasError is true.
    const std::string& GetError() const { return m_ErrorText; }
    bool IsHeaderParsed() const { return m_HeaderParsed.load(std::memory_order_acquire); }
    // The web request's expected size once the header is parsed.
    uint32_t GetCompleteSize() const { return m_Header.completeSize; }
    bool IsReady() const { return m_Ready.load(std::memory_order_acquire); }
    // Download bytes handed to the stream so far, header included.
    uint32_t GetBytesConsumed() const { return m_BytesConsumed.load(std::memory_order_acquire); }
    // Blocks of the table complete as seen by the last per-frame step.
    uint32_t GetCompleteBlocks() const { return m_CompleteBlocks; }
    // Under the archive-list mutex.
    FileStream* GetStream() const { return m_Stream; }

private:
    // The per-frame step's count of complete blocks and its registration.
    void UpdateBlocks();
    WebArchiveDecompressor(const char* cacheURL, int cacheVersion, uint32_t expectedCRC);
    ~WebArchiveDecompressor();
    WebArchiveDecompressor(const WebArchiveDecompressor&) = delete;
    WebArchiveDecompressor& operator=(const WebArchiveDecompressor&) = delete;

    struct QueuedBuffer
    {
        uint32_t fill;
        uint8_t* buffer;
    };

    static int StreamDecompressionThread(void* userData);
    void RunDecompression();
    int ProcessBuffer(const uint8_t* buffer, uint32_t size);
    int ParseHeader(const uint8_t* buffer, uint32_t size);
    void CreateStream();
    void DeleteStream();
    int CheckLength();
    void Finish();
    void SetError(const std::string& text);
    uint8_t* AcquireArchiveBuffer();
    void ReleaseArchiveBuffer(uint8_t* buffer);
    void RegisterFiles();
    // Leaves the list of active decompressors (takes the list mutex).
    void UnlinkFromList();

    friend void UpdateWebArchiveDecompressors();
    friend void StopAllWebArchiveDecompressors();

    WebArchiveDecompressor* m_Previous;
    WebArchiveDecompressor* m_Next;
    bool m_Linked;
    std::atomic<int> m_BuffersInFlight;
    std::string m_CacheURL;
    int m_CacheVersion;
    uint32_t m_CompleteBlocks;
    int m_ReferenceCount;
    std::atomic<uint32_t> m_BytesConsumed;
    uint32_t m_ExpectedCRC;
    bool m_RegisterFiles;
    // Whether the stream has been handed any data (a disk-cache stream that fails
    // on its first data is replaced by an in-memory one).
    bool m_StreamFed;
    std::atomic<bool> m_Ready;
    std::atomic<bool> m_HeaderParsed;
    std::atomic<bool> m_Stop;
    std::atomic<bool> m_AllFed;
    std::atomic<bool> m_Done;
    std::atomic<bool> m_Error;
    std::string m_ErrorText;
    WebArchiveHeader m_Header;
    Thread m_Thread;
    FileStream* m_Stream;
    Mutex m_QueueMutex;
    std::list<QueuedBuffer> m_Queue;
};

// Once per frame from the player loop.
void UpdateWebArchiveDecompressors();
// Engine clean-up: stops every active decompressor.
void StopAllWebArchiveDecompressors();
// Guards the list of active decompressors, stream creation and deletion.
Mutex& GetWebArchiveListMutex();
