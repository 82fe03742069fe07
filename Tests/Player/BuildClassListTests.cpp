/*
 * Checks the text form of the class list, one "ID name" pair per line, in both directions, and
 * then that the player refuses to start on a data folder lacking that list. Parsing returns the
 * good entries and gathers complaints in a separate vector, so the tests compare the two side by
 * side.
 */
#include "Runtime/Player/BuildClassList.h"

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Player/EngineStartup.h"
#include "Tests/Support/CapturedLog.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

namespace
{
// Flattens entries to text such as "4:Transform;108:Light;", so one string comparison covers
// count, order, IDs and names.
std::string Describe(const std::vector<BuildClassListEntry>& entries)
{
    std::string text;
    for (const BuildClassListEntry& entry : entries)
        text += std::to_string(entry.classID) + ":" + entry.name + ";";
    return text;
}

TEST(BuildClassList, LinesOfAClassIDAndANameAreReadAndOthersAreNamedWithTheirLine)
{
    // Carriage returns, blank lines and a missing final newline are accepted. A bad line costs
    // only itself: after "Light 108" the parser still reads Transform. Signs, doubled spaces and a
    // number too large for 32 bits are refused, and a repeated ID keeps its first name.
    const struct
    {
        const char* text;
        const char* entries;
        std::vector<std::string> errors;
    } cases[] = {
        {"4 Transform\n108 Light\n", "4:Transform;108:Light;", {}},
        {"4 Transform\r\n\n108 Light", "4:Transform;108:Light;", {}},
        {"", "", {}},
        {"Light 108\n4 Transform\n", "4:Transform;", {"cl line 1: \"Light 108\" is not a class ID and a class name"}},
        {"108\n-4 Transform\n4  Transform\n4 Trans form\n99999999999 Big\n+4 Transform\n",
         "",
         {"cl line 1: \"108\" is not a class ID and a class name",
          "cl line 2: \"-4 Transform\" is not a class ID and a class name",
          "cl line 3: \"4  Transform\" is not a class ID and a class name",
          "cl line 4: \"4 Trans form\" is not a class ID and a class name",
          "cl line 5: \"99999999999 Big\" is not a class ID and a class name",
          "cl line 6: \"+4 Transform\" is not a class ID and a class name"}},
        {"4 Transform\n4 Light\n", "4:Transform;", {"cl line 2: the class ID 4 is listed twice"}},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> errors;
        EXPECT_EQ(c.entries, Describe(ParseBuildClassList(c.text, "cl", errors))) << c.text;
        EXPECT_EQ(c.errors, errors) << c.text;
    }
    // Formatting and parsing again must give back the same entries.
    const std::vector<BuildClassListEntry> entries = {{4, "Transform"}, {59, "HingeJoint"}};
    std::vector<std::string> errors;
    EXPECT_EQ(Describe(entries), Describe(ParseBuildClassList(FormatBuildClassList(entries), "cl", errors)));
    EXPECT_EQ("4 Transform\n59 HingeJoint\n", FormatBuildClassList(entries));
}

// The player reads no data whose classes it does not know.
TEST(BuildClassList, APlayerDataFolderWithoutAClassListIsNotStarted)
{
    // A writable array is needed, since mkdtemp replaces the six X characters in place.
    char folder[] = "/tmp/ardyn-nolist-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    // With mainData present, though empty, the absent class list is what stops the start.
    ASSERT_TRUE(WriteBytesToFile("", 0, JoinPath(folder, "mainData")));
    CapturedLog log;
    EXPECT_FALSE(PlayerInitEngineNoGraphics(folder, folder));
    EXPECT_EQ(1, log.Count("No class list was found, quitting player!"));
    EXPECT_EQ(1, log.Count(std::string("(looked for ") + folder + "/classlist)"));
    DeleteFileOrDirectory(folder);
}
} // namespace
