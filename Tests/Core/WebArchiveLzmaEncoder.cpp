// The LZMA SDK's encoder from the distribution's sources, for building test archives.
#define _7ZIP_ST
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
extern "C" {
#include <lzma/LzFind.c>
#include <lzma/LzmaEnc.c>
}
