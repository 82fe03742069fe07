#pragma once

#include <string>

// Runs a static method without arguments of the suite's C# assembly
// (namespace BindingTests); its exception text, or "" when it returned.
std::string RunManaged(const char* className, const char* methodName);
