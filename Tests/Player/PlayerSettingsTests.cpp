#include "Runtime/Player/PlayerSettings.h"

#include "Runtime/Core/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
std::string gConsole;

int CaptureConsole(int, const char* format, va_list args)
{
    char text[1024];
    vsnprintf(text, sizeof(text), format, args);
    gConsole += text;
    return 0;
}

TEST(PlayerSettings, TargetResolutionCodesOneAndTwoAreConverted)
{
    struct Case
    {
        int stored, read;
    };
    for (Case c : {Case{1, 6}, Case{2, 0}, Case{3, 3}, Case{0, 0}, Case{6, 6}, Case{-1, -1}})
        EXPECT_EQ(c.read, PlayerSettings::ConvertTargetResolution(c.stored)) << c.stored;
}

TEST(PlayerSettings, ConsistencyCheckClampsRenderingPathAndColorSpace)
{
    PlayerSettings settings;
    settings.m_RenderingPath = 7;
    settings.m_ActiveColorSpace = -3;
    settings.CheckConsistency();
    EXPECT_EQ(2, settings.m_RenderingPath);
    EXPECT_EQ(0, settings.m_ActiveColorSpace);

    settings.m_RenderingPath = -1;
    settings.m_ActiveColorSpace = 5;
    settings.CheckConsistency();
    EXPECT_EQ(0, settings.m_RenderingPath);
    EXPECT_EQ(1, settings.m_ActiveColorSpace);
}

TEST(PlayerSettings, OrientationsMapToTheirAutorotateSwitches)
{
    PlayerSettings settings;
    settings.allowedAutorotateToPortrait = true;
    settings.allowedAutorotateToPortraitUpsideDown = false;
    settings.allowedAutorotateToLandscapeRight = true;
    settings.allowedAutorotateToLandscapeLeft = false;
    EXPECT_TRUE(settings.IsOrientationAllowed(0));
    EXPECT_FALSE(settings.IsOrientationAllowed(1));
    EXPECT_TRUE(settings.IsOrientationAllowed(2));
    EXPECT_FALSE(settings.IsOrientationAllowed(3));
}

TEST(PlayerSettings, OrientationOutOfRangeLogsAnErrorAndIsRefused)
{
    PlayerSettings settings;
    for (int orientation : {4, -1})
    {
        gConsole.clear();
        SetConsoleRedirect(CaptureConsole);
        bool allowed = settings.IsOrientationAllowed(orientation);
        SetConsoleRedirect(nullptr);
        EXPECT_FALSE(allowed);
        EXPECT_NE(std::string::npos, gConsole.find("orientation out of range")) << gConsole;
    }
}

} // namespace
