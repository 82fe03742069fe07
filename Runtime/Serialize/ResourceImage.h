#pragma once

#include <cstddef>
#include <string>

// A companion file of a serialized file that holds bulk data its objects
// refer to by offset. The streamed image keeps only its path: its reader
// streams from the file itself.
class ResourceImage
{
public:
    enum Kind
    {
        kGPUData = 0,  // ".resG"
        kResource = 1, // ".res"
        kStreamed = 2, // ".resS"
        kKindCount = 3
    };

    ResourceImage(const std::string& path, bool streamed);
    ~ResourceImage();
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    // The extension of an image kind, without the dot.
    static const char* GetExtension(int kind);

    const std::string& GetPath() const { return m_Path; }
    unsigned char* GetData() const { return m_Data; }
    size_t GetSize() const { return m_Size; }
    // The address of [offset, offset + size) in the image; null when that
    // range does not lie inside the loaded data.
    unsigned char* GetRange(size_t offset, size_t size) const;

private:
    unsigned char* m_Data;
    size_t m_Size;
    std::string m_Path;
};
