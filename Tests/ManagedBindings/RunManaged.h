#pragma once

#include <string>

#include <mono/metadata/object-forward.h>

// Runs a static method without arguments of the suite's C# assembly
// (namespace BindingTests); its exception text, or "" when it returned.
std::string RunManaged(const char* className, const char* methodName);

// The same for a static method of one object argument.
std::string RunManaged(const char* className, const char* methodName, MonoObject* argument);
