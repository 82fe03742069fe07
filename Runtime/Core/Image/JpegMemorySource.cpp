#include "Runtime/Core/Image/JpegMemorySource.h"

#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace
{
// The library's source record followed by room for the fake marker.
struct JpegMemorySource
{
    jpeg_source_mgr pub;
    JOCTET endOfImage[2];
};

void InitSource(j_decompress_ptr) {}

void TermSource(j_decompress_ptr) {}

// Only called when the buffer is exhausted: the data was cut off. Warn and
// hand the decoder an end-of-image marker so it finishes what it has.
boolean FillInputBuffer(j_decompress_ptr decompressor)
{
    JpegMemorySource* source = reinterpret_cast<JpegMemorySource*>(decompressor->src);
    WARNMS(decompressor, JWRN_JPEG_EOF);
    source->endOfImage[0] = 0xFF;
    source->endOfImage[1] = JPEG_EOI;
    source->pub.next_input_byte = source->endOfImage;
    source->pub.bytes_in_buffer = 2;
    return TRUE;
}

void SkipInputData(j_decompress_ptr decompressor, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = decompressor->src;
    while (count > (long)source->bytes_in_buffer)
    {
        count -= (long)source->bytes_in_buffer;
        FillInputBuffer(decompressor);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= (size_t)count;
}
} // namespace

void SetJpegMemorySource(jpeg_decompress_struct* decompressor, const void* data, size_t length)
{
    // Reuse our own record on a decompressor that already has one; a record
    // that another source manager installed may be smaller than ours.
    if (decompressor->src == nullptr || decompressor->src->init_source != InitSource)
    {
        decompressor->src = static_cast<jpeg_source_mgr*>((*decompressor->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(decompressor), JPOOL_PERMANENT, sizeof(JpegMemorySource)));
    }
    jpeg_source_mgr* source = decompressor->src;
    source->init_source = InitSource;
    source->fill_input_buffer = FillInputBuffer;
    source->skip_input_data = SkipInputData;
    source->resync_to_restart = jpeg_resync_to_restart;
    source->term_source = TermSource;
    source->next_input_byte = static_cast<const JOCTET*>(data);
    source->bytes_in_buffer = length;
}
