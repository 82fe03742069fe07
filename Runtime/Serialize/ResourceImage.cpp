#include "Runtime/Serialize/ResourceImage.h"

#include <cstring>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"

ResourceImage::ResourceImage(const std::string& path, bool streamed) : m_Data(nullptr), m_Size(0), m_Path(path)
{
    if (streamed)
        return;
    m_Size = GetFileLength(path);
    if (m_Size == 0)
        return;
    m_Data = static_cast<unsigned char*>(
        MallocWithLabel(m_Size, 16, kMemResourceId, kAllocateOptionNone, __FILE__, __LINE__));
    File file;
    size_t read = 0;
    if (file.Open(path, kReadPermission, kFileFlagSilent))
        read = file.ReadAt(0, m_Data, m_Size);
    file.Close();
    if (read != m_Size)
    {
        ErrorString("Resource image couldn't be loaded completely");
        // The part that could not be read holds zeros, not old heap bytes.
        std::memset(m_Data + read, 0, m_Size - read);
    }
}

ResourceImage::~ResourceImage()
{
    if (m_Data != nullptr)
        FreeWithLabel(m_Data, kMemResourceId);
}

const char* ResourceImage::GetExtension(int kind)
{
    static const char* const kExtensions[kKindCount] = {"resG", "res", "resS"};
    return kind >= 0 && kind < kKindCount ? kExtensions[kind] : "";
}

unsigned char* ResourceImage::GetRange(size_t offset, size_t size) const
{
    if (m_Data == nullptr || offset > m_Size || size > m_Size - offset)
        return nullptr;
    return m_Data + offset;
}
