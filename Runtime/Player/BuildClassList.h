#pragma once

// The build's class list: which engine classes a build keeps. The content
// builder writes it into the data folder from what the content uses; the
// player reads it before it registers any class, since nothing of the data
// can be read before the classes it holds are registered.
//
// Text, one class a line, by ascending class ID: "<class ID> <class name>".

#include <string>
#include <utility>
#include <vector>

extern const char kBuildClassListFile[];

struct BuildClassListEntry
{
    int classID;
    std::string name;
};

std::string FormatBuildClassList(const std::vector<BuildClassListEntry>& classes);

// The entries of a class list's text, in its order. A line that is not a
// class ID and a name is left out and named in errors (with the path for the
// message); a class ID listed twice keeps its first line.
std::vector<BuildClassListEntry> ParseBuildClassList(const std::string& text, const std::string& path,
                                                     std::vector<std::string>& errors);
