#pragma once

// libsndfile decodes WAV, AIFF, FLAC, Ogg and MP3. It is opened at the first
// sound a decoder opens instead of being linked: linked, it and its seven
// codec libraries sat in the process's global scope, which every symbol of
// the GL driver and its compiler library (opened later at start) is looked
// up through first.

#include <sndfile.h>

namespace AudioKit
{
struct SndfileLibrary
{
    // False when the library could not be loaded or lacks a function the kit
    // calls (logged once): such sounds then do not open.
    bool loaded = false;
    SNDFILE* (*open_virtual)(SF_VIRTUAL_IO*, int, SF_INFO*, void*);
    int (*close)(SNDFILE*);
    int (*command)(SNDFILE*, int, void*, int);
    sf_count_t (*readf_float)(SNDFILE*, float*, sf_count_t);
    sf_count_t (*readf_short)(SNDFILE*, short*, sf_count_t);
    sf_count_t (*readf_int)(SNDFILE*, int*, sf_count_t);
    sf_count_t (*seek)(SNDFILE*, sf_count_t, int);
};

// Loads the library at the first call (from any thread) and answers the same
// table afterwards.
const SndfileLibrary& Sndfile();
} // namespace AudioKit
