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
//       "shaders": ["Shaders.json", ...],
//       "builtin": ["Builtin/Font.json", ...],
//       "keepClasses": ["GUIText", ...] }
// The data folder's class list names the classes the player keeps: those of
// the objects written, the components the script assemblies name and the
// assets they construct, the engine's built-in assets, every manager slot's
// class, the classes "keepClasses" names (which nothing of the
// content names, such as a component a script adds by its name), the
// components these require and their base classes.
// A content file missing from the content folder is looked up in the folder
// of files the build generated (the game's scenes are made there).
// Every content file holds objects:
//     { "objects": [ { "id": "ball", "class": "Texture2D", "fields": { ... } }, ... ],
//       "assets": [ ... ] }
// "fields" set stored fields by name (see TypeTreeJson.h); a reference names
// the id of another object of the project. A game object lists its
// "components" and "children" (game objects) in place, which fills its
// component list, its components' owner and its transform's place in the
// tree. A field given as {"file": "Sounds/kick.wav"} holds that file's bytes
// (a text such as a shader's, or an array of bytes such as an audio clip's
// data); the path is relative, without "..", and is looked up in the content
// folder, then in the folder of files the build generated. A scene's
// "objects" are its scene objects, its "assets" the assets it brings along;
// a resource object's "path" makes it loadable by that path. The "shaders"
// files' objects go to "resources.assets" with no path; every shader of the project is
// registered in the ScriptMapper under the name its text gives it, which is
// what Shader.Find answers.
//
// Sprite-kit data: an entry {"id": ..., "spriteCollection": {...}} is a sprite
// collection that the kit's own atlas-text builder makes in the builder's
// managed runtime, from an image and an atlas text or from loose images the
// builder packs (see KitContent.h and AddSpriteCollection); a kit script's
// field given as {"sprite": "name"}, at its top or in a nested record (an
// animation clip's frame), holds the id of that sprite in the collection
// that the record's "collection" field, or the nearest enclosing one, names;
// {"sprite": "name", "collection": id} names the collection itself (for a
// sprite the scene leaves without one, given it at run time). A collection
// entry of a resources file with a "path" is loadable by that path.
// A {"id": ..., "font": {...}} entry is a kit font baked with FreeType
// (FontBaker.h) or drawn as an image and a glyph table (BitmapFont.h;
// AddFont), and a
// {"id": ..., "kitSystem": {...}} entry of a resources file is the kit's
// system asset with a resource holder per listed kit asset, at the kit's own
// paths (AddKitSystem). Kit version fields are written current, and the
// loaded kit assembly must store the fields of the kit's stored-field table.
//
// The data folder: "mainData" (the global managers and the first scene, with
// its assets in "sharedassets0.assets"), the later scenes in the build's
// level files with their "sharedassets%d.assets", "resources.assets", and
// "ardyn default resources": the engine's own assets, each named by
// "builtin" (its name in the engine's table, such as "Arial.ttf") and placed
// where the engine looks for that name and class.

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
    // Where files made by the build (rendered sounds, rasterised art) are
    // found when the content folder lacks them; empty for none.
    std::string generatedFolder;
};

// The classes content names must be registered (the build's class list) and
// the manager context initialised. False (after logging why) when the content
// is broken; nothing is written then.
bool BuildDataFolder(const std::string& contentFolder, const std::string& outputFolder,
                     std::vector<BuiltFile>* written = nullptr, const ContentBuildOptions& options = {});
