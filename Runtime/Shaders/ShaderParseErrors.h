#pragma once

#include <set>
#include <string>

// The messages of parsing and converting one shader text, errors before
// warnings, then by line and message; an equal entry is not added twice.
struct ShaderParseError
{
    std::string message;
    std::string messageDetails;
    std::string file;
    int platform = -1;
    int line = 0;
    bool warning = false;
    // Kept across re-parses; nothing this system adds is.
    bool keep = false;

    bool operator<(const ShaderParseError& other) const;
};

class ShaderParseErrors
{
public:
    typedef std::set<ShaderParseError> ErrorSet;

    const ErrorSet& GetErrors() const { return m_Errors; }
    ErrorSet& GetErrors() { return m_Errors; }

private:
    ErrorSet m_Errors;
};

void AddShaderParseError(ShaderParseErrors& errors, const std::string& message, int line, bool warning,
                         bool keep = false);
// Removes every entry not marked to keep.
void RemoveTransientParseErrors(ShaderParseErrors& errors);
// True when an entry is an error rather than a warning.
bool HasShaderParseErrors(const ShaderParseErrors& errors);
