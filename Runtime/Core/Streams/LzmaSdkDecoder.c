/* The LZMA SDK's decoder, compiled on its own from the distribution's sources. */
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#include <lzma/LzmaDec.c>
