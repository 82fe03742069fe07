/*
 * Wraps a C stream and tracks its position itself, so that reads and writes at an offset seek only
 * when the stream is elsewhere. Open closes what was open before, and the destructor closes what
 * is left. A failed seek, or a failed read or write at an offset, sets the position to -1, which
 * makes the next access at a real offset seek afresh.
 */
#include "Runtime/Core/Files/File.h"

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Thread.h"

static const int kOpenAttempts = 5;
static const double kRetryDelaySeconds = 0.2;

FILE* OpenFile(const std::string& path, int mode)
{
    static const char* const kModes[] = {"rb", "wb", "r+b", "ab"};
    const std::string absolute = ToAbsolutePath(path);
    if (mode < 0 || mode > 3)
        return std::fopen(absolute.c_str(), "");
    return std::fopen(absolute.c_str(), kModes[mode]);
}

File::File() : m_Position(0), m_File(nullptr)
{
}

File::~File()
{
    if (m_File != nullptr)
        Close();
}

bool File::Open(const std::string& path, int mode, int flags)
{
    // Close also clears m_Path, so it has to run before the new path is stored.
    Close();
    m_Path = path;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt)
    {
        m_File = OpenFile(m_Path, mode);
        if (m_File != nullptr)
        {
            m_Position = 0;
            if (mode == kAppendPermission)
                m_Position = std::ftell(m_File);
            return true;
        }
        // The last attempt ends without a wait: five attempts sleep four times, 0.8 seconds in
        // all.
        if ((flags & kFileFlagRetry) == 0 || attempt + 1 == kOpenAttempts)
            break;
        Thread::Sleep(kRetryDelaySeconds);
    }
    if ((flags & kFileFlagSilent) == 0)
        LogMessage(("Failed to open file at path: " + m_Path).c_str(), 0, "", 294, kLogModeError);
    return false;
}

bool File::Close()
{
    bool closed = true;
    if (m_File != nullptr)
    {
        if (std::fclose(m_File) != 0)
        {
            LogMessage(("Closing file " + m_Path).c_str(), 0, "", 313, kLogModeError);
            closed = false;
        }
        // fclose ends the stream even when it reports an error, so the pointer must not be used or
        // closed again.
        m_File = nullptr;
    }
    m_Path.clear();
    return closed;
}

bool File::Write(const void* data, size_t length)
{
    if (m_File == nullptr)
    {
        LogMessage("Writing failed because the file was not opened", 0, "", 423, kLogModeError);
        return false;
    }
    // fwrite may only fill the stream's buffer, so a full disk can show up as late as Close.
    if (std::fwrite(data, 1, length, m_File) != length)
        return false;
    m_Position += static_cast<int64_t>(length);
    return true;
}

bool File::SeekTo(int64_t offset)
{
    if (offset == m_Position)
        return true;
    if (offset < 0 || fseeko(m_File, static_cast<off_t>(offset), SEEK_SET) != 0)
    {
        m_Position = -1;
        return false;
    }
    m_Position = offset;
    return true;
}

size_t File::ReadAt(int64_t offset, void* buffer, size_t length)
{
    if (m_File == nullptr)
    {
        LogMessage("Reading failed because the file was not opened", 0, "", 391, kLogModeError);
        return 0;
    }
    if (!SeekTo(offset))
        return 0;
    const size_t count = std::fread(buffer, 1, length, m_File);
    // A short count without a stream error is the end of the file, not a failure: asking for 100
    // bytes with 30 left returns 30 and advances by 30.
    if (count == length || std::ferror(m_File) == 0)
    {
        m_Position += static_cast<int64_t>(count);
        return count;
    }
    // The error mark would otherwise stay on the stream and make a later short read look failed.
    std::clearerr(m_File);
    m_Position = -1;
    return 0;
}

bool File::WriteAt(int64_t offset, const void* data, size_t length)
{
    if (m_File == nullptr)
    {
        LogMessage("Writing failed because the file was not opened", 0, "", 465, kLogModeError);
        return false;
    }
    if (!SeekTo(offset))
        return false;
    if (std::fwrite(data, 1, length, m_File) != length)
    {
        std::clearerr(m_File);
        m_Position = -1;
        return false;
    }
    m_Position += static_cast<int64_t>(length);
    return true;
}
