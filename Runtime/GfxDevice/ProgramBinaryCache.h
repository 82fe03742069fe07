#pragma once

#include <string>

// Decides whether linked programs can be kept as driver binaries and
// prepares the cache folder ("ArdynShaderCache" under the temporary cache
// folder, private to the user). False when the driver cannot hand out
// binaries or the folder cannot be made.
bool InitProgramBinaryCache();
// The cache folder, ending in a slash; empty while the cache is off.
const std::string& GetProgramBinaryCachePath();

// The cache file of a program variant. Its name and header carry a SHA-256
// of both sources, the variant and the driver (renderer and version), so a
// file of another program or driver is never handed to GL.
std::string GetProgramBinaryFileName(const std::string& vertexSource, const std::string& fragmentSource,
                                     int variant);
// Links the program from its cached binary; false (nothing linked) when
// there is no usable file: the caller compiles from source.
bool LoadProgramBinary(unsigned program, const std::string& vertexSource, const std::string& fragmentSource,
                       int variant);
// Writes the linked program's binary, replacing any older file.
void SaveProgramBinary(unsigned program, const std::string& vertexSource, const std::string& fragmentSource,
                       int variant);
