/*
 * Turns a list of class IDs and names into text and back. The parser walks the text line by line,
 * splits each line at its first space, and adds an entry only if both halves are valid and the ID
 * is new. Other lines are reported and skipped, so one mistake does not lose the rest.
 */
#include "Runtime/Player/BuildClassList.h"

#include <cctype>
#include <cstdlib>
#include <set>

#include "Runtime/Core/StringUtilities.h"

const char kBuildClassListFile[] = "classlist";

std::string FormatBuildClassList(const std::vector<BuildClassListEntry>& classes)
{
    std::string text;
    for (const BuildClassListEntry& entry : classes)
        text += FormatString("%d %s\n", entry.classID, entry.name.c_str());
    return text;
}

namespace
{
bool IsClassName(const std::string& name)
{
    // The cast matters: passing a negative char to the cctype functions is undefined.
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}
} // namespace

std::vector<BuildClassListEntry> ParseBuildClassList(const std::string& text, const std::string& path,
                                                     std::vector<std::string>& errors)
{
    std::vector<BuildClassListEntry> entries;
    std::set<int> seen;
    size_t start = 0;
    // Blank lines count too, so the numbers in the messages match the text.
    for (int line = 1; start < text.size(); ++line)
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string content = text.substr(start, end - start);
        start = end + 1;
        if (!content.empty() && content.back() == '\r')
            content.pop_back();
        if (content.empty())
            continue;
        const size_t space = content.find(' ');
        const std::string number = content.substr(0, space);
        // Everything after the first space: "12 A B" gives "A B", which IsClassName refuses for
        // its space.
        const std::string name = space == std::string::npos ? std::string() : content.substr(space + 1);
        char* stop = nullptr;
        const long classID = number.empty() ? -1 : std::strtol(number.c_str(), &stop, 10);
        // strtol alone would take a sign or leading blanks and stop early at "12x", so the first
        // character must be a digit and the whole number must be consumed.
        const bool digits = !number.empty() && stop == number.c_str() + number.size() &&
                            std::isdigit(static_cast<unsigned char>(number[0]));
        if (!digits || classID < 0 || classID > 0x7fffffffL || !IsClassName(name))
        {
            errors.push_back(FormatString("%s line %d: \"%s\" is not a class ID and a class name", path.c_str(),
                                          line, content.c_str()));
            continue;
        }
        if (!seen.insert(int(classID)).second)
        {
            errors.push_back(FormatString("%s line %d: the class ID %ld is listed twice", path.c_str(), line, classID));
            continue;
        }
        entries.push_back(BuildClassListEntry{int(classID), name});
    }
    return entries;
}
