#include "Tools/ContentBuilder/ContentCheck.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Player/BuildClassList.h"
#include "Runtime/Serialize/BuiltinResources.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Tools/ContentBuilder/ContentBuilder.h"

bool CheckDataFolderReadsBack(const std::string& dataFolder)
{
    std::set<std::string> paths;
    if (!ListDirectory(dataFolder, paths))
    {
        ErrorStringMsg("Content check: %s can not be listed", dataFolder.c_str());
        return false;
    }
    std::vector<BuiltFile> files;
    for (const std::string& path : paths)
        if (!DirectoryExists(path) && GetFileName(path) != kBuildClassListFile)
            files.push_back(BuiltFile{GetFileName(path), path});
    // The global managers come first, as in the player: reading "mainData"
    // loads the script assemblies, which the script behaviours of every
    // other file need to read their fields.
    std::stable_partition(files.begin(), files.end(), [](const BuiltFile& file) { return file.name == "mainData"; });
    // Scripts load their assemblies from the data folder, as in the player.
    const bool scripts = DirectoryExists(JoinPath(dataFolder, "Managed"));
    if (scripts && !IsScriptingRuntimeStarted() && !InitializeMono(dataFolder))
    {
        ErrorStringMsg("Content check: the managed runtime did not start");
        return false;
    }
    // Nothing is drawn here, so no device holds what a loaded object would
    // keep on it alone: a dynamic font keeps its glyph texture in memory, as
    // it was read, so that it writes back as it was stored.
    GpuCaps& caps = GetGpuCaps();
    const bool subTextureUpload = caps.disableSubTextureUpload;
    caps.disableSubTextureUpload = true;
    // Likewise a texture stored not readable keeps the pixels it was read
    // with.
    Texture2D::SetKeepPixelsOfUnreadable(true);
    const std::string previousDirectory = GetCurrentDirectory();
    SetCurrentDirectory(dataFolder);
    PersistentManager& manager = GetPersistentManager();
    for (const BuiltFile& file : files)
    {
        // The built-in file is read under the name the engine gives it.
        const bool builtin = file.name == "ardyn default resources";
        manager.SetPathRemap(builtin ? "library/ardyn default resources" : file.name, file.path);
    }
    bool good = true;
    for (const BuiltFile& file : files)
    {
        const bool builtin = file.name == "ardyn default resources";
        const std::string logical = builtin ? BuiltinResources::kResourcePath : file.name;
        std::vector<int> pathIDs;
        manager.Lock();
        SerializedAssetFile* serialized = manager.GetSerializedFileForPath(logical);
        if (serialized != nullptr)
            serialized->ListObjects(pathIDs);
        const size_t stored = serialized != nullptr ? serialized->GetObjectTable().size() : 0;
        manager.Unlock();
        if (serialized == nullptr || pathIDs.size() != stored)
        {
            ErrorStringMsg("Content check: %s can not be read back", file.name.c_str());
            good = false;
            continue;
        }
        bool objectsRead = true;
        // Named as the engine names the file, so that references between its
        // own objects stay local.
        SerializedFileWriter writer(logical);
        for (int pathID : pathIDs)
        {
            Object* object = DereferencePPtr(manager.GetInstanceIDFromPathAndPathID(logical, pathID));
            if (object == nullptr || !writer.AddObject(*object, pathID))
            {
                ErrorStringMsg("Content check: object %d of %s does not read back", pathID, file.name.c_str());
                objectsRead = false;
            }
        }
        dynamic_array<unsigned char> again(kMemTempAllocId);
        std::string first;
        if (!objectsRead)
        {
            good = false;
            continue;
        }
        if (!writer.WriteToMemory(again) || !ReadFileToString(file.path, first) ||
            first.size() != again.size() || first.compare(0, first.size(), reinterpret_cast<const char*>(again.data()), again.size()) != 0)
        {
            ErrorStringMsg("Content check: %s does not write back to the same bytes", file.name.c_str());
            good = false;
        }
    }
    if (previousDirectory.empty())
        ClearCurrentDirectory();
    else
        SetCurrentDirectory(previousDirectory);
    caps.disableSubTextureUpload = subTextureUpload;
    Texture2D::SetKeepPixelsOfUnreadable(false);
    return good;
}
