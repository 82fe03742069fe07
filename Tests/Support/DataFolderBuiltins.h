#pragma once

// While alive, the built-in resources not served in memory load from the
// build's data folder; the built-in meshes loaded meanwhile stay, but give
// up their device buffers afterwards (they belong to the test's device).
// Header only; suites that use it define ARDYN_DATA_FOLDER and depend on
// the data folder's build.

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Serialize/BuiltinResources.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace TestSupport
{
struct DataFolderBuiltins
{
    DataFolderBuiltins()
    {
        GetPersistentManager().SetPathRemap(BuiltinResources::kResourcePath,
                                            JoinPath(ARDYN_DATA_FOLDER, "ardyn default resources"));
    }
    ~DataFolderBuiltins()
    {
        for (const BuiltinResources::Entry& entry : GetBuiltinResources().GetEntries())
            if (entry.classID == int(ClassID::Mesh))
                if (Object* mesh = FindObjectForInstanceID(entry.instanceID))
                    static_cast<Mesh*>(mesh)->ReleaseNativeResources();
        GetPersistentManager().SetPathRemap(BuiltinResources::kResourcePath, "");
    }
    DataFolderBuiltins(const DataFolderBuiltins&) = delete;
    DataFolderBuiltins& operator=(const DataFolderBuiltins&) = delete;
};
} // namespace TestSupport
