#pragma once

#include <cstddef>
#include <string>

typedef struct _MonoImage MonoImage;

// The runtime checks every script method before it compiles it (see
// StartScriptingRuntime); a start checks the same few hundred methods of the
// same assemblies again. The methods that passed are kept in a file of the
// player's cache folder, keyed by the digests of the script assemblies' bytes
// and by the runtime with its class libraries, and a method found there is
// not checked again. Any other change to the assemblies, the runtime or its
// libraries, and every method is checked as before. Only the player, which
// links the runtime's static archive, routes the runtime's check through here.

// The same file keeps the digests of the script assemblies that passed the
// engine's metadata check in the start that wrote it, under the same player
// build: bytes with one of those digests are not checked again.
struct ScriptAssemblyDigest
{
    unsigned char bytes[32];
};
ScriptAssemblyDigest DigestScriptAssembly(const void* bytes, size_t length);
bool ScriptAssemblyCheckedBefore(const ScriptAssemblyDigest& digest);

// A script assembly the engine opened from the bytes of this digest, after
// they passed the metadata check; its methods may be kept from the time it
// is registered.
void RegisterVerifiedMethodImage(MonoImage* image, const std::string& name, const ScriptAssemblyDigest& digest);
// Writes what this run found verifiable, where that is more than the file
// held; called as the scripting runtime shuts down.
void SaveVerifiedMethods();
// The file, in the player's cache folder.
std::string GetVerifiedMethodCachePath();
