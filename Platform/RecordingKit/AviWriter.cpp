#include "Platform/RecordingKit/AviWriter.h"

#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace
{
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

const uint32_t kHeaderListSize = 192;
const uint32_t kKeyFrame = 0x10;
} // namespace

bool AviWriter::Open(FILE* file, int w, int h, int framesPerSecond)
{
    m_File = file;
    width = w;
    height = h;
    m_Rate = framesPerSecond;
    frames = 0;
    bytes = 0;
    m_Index.clear();
    return WriteHeader() && std::fflush(m_File) == 0;
}

// RIFF "AVI ", the header list, and the start of the "movi" list; the sizes
// and counts are those known so far.
bool AviWriter::WriteHeader()
{
    const uint32_t moviSize = 4 + uint32_t(bytes);
    const uint32_t indexSize = uint32_t(m_Index.size() / 2 * 16);
    std::vector<uint8_t> h;
    PutTag(h, "RIFF");
    Put32(h, 4 + (8 + kHeaderListSize) + (8 + moviSize) + (frames > 0 || indexSize > 0 ? 8 + indexSize : 0));
    PutTag(h, "AVI ");
    PutTag(h, "LIST");
    Put32(h, kHeaderListSize);
    PutTag(h, "hdrl");
    PutTag(h, "avih");
    Put32(h, 56);
    Put32(h, uint32_t(1000000 / m_Rate));
    Put32(h, m_MaxFrameSize * uint32_t(m_Rate));
    Put32(h, 0);
    Put32(h, 0x10); // has an index
    Put32(h, frames);
    Put32(h, 0);
    Put32(h, 1);
    Put32(h, m_MaxFrameSize);
    Put32(h, uint32_t(width));
    Put32(h, uint32_t(height));
    for (int i = 0; i < 4; ++i)
        Put32(h, 0);
    PutTag(h, "LIST");
    Put32(h, 4 + 64 + 48);
    PutTag(h, "strl");
    PutTag(h, "strh");
    Put32(h, 56);
    PutTag(h, "vids");
    PutTag(h, "MJPG");
    Put32(h, 0);
    Put16(h, 0);
    Put16(h, 0);
    Put32(h, 0);
    Put32(h, 1);
    Put32(h, uint32_t(m_Rate));
    Put32(h, 0);
    Put32(h, frames);
    Put32(h, m_MaxFrameSize);
    Put32(h, 0xffffffffu);
    Put32(h, 0);
    Put16(h, 0);
    Put16(h, 0);
    Put16(h, uint16_t(width));
    Put16(h, uint16_t(height));
    PutTag(h, "strf");
    Put32(h, 40);
    Put32(h, 40);
    Put32(h, uint32_t(width));
    Put32(h, uint32_t(height));
    Put16(h, 1);
    Put16(h, 24);
    PutTag(h, "MJPG");
    Put32(h, uint32_t(width * height * 3));
    for (int i = 0; i < 4; ++i)
        Put32(h, 0);
    PutTag(h, "LIST");
    Put32(h, moviSize);
    PutTag(h, "movi");
    m_MoviStart = long(h.size()) - 4;
    if (std::fseek(m_File, 0, SEEK_SET) != 0)
        return false;
    return std::fwrite(h.data(), 1, h.size(), m_File) == h.size();
}

bool AviWriter::AddFrame(const uint8_t* jpeg, size_t size)
{
    if (m_File == nullptr)
        return false;
    std::vector<uint8_t> chunk;
    PutTag(chunk, "00dc");
    Put32(chunk, uint32_t(size));
    chunk.insert(chunk.end(), jpeg, jpeg + size);
    if (size % 2 != 0)
        chunk.push_back(0);
    if (std::fseek(m_File, m_MoviStart + 4 + long(bytes), SEEK_SET) != 0 ||
        std::fwrite(chunk.data(), 1, chunk.size(), m_File) != chunk.size())
        return false;
    m_Index.push_back(uint32_t(4 + bytes));
    m_Index.push_back(uint32_t(size));
    bytes += chunk.size();
    ++frames;
    if (size > m_MaxFrameSize)
        m_MaxFrameSize = uint32_t(size);
    return true;
}

bool AviWriter::Finish()
{
    if (m_File == nullptr)
        return false;
    std::vector<uint8_t> index;
    PutTag(index, "idx1");
    Put32(index, uint32_t(m_Index.size() / 2 * 16));
    for (size_t i = 0; i + 1 < m_Index.size(); i += 2)
    {
        PutTag(index, "00dc");
        Put32(index, kKeyFrame);
        Put32(index, m_Index[i]);
        Put32(index, m_Index[i + 1]);
    }
    bool ok = std::fseek(m_File, m_MoviStart + 4 + long(bytes), SEEK_SET) == 0 &&
              std::fwrite(index.data(), 1, index.size(), m_File) == index.size();
    ok = WriteHeader() && ok;
    ok = std::fflush(m_File) == 0 && ok;
    ok = std::fclose(m_File) == 0 && ok;
    m_File = nullptr;
    return ok;
}

bool EncodeJPEG(const uint8_t* rgb, int width, int height, int quality, std::vector<uint8_t>& out)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    // The library's default error exit ends the process; every input here is
    // made by the recorder itself, of a size checked before.
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + size_t(info.next_scanline) * size_t(width) * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    out.assign(buffer, buffer + size);
    std::free(buffer);
    return !out.empty();
}
