/*
 * Collects parse and conversion messages in a sorted set, where the comparison also decides what
 * counts as a duplicate.
 */
#include "Runtime/Shaders/ShaderParseErrors.h"

#include <tuple>

bool ShaderParseError::operator<(const ShaderParseError& other) const
{
    // False sorts before true, which puts errors ahead of warnings. messageDetails and keep are
    // not compared, so entries differing only there count as equal and the first one stays.
    return std::tie(warning, file, line, platform, message) <
           std::tie(other.warning, other.file, other.line, other.platform, other.message);
}

void AddShaderParseError(ShaderParseErrors& errors, const std::string& message, int line, bool warning,
                         bool keep)
{
    ShaderParseError error;
    error.message = message;
    error.line = line;
    error.warning = warning;
    error.keep = keep;
    errors.GetErrors().insert(error);
}

void RemoveTransientParseErrors(ShaderParseErrors& errors)
{
    ShaderParseErrors::ErrorSet& set = errors.GetErrors();
    for (auto it = set.begin(); it != set.end();)
        it = it->keep ? std::next(it) : set.erase(it);
}

bool HasShaderParseErrors(const ShaderParseErrors& errors)
{
    for (const ShaderParseError& error : errors.GetErrors())
        if (!error.warning)
            return true;
    return false;
}
