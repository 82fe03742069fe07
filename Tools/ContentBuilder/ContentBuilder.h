#pragma once

// Builds the player's data folder from the text descriptions under Content/:
// it creates the engine objects they describe, sets their stored fields
// through the objects' own transfers and writes them with the engine's
// serialized-file writer, so the player reads exactly what the engine writes.
//
// Content/Project.json names the parts of the project:
//     { "settings": "ProjectSettings.json",
//       "scenes": ["Scenes/Main.json", ...],
//       "resources": ["Resources/Ball.json", ...],
//       "shaders": "Shaders.json",
//       "builtinResources": "BuiltinResources.json" }
// Every content file holds objects:
//     { "objects": [ { "id": "ball", "class": "Texture2D", "fields": { ... } }, ... ],
//       "assets": [ ... ] }
// "fields" set stored fields by name (see TypeTreeJson.h); a reference names
// the id of another object of the project. A game object lists its
// "components" and "children" (game objects) in place, which fills its
// component list, its components' owner and its transform's place in the
// tree. A scene's "objects" are its scene objects, its "assets" the assets it
// brings along; a resource object's "path" makes it loadable by that path.
// The "shaders" file's objects go to "resources.assets" and are found by
// name through the ScriptMapper; the "builtinResources" file's objects go to
// "ardyn default resources", each at the place the engine's table of
// built-in resources gives its "path" (its built-in name). A text asset's
// "script" names the file of the content its text is read from.
//
// The data folder: "mainData" (the global managers and the first scene, with
// its assets in "sharedassets0.assets"), the later scenes in the build's
// level files with their "sharedassets%d.assets", and "resources.assets".

#include <string>
#include <vector>

struct BuiltFile
{
    std::string name;
    std::string path;
};

struct ContentBuildOptions
{
    // A transform whose parent chain loops (through "m_Father" fields the
    // content sets) is refused. Only the tests of the player's load-time
    // repairs turn this off, to write such broken data.
    bool refuseParentCycles = true;
    // The engine's built-in resources ("builtinResources" of Project.json)
    // are written too. Suites whose shader class is a stand-in that holds no
    // text build the game's content without them.
    bool writeBuiltinResources = true;
};

// The classes content names must be registered (the build's class list) and
// the manager context initialised. False (after logging why) when the content
// is broken; nothing is written then.
bool BuildDataFolder(const std::string& contentFolder, const std::string& outputFolder,
                     std::vector<BuiltFile>* written = nullptr, const ContentBuildOptions& options = {});
