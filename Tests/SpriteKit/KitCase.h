#pragma once

#include <string>

// Runs a static method without arguments of the kit's C# test assembly
// (namespace SpriteKitTests); the text of the exception it throws, or ""
// when it returns.
std::string RunKitCase(const char* className, const char* methodName);
// The same for a case that returns an int: its result, or the failure text
// in failure.
int RunKitCaseForInt(const char* className, const char* methodName, std::string& failure);
// The same for a case that returns a string.
std::string RunKitCaseForString(const char* className, const char* methodName, std::string& failure);
