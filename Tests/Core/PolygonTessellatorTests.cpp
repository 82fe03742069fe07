#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Runtime/Core/Math/PolygonTessellator.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Support/StandInLibrary.h"

namespace
{
// Adds the unit square as one contour of four corners and returns whether it could be
// triangulated.
bool TriangulateSquare(PolygonTessellator& tessellator)
{
    const Vector2f square[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    tessellator.AddContour(square, 4);
    return tessellator.Triangulate(PolygonTessellator::kWindingOdd, PolygonTessellator::kRefuseCrossings);
}

TEST(PolygonTessellator, WithoutAUsableGluLibraryTriangulationFailsEmptyWithOneMessage)
{
    // The GLU library is loaded at the first triangulation, so a child
    // process whose library path names a broken one finds that one first.
    const std::string folder = ::testing::TempDir() + "polygon-tessellator-library";
    const struct
    {
        const char* what;
        const char* link; // null: the file is a few words of text
        const char* message;
    } cases[] = {
        {"a file that is no library", nullptr, "libGLU could not be loaded"},
        {"a library without the tessellator", "/lib/x86_64-linux-gnu/libz.so.1", "lacks functions"},
    };
    // This style starts the test program afresh for each child, so the dynamic loader reads the
    // changed LD_LIBRARY_PATH at startup and no library is loaded yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto& c : cases)
    {
        ASSERT_TRUE(MakeStandInLibrary(folder, "libGLU.so.1", c.link)) << c.what;
        const char* previous = std::getenv("LD_LIBRARY_PATH");
        // Copied because setenv may invalidate the pointer from getenv.
        const std::string kept = previous != nullptr ? previous : "";
        setenv("LD_LIBRARY_PATH", folder.c_str(), 1);
        // The child exits with 0 only if both tessellators fail while the message is logged once.
        // The first must keep its four vertices but have no triangles.
        EXPECT_EXIT(
            {
                CapturedLog log;
                PolygonTessellator first;
                PolygonTessellator second;
                const bool failed = !TriangulateSquare(first) && first.GetTriangles().empty() &&
                                    first.GetVertices().size() == 4 && !TriangulateSquare(second);
                std::_Exit(failed && log.Count(c.message) == 1 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << c.what;
        // Restored on every pass, so the next case and the final check start from the original
        // path.
        if (previous != nullptr)
            setenv("LD_LIBRARY_PATH", kept.c_str(), 1);
        else
            unsetenv("LD_LIBRARY_PATH");
    }
    std::filesystem::remove_all(folder);

    // The library found on the system's path triangulates.
    PolygonTessellator tessellator;
    // The attempts above ran in children, so this is the first triangulation in this test to load
    // the library in the parent.
    ASSERT_TRUE(TriangulateSquare(tessellator));
    // A square splits into two triangles of three indices each.
    EXPECT_EQ(tessellator.GetTriangles().size(), 6u);
}
} // namespace
