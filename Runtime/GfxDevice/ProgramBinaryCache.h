#pragma once

#include <string>

// Decides whether linked programs can be kept as driver binaries and
// prepares the cache folder ("ArdynShaderCache" under the temporary cache
// folder, private to the user). False when the driver cannot hand out
// binaries or the folder cannot be made.
bool InitProgramBinaryCache();
// The cache folder, ending in a slash; empty while the cache is off.
const std::string& GetProgramBinaryCachePath();
