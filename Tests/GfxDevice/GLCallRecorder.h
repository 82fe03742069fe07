#pragma once

#include <string>
#include <vector>

// Puts a recording wrapper in front of every entry of the GL function table
// for its lifetime: each call is noted by name ("glClear") and passed on.
class GLCallRecorder
{
public:
    GLCallRecorder();
    ~GLCallRecorder();
    GLCallRecorder(const GLCallRecorder&) = delete;
    GLCallRecorder& operator=(const GLCallRecorder&) = delete;

    void Clear() { m_Calls.clear(); }
    const std::vector<std::string>& Calls() const { return m_Calls; }
    int Count(const std::string& name) const;
    // The calls so far, separated by spaces (for failure messages).
    std::string Text() const;

    // Called by the wrappers.
    void Note(const char* name) { m_Calls.emplace_back(name); }

private:
    std::vector<std::string> m_Calls;
};
