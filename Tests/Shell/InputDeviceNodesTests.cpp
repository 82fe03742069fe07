/*
 * Checks that input hardware is recognised by the names in a device folder, using a fake folder so
 * that the machine's own devices play no part. The same folder is looked at in three ways: by a
 * single query, by a watch that is asked repeatedly while nodes change, and by the motion manager,
 * which starts SDL's sensors only if a node is there.
 */
#include "Platform/Shell/InputDeviceNodes.h"
#include "Platform/Shell/MotionManager.h"
#include "Tests/Support/FakeDeviceFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// An input folder alone is not enough, it needs a node inside; a hidraw node counts directly in
// the device folder.
TEST(InputDeviceNodes, OnlyInputDevicesAndRawHIDNodesCount)
{
    struct Case
    {
        std::vector<std::string> nodes;
        std::vector<std::string> folders;
        bool present;
    } cases[] = {
        {{}, {}, false},
        {{"null", "ttyS0", "hidden"}, {"shm"}, false},
        {{}, {"input"}, false},
        {{"input/event3"}, {}, true},
        {{"input/js0"}, {}, true},
        {{"hidraw0"}, {}, true},
        {{"ttyS0", "hidraw12"}, {"input"}, true},
    };
    for (const Case& c : cases)
    {
        FakeDeviceFolder devices;
        ASSERT_FALSE(devices.path().empty());
        for (const std::string& node : c.nodes)
            devices.AddNode(node);
        for (const std::string& folder : c.folders)
            devices.AddFolder(folder);
        EXPECT_EQ(c.present, ShellInputDeviceNodesPresent(devices.path()))
            << testing::PrintToString(c.nodes) << testing::PrintToString(c.folders);
    }
    // A folder that does not exist counts as one without nodes.
    EXPECT_FALSE(ShellInputDeviceNodesPresent("/nonexistent-device-folder"));
}

TEST(InputDeviceNodes, TheWatchSeesNodesComeAndGo)
{
    FakeDeviceFolder devices;
    ASSERT_FALSE(devices.path().empty());
    ShellInputDeviceWatch watch(devices.path());
    EXPECT_FALSE(watch.NodesPresent());
    devices.AddNode("input/event0");
    EXPECT_TRUE(watch.NodesPresent());
    // Asking again without a change must give the same answer.
    EXPECT_TRUE(watch.NodesPresent());
    // Removes just the node and leaves its folder, which no longer counts once empty.
    std::filesystem::remove(std::filesystem::path(devices.path()) / "input/event0");
    EXPECT_FALSE(watch.NodesPresent());
    devices.AddNode("hidraw3");
    EXPECT_TRUE(watch.NodesPresent());
}

TEST(InputDeviceNodes, TheMotionManagerStartsSDLsSensorsOnlyWhereANodeIs)
{
    // SDL's subsystem state belongs to the whole process, so the checks below mean something only
    // if sensors are off at the start.
    ASSERT_EQ(0u, SDL_WasInit(SDL_INIT_SENSOR));
    FakeDeviceFolder devices;
    ASSERT_FALSE(devices.path().empty());
    {
        ShellMotionManager manager(devices.path());
        EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_SENSOR));
        // The accelerometer is reported as available even though no SDL sensor was started.
        EXPECT_TRUE(manager.isAccelerometerAvailable());
    }
    devices.AddNode("input/event1");
    {
        ShellMotionManager manager(devices.path());
        EXPECT_NE(0u, SDL_WasInit(SDL_INIT_SENSOR));
    }
    // The manager's destructor has shut the sensors down again.
    EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_SENSOR));
}
