/*
 * Carries a diagnostic from LogMessageFormat or LogMessage through an optional preprocess callback
 * into LogMessageCore, which hands it on to the managed callback, the listeners, the console and
 * the entry hook, in that order. The callbacks live in atomics that the setters replace and the
 * logging code loads anew, so no lock is held while one runs. Console text ends up in
 * VPrintToConsole, where a redirect may consume it before it reaches the stream.
 */
#include "Runtime/Core/Log.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"

namespace
{
// The log runs before main, from any thread and while the memory manager
// reports its own exhaustion, so its state is constant-initialised and its
// texts are built in stack buffers.
std::atomic<FILE*> gConsoleStream{nullptr};
std::atomic<ConsoleRedirect> gConsoleRedirect{nullptr};
std::atomic<ManagedLogCallback> gManagedLogCallback{nullptr};
std::atomic<bool> gManagedLogCallbackAnyThread{false};
std::atomic<LogPreprocessCallback> gPreprocessCallback{nullptr};
std::atomic<LogEntryHook> gLogEntryHook{nullptr};
std::atomic<OptionalHook> gOptionalHook{nullptr};

// A null slot is a free one; adding and removing work on single slots with compare-exchange, so
// the array needs no lock and no count.
const int kMaxLogListeners = 16;
std::atomic<LogListener> gLogListeners[kMaxLogListeners];

// Set while the thread is inside LogMessageCore, so that a message logged
// from a callback of the same thread is dropped instead of recursing.
constinit thread_local int tInsideLog = 0;

// A text built on the stack. Longer texts move to the heap with a request
// that may fail quietly (the log must not set off an out-of-memory report of
// its own); when even that fails the text is cut to what fits.
template <size_t N>
class ScratchText
{
public:
    ScratchText() { m_Local[0] = 0; }
    ~ScratchText()
    {
        if (m_Data != m_Local)
            FreeWithLabel(m_Data, kScratchLabel);
    }
    // m_Data may point into this object's own m_Local, so a copied pointer would refer to the
    // source's buffer or free its heap block twice.
    ScratchText(const ScratchText&) = delete;
    ScratchText& operator=(const ScratchText&) = delete;

    void Append(const char* text)
    {
        if (text != nullptr)
            Append(text, strlen(text));
    }
    void Append(const char* text, size_t length)
    {
        Reserve(m_Size + length + 1);
        // Reserve may have failed and left the capacity as it was. With 2,000 of 2,048 bytes used,
        // 100 more are then cut to 47, which keeps the last byte for the terminator.
        if (length > m_Capacity - 1 - m_Size)
            length = m_Capacity - 1 - m_Size;
        memcpy(m_Data + m_Size, text, length);
        m_Size += length;
        m_Data[m_Size] = 0;
    }
    // Makes room for capacity bytes (terminator included) when possible.
    void Reserve(size_t capacity)
    {
        if (capacity <= m_Capacity)
            return;
        void* data = MallocWithLabel(capacity, 16, kScratchLabel, kAllocateOptionReturnNullIfOutOfMemory, __FILE__,
                                     __LINE__);
        if (data == nullptr)
            return;
        // The extra byte carries the terminator. The old block may be freed only after this copy.
        memcpy(data, m_Data, m_Size + 1);
        if (m_Data != m_Local)
            FreeWithLabel(m_Data, kScratchLabel);
        m_Data = static_cast<char*>(data);
        m_Capacity = capacity;
    }
    // Writing through this pointer does not change m_Size: a later Append would overwrite such
    // text, and Reserve would carry over only the counted part.
    char* data() { return m_Data; }
    size_t capacity() const { return m_Capacity; }
    const char* c_str() const { return m_Data; }

private:
    // The identifier, not the label variable: the variable may still read 0
    // when the first message is logged before the memory manager started.
    static constexpr MemoryLabelIdentifier kScratchLabel = kMemNewDeleteId;
    char m_Local[N];
    char* m_Data = m_Local;
    size_t m_Size = 0;
    size_t m_Capacity = N;
};

const size_t kScratchSize = 2048;

// A script that recursed until its stack ran out has thousands of frames, all
// alike: the console shows a run of equal lines as one with its count, and
// no more than the first 32 lines, with the count of the frames left out.
const int kMaxConsoleStackTraceLines = 32;

template <size_t N>
void AppendRepeatNote(ScratchText<N>& text, long repeats)
{
    if (repeats == 0)
        return;
    char note[64];
    snprintf(note, sizeof(note), "  (and the frame above %ld times more)\n", repeats);
    text.Append(note);
}

template <size_t N>
void AppendBoundedStackTrace(ScratchText<N>& text, const char* trace)
{
    // The lines "A", "A", "A", "B" come out as "A", a note that it was there 2 times more, and
    // "B". A run's note can only be written once a different line or the end of the trace is
    // reached.
    const char* previous = nullptr;
    size_t previousLength = 0;
    long repeats = 0;
    int shown = 0;
    long left = 0;
    for (const char* at = trace; *at != 0;)
    {
        const char* newline = strchr(at, '\n');
        // The length leaves the newline out, so a last line without one still compares equal to
        // the line before it.
        const size_t length = newline != nullptr ? size_t(newline - at) : strlen(at);
        const char* next = at + length + (newline != nullptr ? 1 : 0);
        if (previous != nullptr && length == previousLength && memcmp(at, previous, length) == 0)
            ++repeats;
        else if (shown == kMaxConsoleStackTraceLines)
        {
            // After a line has been left out, the next ones no longer follow the last shown line
            // directly, so forgetting it makes even an equal one count as left out. The repeats
            // gathered so far are still written after the loop.
            ++left;
            previous = nullptr;
        }
        else
        {
            AppendRepeatNote(text, repeats);
            repeats = 0;
            text.Append(at, size_t(next - at));
            previous = at;
            previousLength = length;
            ++shown;
        }
        at = next;
    }
    AppendRepeatNote(text, repeats);
    if (left == 0)
        return;
    char note[64];
    snprintf(note, sizeof(note), "  (and %ld frames more)\n", left);
    text.Append(note);
}

// The first match wins, so the order of the tests ranks the types: a mode of 0x3 carries both the
// error and the assert bit and is an error.
LogType LogTypeForMode(unsigned mode)
{
    if (mode & 0x20000)
        return kLogTypeException;
    if (mode & 0x102951)
        return kLogTypeError;
    if (mode & 0x2)
        return kLogTypeAssert;
    if (mode & 0x1280)
        return kLogTypeWarning;
    return kLogTypeLog;
}

// The ranking differs from LogTypeForMode, as the log bits are tested first here: a mode of 0x6
// has the type assert but prints at level 3. A plain error, 0x1, matches no test and gets level 0.
int ConsoleLevelForMode(unsigned mode)
{
    if (mode & 0x404)
        return 3;
    if (mode & 0x280)
        return 2;
    if (mode & 0x2)
        return 1;
    return 0;
}

void PrintToConsoleAtLevel(int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    VPrintToConsole(level, format, args);
    va_end(args);
}

// Each call builds its own va_list, because a listener uses up the one it is given and the next
// listener needs a fresh one.
void NotifyListener(LogListener listener, LogType type, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    listener(type, format, args);
    va_end(args);
}
} // namespace

void LogMessage(const char* message, int errorNum, const char* file, int line, unsigned mode,
                int contextInstanceID, int identifier)
{
    LogPreprocessCallback preprocess = gPreprocessCallback.load();
    if (preprocess == nullptr)
    {
        // The traces are empty, not null, so the console text gains a line break and is printed in
        // the multi-line form.
        LogMessageCore(message, "", "", errorNum, file, line, mode, contextInstanceID, identifier);
        return;
    }
    std::string stackTrace, consoleStackTrace;
    // The callback may replace the file name, so it works on a copy that lives until
    // LogMessageCore has returned; the line is changed in place in the parameter.
    std::string changedFile = file ? file : "";
    preprocess(message ? message : "", stackTrace, consoleStackTrace, errorNum, changedFile, line, mode,
               contextInstanceID);
    LogMessageCore(message, stackTrace.c_str(), consoleStackTrace.c_str(), errorNum, changedFile.c_str(), line,
                   mode, contextInstanceID, identifier);
}

void LogMessageCore(const char* message, const char* stackTraceForCallbacks, const char* stackTraceForConsole,
                    int errorNum, const char* file, int line, unsigned mode, int contextInstanceID,
                    int identifier)
{
    LogType type = LogTypeForMode(mode);
    if (tInsideLog)
        return;
    // From here on the function must not return early: the flag is cleared only at the very end,
    // and a skipped reset would silence this thread for good.
    tInsideLog = 1;

    if (message == nullptr)
        message = "";
    if (file == nullptr)
        file = "";

    // Loaded once into a local, so that a setter storing null on another thread cannot come
    // between the test and the call.
    ManagedLogCallback managed = gManagedLogCallback.load();
    if (managed != nullptr && (gManagedLogCallbackAnyThread.load() || CurrentThread::IsMainThread()))
        managed(message, stackTraceForCallbacks ? stackTraceForCallbacks : "", type);

    ScratchText<kScratchSize> consoleText;
    consoleText.Append(message);
    if (stackTraceForConsole != nullptr)
    {
        consoleText.Append("\n");
        AppendBoundedStackTrace(consoleText, stackTraceForConsole);
    }

    for (std::atomic<LogListener>& slot : gLogListeners)
    {
        LogListener listener = slot.load();
        // Removing a listener leaves a gap, so a null slot does not end the list.
        if (listener == nullptr)
            continue;
        // The message travels as an argument and never as the format, so a percent sign in it is
        // printed as it is. Listeners get no stack trace.
        if (errorNum != 0)
            NotifyListener(listener, type, "%s (Error: %d)\n\n", message, errorNum);
        else
            NotifyListener(listener, type, "%s\n\n", message);
    }

    int level = ConsoleLevelForMode(mode);
    bool multiLine = strchr(consoleText.c_str(), '\n') != nullptr;
    if (errorNum != 0)
    {
        if (multiLine)
            PrintToConsoleAtLevel(level, "%s \n(Error: %li Filename: %s Line: %li)\n\n", consoleText.c_str(),
                                  (long)errorNum, file, (long)line);
        else
            PrintToConsoleAtLevel(level, "%s (Error: %li Filename: %s Line: %li)\n", consoleText.c_str(),
                                  (long)errorNum, file, (long)line);
    }
    else
    {
        if (multiLine)
            PrintToConsoleAtLevel(level, "%s \n(Filename: %s Line: %li)\n\n", consoleText.c_str(), file, (long)line);
        else
            PrintToConsoleAtLevel(level, "%s (Filename: %s Line: %li)\n", consoleText.c_str(), file, (long)line);
    }

    LogEntryHook entryHook = gLogEntryHook.load();
    if (entryHook != nullptr)
    {
        // Built anew from the message, because consoleText already holds the shortened console
        // trace while the hook gets the callbacks' trace in full.
        ScratchText<kScratchSize> entryText;
        entryText.Append(message);
        if (stackTraceForCallbacks != nullptr)
        {
            entryText.Append("\n");
            entryText.Append(stackTraceForCallbacks);
        }
        entryHook(entryText.c_str(), errorNum, file, line, mode, contextInstanceID, identifier);
    }

    tInsideLog = 0;
}

void LogMessageFormat(const char* file, int line, unsigned mode, const char* format, ...)
{
    ScratchText<kScratchSize> text;
    va_list args;
    va_start(args, format);
    va_list retry;
    // The first vsnprintf uses up args, so a second pass needs a copy taken before it.
    va_copy(retry, args);
    int length = vsnprintf(text.data(), text.capacity(), format, args);
    va_end(args);
    // The returned length leaves out the terminator: a text of 2,048 characters does not fit 2,048
    // bytes and needs 2,049. If Reserve fails, the capacity is unchanged and the second pass
    // writes the same cut text.
    if (length >= 0 && (size_t)length >= text.capacity())
    {
        text.Reserve((size_t)length + 1);
        vsnprintf(text.data(), text.capacity(), format, retry);
    }
    va_end(retry);
    LogMessage(text.c_str(), 0, file, line, mode, 0, 0);
}

void PrintToConsole(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    VPrintToConsole(5, format, args);
    va_end(args);
}

void VPrintToConsole(int level, const char* format, va_list args)
{
    ConsoleRedirect redirect = gConsoleRedirect.load();
    if (redirect != nullptr)
    {
        va_list copy;
        // The redirect reads a copy, since args is still needed for the stream when the answer is
        // 1.
        va_copy(copy, args);
        int result = redirect(level, format, copy);
        va_end(copy);
        if (result != 1)
            return;
    }
    FILE* stream = gConsoleStream.load();
    if (stream == nullptr)
        stream = stdout;
    if (stream == nullptr)
        return;
    vfprintf(stream, format, args);
    // Flushed at once, so that the text is not lost in the buffer if the process dies right after.
    fflush(stream);
}

void PrintLongText(const char* text, int maxLineLength)
{
    if (text == nullptr)
        return;
    // A width below 1 would never advance through the text.
    size_t width = maxLineLength < 1 ? 1023 : (size_t)maxLineLength;
    const char* p = text;
    // Runs of line breaks are skipped here and after each piece, so blank lines vanish: "ab", an
    // empty line and "cdefg" at width 3 print as "ab", "cde" and "fg".
    while (*p == '\r' || *p == '\n')
        ++p;
    while (*p != 0)
    {
        size_t length = strcspn(p, "\r\n");
        if (length > width)
            length = width;
        // The default width of 1,023 plus the terminator just fits, so only wider pieces ask for
        // heap memory.
        ScratchText<1024> piece;
        piece.Append(p, length);
        PrintToConsole("%s\n", piece.c_str());
        p += length;
        while (*p == '\r' || *p == '\n')
            ++p;
    }
}

void SetConsoleRedirect(ConsoleRedirect redirect) { gConsoleRedirect.store(redirect); }

void SetConsoleStream(FILE* stream) { gConsoleStream.store(stream); }

void SetManagedLogCallback(ManagedLogCallback callback, bool callableFromAnyThread)
{
    // Remove first so that a thread never sees the new flag with the old callback.
    gManagedLogCallback.store(nullptr);
    gManagedLogCallbackAnyThread.store(callableFromAnyThread);
    gManagedLogCallback.store(callback);
}

void SetLogPreprocessCallback(LogPreprocessCallback callback) { gPreprocessCallback.store(callback); }

void SetLogEntryHook(LogEntryHook hook) { gLogEntryHook.store(hook); }

namespace
{
std::atomic<LogRemovalCallback> gLogRemovalCallback{nullptr};
}

void SetLogRemovalCallback(LogRemovalCallback callback) { gLogRemovalCallback.store(callback); }

void RemoveLogMessagesForIdentifier(int identifier)
{
    if (LogRemovalCallback callback = gLogRemovalCallback.load())
        callback(identifier);
}

// Takes the first free slot; the exchange keeps two threads from claiming the same one. A listener
// added twice is called twice, and when all 16 slots are taken the new one is not stored.
void AddLogListener(LogListener listener)
{
    if (listener == nullptr)
        return;
    for (std::atomic<LogListener>& slot : gLogListeners)
    {
        LogListener expected = nullptr;
        if (slot.compare_exchange_strong(expected, listener))
            return;
    }
}

void RemoveLogListener(LogListener listener)
{
    for (std::atomic<LogListener>& slot : gLogListeners)
    {
        // Set again for each slot, because a failed exchange overwrites it with what the slot
        // held. The loop goes on after a hit, so a listener added twice is removed completely.
        LogListener expected = listener;
        slot.compare_exchange_strong(expected, nullptr);
    }
}

void CleanupLogListeners()
{
    for (std::atomic<LogListener>& slot : gLogListeners)
        slot.store(nullptr);
}

void SetOptionalHook(OptionalHook hook) { gOptionalHook.store(hook); }

int CallOptionalHook(int value)
{
    OptionalHook hook = gOptionalHook.load();
    return hook ? hook(value) : value;
}
