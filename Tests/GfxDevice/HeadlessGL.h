#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/GL/GLContextEGL.h"

class GfxDevice;

// A real device on Mesa without a window: the host's headless context for
// the API asked for, installed and turned into the engine's device the way
// start-up does it, its screen framebuffer with a depth-stencil buffer. The
// console output of the creation is kept.
class HeadlessGL
{
public:
    explicit HeadlessGL(int api, int width = 64, int height = 64);
    ~HeadlessGL();

    bool IsReady() const { return m_Device != nullptr; }
    GfxDevice& Device() { return *m_Device; }
    GLContextEGL& Context() { return m_Context; }
    const std::string& CreationOutput() const { return m_Output; }

private:
    GLContextEGL m_Context;
    unsigned m_DepthStencil = 0;
    GfxDevice* m_Device = nullptr;
    std::string m_Output;
};

// While a HeadlessGL is alive, every GL error the driver reports fails the
// running test: a test that means to cause one says so with this guard.
class ExpectedGLErrors
{
public:
    ExpectedGLErrors();
    ~ExpectedGLErrors();
    ExpectedGLErrors(const ExpectedGLErrors&) = delete;
    ExpectedGLErrors& operator=(const ExpectedGLErrors&) = delete;
};

// Starts capturing what the engine prints to the console; the text so far.
void BeginConsoleCapture();
std::string EndConsoleCapture();

// Where the devices of this test process keep their caches: a folder of its
// own, removed at exit, or the one the environment variable names.
std::string TestCacheFolder();
constexpr const char* kTestCacheFolderVariable = "ARDYN_TEST_CACHE_FOLDER";

// The RGBA pixels of the (width x height) rectangle at the origin of the
// current target, read through the device; a failed read fails the test.
std::vector<uint8_t> ReadScreen(GfxDevice& device, int width, int height);
