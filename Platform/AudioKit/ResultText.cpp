/*
 * Maps a result code to a fixed English sentence through one switch. The strings are literals, so
 * callers may keep the pointer for as long as they like and must not free it; null is never
 * returned. A new result code needs its own case here to get a text of its own.
 */
#include "Runtime/Audio/AudioKit.h"

namespace AudioKit
{
const char* ResultText(Result result)
{
    switch (result)
    {
    case kResultOK:
        return "No errors.";
    case kResultChannelAlloc:
        return "Every channel is in use by a sound at least as important; nothing was played.";
    case kResultFileBad:
        return "The file or its requested range could not be read.";
    case kResultCouldNotSeek:
        return "The file could not seek to the requested position.";
    case kResultEndOfFile:
        return "The end of the file was reached before all data was read.";
    case kResultFileNotFound:
        return "The file was not found.";
    case kResultFormat:
        return "The data is not in a format the kit decodes, or it is truncated or corrupt.";
    case kResultInitialized:
        return "This call must come before the system is initialised.";
    case kResultNotInitialized:
        return "The system has not been initialised.";
    case kResultInvalidHandle:
        return "The handle is not valid: the channel ended or its slot was reused.";
    case kResultInvalidParameter:
        return "A parameter is out of range or not valid for this call.";
    case kResultMemory:
        return "Not enough memory, or the decoded sound would be larger than a sound may be.";
    case kResultNotReady:
        return "The data is not ready yet.";
    case kResultOutputInit:
        return "The audio output could not be opened.";
    case kResultUnsupported:
        return "This object does not support the call.";
    default:
        break;
    }
    // Reached by codes without a case. Those from 1 to 95 count as known errors with no text of
    // their own; a negative code, or one such as 96, falls through to the last line.
    if (result > 0 && result <= 95)
        return "The audio kit reported an error it has no further text for.";
    return "Unknown error.";
}
} // namespace AudioKit
