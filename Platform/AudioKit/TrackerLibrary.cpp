/*
 * Fills the table of libopenmpt functions through LoadLibraryOnce, so that the decoder code calls
 * the library by pointer and does not link to it.
 */
#include "Platform/AudioKit/TrackerLibrary.h"

#include "Runtime/Core/LibraryFunctions.h"


namespace AudioKit
{
const TrackerLibrary& Tracker()
{
    return LoadLibraryOnce<TrackerLibrary>(
        "libopenmpt.so.0", "libopenmpt",
        [](LibraryFunctionBinder& bind, TrackerLibrary& library)
        {
            // The names are looked up when the program runs. A misspelt one does not fail the
            // build; it leaves the library unusable and tracker modules unopened, so each must
            // match the exported name exactly.
            bind(library.module_create_from_memory2, "openmpt_module_create_from_memory2");
            bind(library.module_destroy, "openmpt_module_destroy");
            bind(library.module_get_metadata, "openmpt_module_get_metadata");
            bind(library.free_string, "openmpt_free_string");
            bind(library.module_get_duration_seconds, "openmpt_module_get_duration_seconds");
            bind(library.module_read_interleaved_float_stereo, "openmpt_module_read_interleaved_float_stereo");
            bind(library.module_set_position_seconds, "openmpt_module_set_position_seconds");
            bind(library.log_func_silent, "openmpt_log_func_silent");
            bind(library.error_func_ignore, "openmpt_error_func_ignore");
        },
        "Audio", "tracker modules do not play");
}
} // namespace AudioKit
