#pragma once

#include <cstddef>

struct jpeg_decompress_struct;

// Makes the decompressor read its input from a buffer in memory. A truncated
// buffer decodes as far as it goes: running out of data raises the library's
// end-of-file warning and feeds it an end-of-image marker. The buffer must
// outlive the decode.
void SetJpegMemorySource(jpeg_decompress_struct* decompressor, const void* data, size_t length);
