/*
 * Records GL calls by swapping the entries of the global table gGL for generated wrappers. The
 * constructor saves the table in gReal and installs the wrappers; a wrapper notes its name in the
 * active recorder and forwards to gReal; the destructor puts the saved table back.
 */
#include "Tests/GfxDevice/GLCallRecorder.h"

#include <algorithm>

#include "Runtime/GfxDevice/GLES/GLFunctions.h"

namespace
{
GLFunctions gReal;
// One recorder at a time: a second would save the wrappers as the real functions, and they would
// then call themselves.
GLCallRecorder* gActive = nullptr;

// One wrapper per entry: note the call, then make it through the saved table.
#define GL_RECORDING_WRAPPER(ret, name, params, args)                                                        \
    ret Record##name params                                                                                  \
    {                                                                                                        \
        gActive->Note("gl" #name);                                                                           \
        return gReal.name args;                                                                              \
    }
GL_CORE_FUNCTIONS(GL_RECORDING_WRAPPER)
GL_OPTIONAL_FUNCTIONS(GL_RECORDING_WRAPPER)
#undef GL_RECORDING_WRAPPER
} // namespace

GLCallRecorder::GLCallRecorder()
{
    gReal = gGL;
    gActive = this;
// Null entries stay null, so code that tests for an optional function still finds it absent.
#define GL_INSTALL_WRAPPER(ret, name, params, args)                                                          \
    if (gGL.name != nullptr)                                                                                 \
        gGL.name = Record##name;
    GL_CORE_FUNCTIONS(GL_INSTALL_WRAPPER)
    GL_OPTIONAL_FUNCTIONS(GL_INSTALL_WRAPPER)
#undef GL_INSTALL_WRAPPER
}

GLCallRecorder::~GLCallRecorder()
{
    gGL = gReal;
    gActive = nullptr;
}

int GLCallRecorder::Count(const std::string& name) const
{
    return int(std::count(m_Calls.begin(), m_Calls.end(), name));
}

std::string GLCallRecorder::Text() const
{
    std::string text;
    for (const std::string& call : m_Calls)
        text += (text.empty() ? "" : " ") + call;
    return text;
}
