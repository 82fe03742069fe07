#pragma once

// Runs the engine's start-up and shutdown around a test, headless on the null
// graphics device, with a scripted clock, from a data folder or with every
// manager made from code. The suite's main has already set up
// the process globals and registered the classes, so the fixture hands the
// class callbacks back before the engine registers them again.

#include <gtest/gtest.h>

#include <string>

#include "Classes/Ardyn/HostServices.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Support/MonoBehaviourStandIn.h"
#include "Tests/Support/ScriptedClock.h"

namespace EngineTests
{
using MonoBehaviour = TestSupport::MonoBehaviour;

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_PreviousFolder = GetCurrentDirectory();
        TestSupport::ScriptedClock::Install(100.0);
        // The host (the suite's stand-in host) hands the build's classes
        // and the script-behaviour stand-in to the registry again.
        RunClassCleanup();

        if (m_DataFolder.empty())
        {
            // No data folder: every global manager is made from code.
            ASSERT_TRUE(InitializeEngine());
            ASSERT_TRUE(InitializeEngineGraphics());
            std::string error;
            LoadGlobalManagers(error, "mainData");
            ASSERT_EQ("", error);
        }
        else
        {
            ASSERT_TRUE(PlayerInitEngineNoGraphics(m_DataFolder, m_DataFolder));
            ASSERT_TRUE(PlayerInitEngineGraphics());
        }
        // A fresh process starts running; an earlier test's shutdown left the
        // state at 2.
        SetPlayerPause(kPlayerRunning);
        PlayerLoadFirstLevel();
        m_Started = true;
    }

    void TearDown() override
    {
        if (m_Started)
            PlayerCleanup(true, true);
        TestSupport::ScriptedClock::Remove();
        SetCurrentDirectory(m_PreviousFolder);
        // The suite's later tests find the classes as its main left them
        // (whatever the engine's shutdown did or, after a failed start, did
        // not do).
        RegisterSuiteClasses();
    }

    // The classes as the suite's main registered them, made afresh.
    static void RegisterSuiteClasses()
    {
        RunClassCleanup();
        RegisterKeptClasses();
        RunClassRegistration();
        InitializeManagerContext();
        RunClassInitialization();
    }

    TimeManager& Time() { return GetTimeManager(); }

    // Set before SetUp to start the way the host does, from a data folder.
    std::string m_DataFolder;

private:
    std::string m_PreviousFolder;
    bool m_Started = false;
};
} // namespace EngineTests
