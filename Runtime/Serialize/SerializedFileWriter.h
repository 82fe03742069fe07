#pragma once

#include <string>
#include <vector>

#include "Runtime/Core/dynamic_array.h"

class Object;

// Writes objects through their write transfers into exactly the layout the
// reader accepts: version 9, a big-endian header, little-endian metadata with
// the engine version, platform 9, the object table in ascending path-ID order
// and the external references, then each object's data starting at a file
// offset that is a multiple of 8. A build tool's writer: the player never
// writes these files.
//
// References are written through the persistent manager, so an object of
// another file must have been given its place there first (a writer of that
// file, or a read); a reference to an object of a file this one does not
// reference yet adds an external reference.
class SerializedFileWriter
{
public:
    // path: the name by which other files and the player refer to the file
    // ("mainData", "sharedassets0.assets").
    explicit SerializedFileWriter(const std::string& path);

    // Makes the object path ID pathID (at least 1) of the file; the object
    // stays the caller's.
    bool AddObject(Object& object, int pathID);

    // False (with an error) when an object cannot be written.
    bool WriteToMemory(dynamic_array<unsigned char>& bytes);
    bool WriteToFile(const std::string& outputPath);

    const std::string& GetPath() const { return m_Path; }

private:
    struct Record
    {
        int pathID;
        int instanceID;
    };

    std::string m_Path;
    std::vector<Record> m_Records;
};
