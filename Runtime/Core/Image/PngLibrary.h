#pragma once

// libpng reads and writes PNG images (textures imported at run time, the
// screenshots). It is opened at the first PNG instead of being linked: linked,
// it and zlib sat in the process's global scope, which every symbol of the GL
// driver and its compiler library (opened later at start) is looked up
// through first.

#include <csetjmp>

#include <png.h>

struct PngLibrary
{
    // False when the library could not be loaded or lacks a function the
    // engine calls (logged once): PNG images then neither read nor write.
    bool loaded = false;
    decltype(&png_create_read_struct) create_read_struct;
    decltype(&png_create_write_struct) create_write_struct;
    decltype(&png_create_info_struct) create_info_struct;
    decltype(&png_destroy_read_struct) destroy_read_struct;
    decltype(&png_destroy_write_struct) destroy_write_struct;
    decltype(&png_set_longjmp_fn) set_longjmp_fn;
    decltype(&png_longjmp) longjmp;
    decltype(&png_error) error;
    decltype(&png_get_io_ptr) get_io_ptr;
    decltype(&png_set_read_fn) set_read_fn;
    decltype(&png_set_write_fn) set_write_fn;
    decltype(&png_sig_cmp) sig_cmp;
    decltype(&png_read_info) read_info;
    decltype(&png_read_update_info) read_update_info;
    decltype(&png_read_image) read_image;
    decltype(&png_read_end) read_end;
    decltype(&png_get_IHDR) get_IHDR;
    decltype(&png_get_valid) get_valid;
    decltype(&png_get_rowbytes) get_rowbytes;
    decltype(&png_get_gAMA) get_gAMA;
    decltype(&png_set_strip_16) set_strip_16;
    decltype(&png_set_packing) set_packing;
    decltype(&png_set_palette_to_rgb) set_palette_to_rgb;
    decltype(&png_set_expand_gray_1_2_4_to_8) set_expand_gray_1_2_4_to_8;
    decltype(&png_set_tRNS_to_alpha) set_tRNS_to_alpha;
    decltype(&png_set_gray_to_rgb) set_gray_to_rgb;
    decltype(&png_set_swap_alpha) set_swap_alpha;
    decltype(&png_set_filler) set_filler;
    decltype(&png_set_gamma) set_gamma;
    decltype(&png_set_interlace_handling) set_interlace_handling;
    decltype(&png_set_compression_level) set_compression_level;
    decltype(&png_set_IHDR) set_IHDR;
    decltype(&png_write_info) write_info;
    decltype(&png_write_row) write_row;
    decltype(&png_write_end) write_end;
    decltype(&png_image_begin_read_from_memory) image_begin_read_from_memory;
    decltype(&png_image_finish_read) image_finish_read;
    decltype(&png_image_free) image_free;
};

// Loads the library at the first call (from any thread) and answers the same
// table afterwards.
const PngLibrary& Png();

// The jump buffer libpng returns to on an error (libpng's png_jmpbuf).
inline jmp_buf& PngJumpBuffer(png_structp png)
{
    return *Png().set_longjmp_fn(png, longjmp, sizeof(jmp_buf));
}
