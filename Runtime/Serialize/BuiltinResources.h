#pragma once

#include <set>
#include <string>
#include <vector>

class Object;

// The engine's own assets (shaders, the default font, primitive meshes, the
// default GUI skin and a few scripts), found by name and class in the built-in
// resource file without knowing where they lie in it.
class BuiltinResources
{
public:
    struct Entry
    {
        const char* name;
        int classID;
        int pathID;
        int instanceID;
    };

    // The file's path as the engine names it; start-up remaps it to the data
    // folder.
    static const char* const kResourcePath;

    // Resolves the class by name and the instance ID of the file object, and
    // appends the entry.
    void Register(int pathID, const char* name, const char* className);
    // The object of exactly this name whose class is classID or derives from
    // it; null when there is none (an error, the first time for that name).
    Object* Get(int classID, const char* name);

    // The place of the named asset in the file, for whoever writes the file;
    // 0 when the file holds no asset of that name and class.
    static int PathIDOf(const char* name, const char* className);
    // The class names of the file's assets, each once: every build keeps
    // them, since start-up reads the file.
    static std::vector<std::string> ClassNamesOfAssets();

    void SetReady(bool ready) { m_Ready = ready; }
    bool IsReady() const { return m_Ready; }
    void Sort();
    void Clear();
    const std::vector<Entry>& GetEntries() const { return m_Entries; }

private:
    std::vector<Entry> m_Entries;
    std::string m_Path = kResourcePath;
    bool m_Ready = false;
    // Names already reported missing: a frame may ask for one many times.
    std::set<std::string> m_ReportedMissing;

    friend void BuildBuiltinResourceTable();
};

BuiltinResources& GetBuiltinResources();
// Fills the table once graphics are up.
void BuildBuiltinResourceTable();
