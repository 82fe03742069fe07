#pragma once

// libopenmpt renders tracker modules. It is loaded at the first module a
// sound opens instead of at every start of the player: most runs play none.

#include <libopenmpt/libopenmpt.h>

namespace AudioKit
{
struct TrackerLibrary
{
    // False when the library could not be loaded or lacks a function the kit
    // calls (logged once): tracker modules then do not open.
    bool loaded = false;
    openmpt_module* (*module_create_from_memory2)(const void*, size_t, openmpt_log_func, void*, openmpt_error_func,
                                                  void*, int*, const char**, const openmpt_module_initial_ctl*);
    void (*module_destroy)(openmpt_module*);
    const char* (*module_get_metadata)(openmpt_module*, const char*);
    void (*free_string)(const char*);
    double (*module_get_duration_seconds)(openmpt_module*);
    size_t (*module_read_interleaved_float_stereo)(openmpt_module*, int32_t, size_t, float*);
    double (*module_set_position_seconds)(openmpt_module*, double);
    // Passed to the library as callbacks, so they come from it too.
    openmpt_log_func log_func_silent;
    openmpt_error_func error_func_ignore;
};

// Loads the library at the first call (from any thread) and answers the same
// table afterwards.
const TrackerLibrary& Tracker();
} // namespace AudioKit
