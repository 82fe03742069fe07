/*
 * Fills the table of libsndfile functions, pairing each pointer with the exported name it is
 * looked up by; a pointer added to SndfileLibrary needs a bind line here too, or nothing sets it.
 */
#include "Platform/AudioKit/SndfileLibrary.h"

#include "Runtime/Core/LibraryFunctions.h"

namespace AudioKit
{
const SndfileLibrary& Sndfile()
{
    return LoadLibraryOnce<SndfileLibrary>(
        "libsndfile.so.1", "libsndfile",
        [](LibraryFunctionBinder& bind, SndfileLibrary& library)
        {
            bind(library.open_virtual, "sf_open_virtual");
            bind(library.close, "sf_close");
            bind(library.command, "sf_command");
            bind(library.readf_float, "sf_readf_float");
            bind(library.readf_short, "sf_readf_short");
            bind(library.readf_int, "sf_readf_int");
            bind(library.seek, "sf_seek");
        },
        "Audio", "WAV, AIFF, FLAC, Ogg and MP3 sounds do not open");
}
} // namespace AudioKit
