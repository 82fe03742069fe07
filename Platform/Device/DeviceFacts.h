#pragma once

// What the device tells about itself: system name and version, processor
// architecture, physical memory and the preferred language.

#include <cstdint>
#include <string>

std::string GetDeviceSystemName();
std::string GetDeviceSystemVersion();
// The processor architecture's name, or "UNKNOWN".
std::string GetDeviceArchitecture();
// Two-letter language code of the user's language ("en" when none is set).
std::string GetDevicePreferredLanguage();
