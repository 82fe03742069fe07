/*
 * Fills a table of libpng function pointers at run time and hands it out through one accessor. The
 * loader gets the library's file name, a callback that pairs each table member with its exported
 * symbol, and the texts for its log entry. Callers use libpng through the returned table, after
 * testing its loaded flag.
 */
#include "Runtime/Core/Image/PngLibrary.h"

#include "Runtime/Core/LibraryFunctions.h"

// The table comes back even when loading failed, and its function pointers have no default value
// of their own. Test loaded before calling through one of them.
const PngLibrary& Png()
{
    return LoadLibraryOnce<PngLibrary>(
        "libpng16.so.16", "libpng",
        [](LibraryFunctionBinder& bind, PngLibrary& library)
        {
            // The compiler cannot check these strings against the members. A single name that the
            // library lacks clears loaded for the whole table, so reading and writing both stop,
            // not just the feature that needed it.
            bind(library.create_read_struct, "png_create_read_struct");
            bind(library.create_write_struct, "png_create_write_struct");
            bind(library.create_info_struct, "png_create_info_struct");
            bind(library.destroy_read_struct, "png_destroy_read_struct");
            bind(library.destroy_write_struct, "png_destroy_write_struct");
            // PngJumpBuffer calls this one to get the jump buffer; the png_jmpbuf macro would
            // refer to the linked symbol instead.
            bind(library.set_longjmp_fn, "png_set_longjmp_fn");
            bind(library.longjmp, "png_longjmp");
            bind(library.error, "png_error");
            bind(library.get_io_ptr, "png_get_io_ptr");
            bind(library.set_read_fn, "png_set_read_fn");
            bind(library.set_write_fn, "png_set_write_fn");
            bind(library.sig_cmp, "png_sig_cmp");
            bind(library.read_info, "png_read_info");
            bind(library.read_update_info, "png_read_update_info");
            bind(library.read_image, "png_read_image");
            bind(library.read_end, "png_read_end");
            bind(library.get_IHDR, "png_get_IHDR");
            bind(library.get_valid, "png_get_valid");
            bind(library.get_rowbytes, "png_get_rowbytes");
            bind(library.get_gAMA, "png_get_gAMA");
            bind(library.set_strip_16, "png_set_strip_16");
            bind(library.set_packing, "png_set_packing");
            bind(library.set_palette_to_rgb, "png_set_palette_to_rgb");
            bind(library.set_expand_gray_1_2_4_to_8, "png_set_expand_gray_1_2_4_to_8");
            bind(library.set_tRNS_to_alpha, "png_set_tRNS_to_alpha");
            bind(library.set_gray_to_rgb, "png_set_gray_to_rgb");
            bind(library.set_swap_alpha, "png_set_swap_alpha");
            bind(library.set_filler, "png_set_filler");
            bind(library.set_gamma, "png_set_gamma");
            bind(library.set_interlace_handling, "png_set_interlace_handling");
            bind(library.set_compression_level, "png_set_compression_level");
            bind(library.set_IHDR, "png_set_IHDR");
            bind(library.write_info, "png_write_info");
            bind(library.write_row, "png_write_row");
            bind(library.write_end, "png_write_end");
            bind(library.image_begin_read_from_memory, "png_image_begin_read_from_memory");
            bind(library.image_finish_read, "png_image_finish_read");
            bind(library.image_free, "png_image_free");
        },
        "Images", "PNG images neither read nor write");
}
